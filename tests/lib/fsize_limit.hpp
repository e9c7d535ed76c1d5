#pragma once
// Lowers this process's file-size limit for a scope, so that a write fails part-way with EFBIG
// (even for root, whom permission bits do not stop).
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumivar::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t baytlar) {
        eski_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &eski_);
        rlimit yangi = eski_;
        yangi.rlim_cur = baytlar;
        ::setrlimit(RLIMIT_FSIZE, &yangi);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &eski_);
        std::signal(SIGXFSZ, eski_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit eski_{};
    void (*eski_signal_)(int);
};

// Runs `yoz` in a child process that the system kills (SIGXFSZ) the moment a write passes `baytlar`
// bytes: a program killed in the middle of a save, at a known point. True when it died that way.
inline bool killed_while_writing(rlim_t baytlar, const std::function<void()>& yoz) {
    const pid_t bola = ::fork();
    if (bola == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit chegara{};
        ::getrlimit(RLIMIT_FSIZE, &chegara);
        chegara.rlim_cur = baytlar;
        ::setrlimit(RLIMIT_FSIZE, &chegara);
        yoz();
        ::_exit(0);
    }
    int holat = 0;
    ::waitpid(bola, &holat, 0);
    return WIFSIGNALED(holat) && WTERMSIG(holat) == SIGXFSZ;
}

}  // namespace lumivar::test
