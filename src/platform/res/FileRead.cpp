#include "platform/res/FileRead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Opens `path` for reading when it is a regular file: the descriptor and its size, or -1 with the
// reason in `why`.
int OpenRegular(const std::string& path, struct stat& info, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

template <class Buffer>
bool ReadAll(const std::string& path, Buffer& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    struct stat info {};
    std::string why;
    const int fd = OpenRegular(path, info, why);
    if (fd < 0) return fail(why);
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
            return fail(why);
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
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    struct stat info {};
    std::string why;
    const int fd = OpenRegular(path, info, why);
    if (fd < 0) return fail(why);
    if (info.st_size == 0) {
        ::close(fd);
        return fail("is empty");
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapErrno = errno;
    ::close(fd);  // the mapping stays valid without the descriptor
    if (p == MAP_FAILED) return fail(std::string("cannot be mapped: ") + std::strerror(mapErrno));
    data_ = static_cast<const uint8_t*>(p);
    size_ = static_cast<size_t>(info.st_size);
    return true;
}

}  // namespace engine
