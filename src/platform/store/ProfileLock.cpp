#include "platform/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

bool NeedsNoLock(const std::string& path) {
    return path.empty() || path == ":memory:";
}

// The process id written in the lock file, 0 when there is none (the holder may not have written
// it yet).
long ReadPid(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

// The holder's program name, where the system tells it (empty otherwise).
std::string ProgramOf(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

ProfileLock::~ProfileLock() {
    Release();
}

void ProfileLock::Release() {
    if (fd_ < 0) return;
    // The file stays: removing it could race with a game that has just opened it to lock it.
    close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

ProfileLock::Status ProfileLock::Acquire(const std::string& profilePath) {
    Release();
    holderPid_ = 0;
    message_.clear();
    if (NeedsNoLock(profilePath)) return Status::Held;
    const std::string lockPath = LockPathFor(profilePath);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message_ = "profile lock '" + lockPath + "' could not be made: " + std::strerror(errno);
        return Status::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            holderPid_ = ReadPid(fd);
            close(fd);
            std::string who = "another process";
            if (holderPid_ > 0) {
                who = "process " + std::to_string(holderPid_);
                const std::string program = ProgramOf(holderPid_);
                if (!program.empty()) who += " (" + program + ")";
            }
            message_ = "profile '" + profilePath + "' is in use by " + who +
                       "; close that game first, or start with another --profile";
            return Status::InUse;
        }
        close(fd);
        message_ = "profile lock '" + lockPath + "' could not be taken: " + std::strerror(error);
        return Status::Unavailable;
    }
    // Ours now: replace whatever an earlier holder left with our own process id.
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; a second game then reports "another process".
    }
    fd_ = fd;
    return Status::Held;
}

}  // namespace engine
