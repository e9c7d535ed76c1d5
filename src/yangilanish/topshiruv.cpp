/*
 * Starts the installed program once this process has ended. A forked child blocks on a pipe whose
 * write end this process keeps open; the kernel closes that end when the process ends, however
 * that happens, and the child then executes the program. yangisini_boshla sets this up, and
 * chiqish separately asks for the exit that lets the child go on.
 */
#include "yangilanish/topshiruv.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace lumivar::yangilanish {

Natija<pid_t> tugagach_boshla(const std::filesystem::path& dastur, const std::vector<std::string>& argumentlar,
                              fd_io::Descriptor kutish) {
    // Tested before the fork because a failed execve in the child happens too late to be reported.
    if (::access(dastur.c_str(), X_OK) != 0)
        return xato(shablon("The new version cannot be started: {}", fd_io::system_text(errno)));
    // Everything the child uses is built before the fork, as it may not allocate memory
    // afterwards. `argv` points into these strings, so `hammasi` must not change once the pointers
    // are taken.
    std::vector<std::string> hammasi = {dastur.string()};
    hammasi.insert(hammasi.end(), argumentlar.begin(), argumentlar.end());
    std::vector<char*> argv;
    for (std::string& a : hammasi) argv.push_back(a.data());
    argv.push_back(nullptr);
    sigset_t hech;
    sigemptyset(&hech);
    struct sigaction standart {};
    standart.sa_handler = SIG_DFL;
    const int oqish = kutish.get();

    // The child must not keep a write end itself, or its read would never see the end. One
    // numbered 3 is replaced by dup2, and one from 4 up is closed by close_range.
    const pid_t pid = ::fork();
    if (pid < 0) return xato(shablon("The new version cannot be started: {}", fd_io::system_text(errno)));
    if (pid == 0) {
        // The parent has other threads: only async-signal-safe calls from here on.
        if (oqish != 3 && ::dup2(oqish, 3) < 0) ::_exit(127);
        ::close_range(4, ~0U, 0);
        ::setsid();
        ::sigprocmask(SIG_SETMASK, &hech, nullptr);
        ::sigaction(SIGPIPE, &standart, nullptr);  // this process ignores it; the new one starts as usual
        char c;
        for (;;) {
            // A result of 0 means that no write end is left open. An interrupted read is repeated;
            // another error ends the wait as well.
            const ssize_t n = ::read(3, &c, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        ::close(3);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    return pid;
}

// The kernel ends each argument with a NUL: "lumivar\0--a\0b\0" gives "--a" and "b". Empty
// arguments are kept, and an unreadable file gives an empty list.
std::vector<std::string> joriy_argumentlar() {
    // More than the kernel ever gives a program's arguments (6 MiB).
    auto matn = fd_io::read_file("/proc/self/cmdline", std::size_t{8} << 20);
    std::vector<std::string> out;
    if (!matn) return out;
    std::string_view qolgan = *matn;
    while (!qolgan.empty()) {
        const auto i = qolgan.find('\0');
        out.emplace_back(qolgan.substr(0, i));
        qolgan = i == std::string_view::npos ? std::string_view() : qolgan.substr(i + 1);
    }
    if (!out.empty()) out.erase(out.begin());
    return out;
}

JarayonTopshiruvi::JarayonTopshiruvi(std::function<void()> chiqish_sorovi)
    : chiqish_sorovi_(std::move(chiqish_sorovi)) {}

Natija<> JarayonTopshiruvi::yangisini_boshla(const std::filesystem::path& dastur) {
    // Held until the write end is stored, so two calls at once cannot both fork a child.
    std::lock_guard lock(mu_);
    if (yozish_uchi_) return {};  // a start already waits, and runs whatever is installed by then
    int uchlar[2];
    // Close-on-exec keeps other programs started by this process from holding the write end open
    // and delaying the new version.
    if (::pipe2(uchlar, O_CLOEXEC) != 0)
        return xato(shablon("The new version cannot be started: {}", fd_io::system_text(errno)));
    fd_io::Descriptor oqish(uchlar[0]), yozish(uchlar[1]);
    auto pid = tugagach_boshla(dastur, joriy_argumentlar(), std::move(oqish));
    if (!pid) return xato(pid.error());
    // Collects the child if it ends while this process still runs, so that it does not remain a
    // zombie.
    std::thread([p = *pid] {
        while (::waitpid(p, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // Stored only after a successful fork, so a failed attempt can be repeated.
    yozish_uchi_.emplace(std::move(yozish));
    return {};
}

void JarayonTopshiruvi::chiqish() { chiqish_sorovi_(); }

}  // namespace lumivar::yangilanish
