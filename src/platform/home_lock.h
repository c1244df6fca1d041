// One session per home. The home (the shell's current directory) holds the files of one
// session: the settings, the swap state, the batch for the swapper. Two shells there would
// read each other's state, so the first one holds an advisory lock (flock) on the hidden
// file .vorireva.lock for the whole session, and a second one is refused.
//
// The kernel lets go of the lock with the last descriptor of it, so a session that crashed
// or was killed never blocks the next start. The descriptor is close-on-exec: programs the
// shell starts do not hold it. Only the hand-over to the swapper keeps it; the swapper
// holds it while it runs the player and restarts the shell, and a restarted shell runs
// under that lock without one of its own.
#pragma once

namespace zem {

// Hidden: a name beginning with a dot is no entry of the home's DOS listing.
inline constexpr const char* kHomeLockFile = ".vorireva.lock";

class HomeLock {
 public:
  HomeLock() = default;  // holds nothing, refuses nothing
  ~HomeLock();
  HomeLock(HomeLock&& other) noexcept;
  HomeLock& operator=(HomeLock&& other) noexcept;

  // Tries the lock of the current directory without waiting. A home where the lock file
  // cannot be made or locked (read-only, a file system without locks) is not refused for
  // that alone.
  static HomeLock take();

  // Another session holds the home.
  bool inUse() const { return inUse_; }

  // Keeps the lock open across the exec into the swapper, which adopts it.
  void handOverToSwapper();

 private:
  int fd_ = -1;
  bool inUse_ = false;
};

// In the swapper, first thing: the lock the shell handed over stays with the swapper
// alone, so no player or restarted shell holds the home once the swapper has ended.
void adoptHomeLock();

}  // namespace zem
