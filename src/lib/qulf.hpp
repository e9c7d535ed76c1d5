#pragma once
// Advisory locks (flock) on files and folders with a deadline: a lock that another process holds,
// even one stopped while holding it, never keeps a worker waiting without bound.
#include <chrono>
#include <expected>

namespace lumivar {

// How long a worker waits for a lock that another process holds before it gives up.
inline constexpr std::chrono::milliseconds kQulfMuddati{3000};

// An exclusive lock on an open descriptor, released when this goes (before the descriptor closes).
class Qulf {
public:
    Qulf(Qulf&& o) noexcept : fd_(o.fd_), dev_(o.dev_), ino_(o.ino_) { o.fd_ = -1; }
    Qulf& operator=(Qulf&&) = delete;
    Qulf(const Qulf&) = delete;
    ~Qulf();

private:
    friend std::expected<Qulf, int> qulf_ol(int, std::chrono::milliseconds, std::chrono::milliseconds);
    Qulf(int fd, unsigned long dev, unsigned long ino) : fd_(fd), dev_(dev), ino_(ino) {}
    int fd_;
    unsigned long dev_, ino_;
};

// Takes the exclusive lock on `fd` (which the caller keeps open meanwhile) with non-blocking
// attempts until `muddat` has passed. While the lock is held elsewhere in this program, two callers
// at most wait for it until then (such holders keep it briefly) and a further one is refused at once.
// While another process holds it, only one worker of this program waits for it, and for `tashqi` at
// most: another caller for the same file is refused at once. The error is EBUSY when this program's
// own holder kept it, or EWOULDBLOCK when another process did; else the errno of the attempt.
std::expected<Qulf, int> qulf_ol(int fd, std::chrono::milliseconds muddat, std::chrono::milliseconds tashqi);
inline std::expected<Qulf, int> qulf_ol(int fd, std::chrono::milliseconds muddat = kQulfMuddati) {
    return qulf_ol(fd, muddat, muddat);
}

}  // namespace lumivar
