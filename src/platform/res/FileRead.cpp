#include "platform/res/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

template <class Buffer>
bool ReadAll(const std::string& path, Buffer& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot be opened: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string why = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ::close(fd);
        return fail(why);
    }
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

}  // namespace engine
