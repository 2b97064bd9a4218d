#pragma once
// PNG files for screenshots and tests.

#include <string>

#include "platform/render/Image.h"

namespace engine {

// False with `error` naming the file and the problem (empty image, cannot write).
bool WritePng(const Image& image, const std::string& path, std::string& error);
// Reads a PNG (any channel count, converted to RGBA). False with `error` set.
bool ReadPng(const std::string& path, Image& out, std::string& error);

}  // namespace engine
