#pragma once
// Reading a whole file. Every loader of the game and the engine reads through here, so a folder
// where a file should be, a file that shrinks while it is read or an I/O error all come back as
// an error text instead of an exception.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads the file at `path` into `out`. On failure `out` is left alone, `error` (if given) names
// the path and the problem, and the result is false.
bool ReadFileText(const std::string& path, std::string& out, std::string* error = nullptr);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);

// A file mapped read-only into memory: only the parts that are read take up memory, which suits
// big files read here and there (a font's glyph outlines). For installed files that are replaced,
// not rewritten in place, while the program runs.
class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file at `path`, letting go of any earlier one. On failure the object is empty,
    // `error` (if given) names the path and the problem, and the result is false.
    bool Open(const std::string& path, std::string* error = nullptr);
    void Close();

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace engine
