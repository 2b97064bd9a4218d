#pragma once
// Keeps a second game off a profile that a running game holds. Two games on one profile would each
// read a balance, add their reward and write it back, and one credit would be lost.
//
// The hold is an advisory lock (flock) on a file beside the profile, PATH + ".lock", which names
// the holder's process id. It lasts as long as the ProfileLock object (the executable keeps one
// for its whole run). The kernel drops the lock when its holder exits or is killed, so a lock file
// left behind by a crash never blocks the next start. ":memory:" and empty paths take no lock.

#include <string>

namespace engine {

class ProfileLock {
  public:
    enum class Status {
        Held,         // this object holds the profile (or the profile needs no lock)
        InUse,        // another game holds it: holderPid() names it when the lock file does
        Unavailable,  // the lock file could not be made (permissions, no such folder): not held
    };

    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock for the profile at `profilePath`, releasing one held before. Never waits.
    Status Acquire(const std::string& profilePath);
    void Release();

    bool held() const { return fd_ >= 0; }
    // After InUse: the holder's process id (0 when its file did not name one yet).
    long holderPid() const { return holderPid_; }
    // A sentence for the player about the last Acquire that did not get the lock.
    const std::string& message() const { return message_; }
    static std::string LockPathFor(const std::string& profilePath) { return profilePath + ".lock"; }

  private:
    int fd_ = -1;
    long holderPid_ = 0;
    std::string message_;
};

}  // namespace engine
