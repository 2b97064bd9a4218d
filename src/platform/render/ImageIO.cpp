/*
 * Moves Images to and from PNG files through the stb libraries, always as four channels. Both
 * functions return false and fill `error` with the path and a reason on failure, and leave `error`
 * untouched on success.
 */
#include "platform/render/ImageIO.h"

#include <cstring>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    // stb reads width * height * 4 bytes on trust, so the buffer must match the size first.
    if (!image.complete()) {
        error = path + ": cannot write an empty or malformed image";
        return false;
    }
    std::vector<uint8_t> expanded;
    if (image.coverage()) {
        // Filling with 255 makes every pixel white; only each fourth byte is then replaced by the
        // stored alpha.
        expanded.resize(image.alpha.size() * 4, 255);
        for (size_t i = 0; i < image.alpha.size(); ++i) expanded[i * 4 + 3] = image.alpha[i];
    }
    const uint8_t* pixels = image.coverage() ? expanded.data() : image.rgba.data();
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, pixels, image.width * 4)) {
        error = path + ": cannot write the PNG file (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; n merely receives the file's
    // own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    out.alpha.clear();
    ++out.revision;
    stbi_image_free(data);
    return true;
}

}  // namespace engine
