#pragma once
// Reading a whole file. Every loader of the game and the engine reads through here, so a folder
// where a file should be, a file that shrinks while it is read or an I/O error all come back as
// an error text instead of an exception.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads the file at `path` into `out`. On failure `out` is left alone, `error` (if given) names
// the path and the problem, and the result is false.
bool ReadFileText(const std::string& path, std::string& out, std::string* error = nullptr);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace engine
