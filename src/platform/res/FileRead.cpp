#include "platform/res/FileRead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Puts "<path>: <why>" where the caller asked for the reason; false, to be returned.
bool Fail(const std::string& path, const std::string& why, std::string* error) {
    if (error) *error = path + ": " + why;
    return false;
}

// Opens `path` for reading when it is a regular file: the descriptor and its size, or -1 with the
// reason in `error`.
int OpenRegular(const std::string& path, struct stat& info, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(path, std::string("cannot be opened: ") + std::strerror(errno), error);
        return -1;
    }
    info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(path, S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file", error);
        ::close(fd);
        return -1;
    }
    return fd;
}

template <class Buffer>
bool ReadAll(const std::string& path, Buffer& out, std::string* error) {
    struct stat info {};
    const int fd = OpenRegular(path, info, error);
    if (fd < 0) return false;
    Buffer data;
    // The size is a hint only: a file may change while it is read, and /proc files report 0.
    data.resize(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    for (;;) {
        if (used == data.size()) data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return Fail(path, why, error);
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(used);
    out = std::move(data);
    return true;
}

}  // namespace

bool ReadFileText(const std::string& path, std::string& out, std::string* error) {
    return ReadAll(path, out, error);
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return ReadAll(path, out, error);
}

MappedFile::~MappedFile() {
    Close();
}

void MappedFile::Close() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::Open(const std::string& path, std::string* error) {
    Close();
    struct stat info {};
    const int fd = OpenRegular(path, info, error);
    if (fd < 0) return false;
    if (info.st_size == 0) {
        ::close(fd);
        return Fail(path, "is empty", error);
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapErrno = errno;
    ::close(fd);  // the mapping stays valid without the descriptor
    if (p == MAP_FAILED)
        return Fail(path, std::string("cannot be mapped: ") + std::strerror(mapErrno), error);
    data_ = static_cast<const uint8_t*>(p);
    size_ = static_cast<size_t>(info.st_size);
    return true;
}

}  // namespace engine
