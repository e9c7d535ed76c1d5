#pragma once
// The hand-over to the installed version: its start once this process has ended, and this program's
// exit through its normal path. Behind an interface so an install can be tested without re-executing.
#include "lib/fd_io.hpp"
#include "lib/natija.hpp"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumivar::yangilanish {

class Topshiruv {
public:
    virtual ~Topshiruv() = default;
    // Arranges for `dastur` to start, with this run's arguments, after this process has ended.
    virtual Natija<> yangisini_boshla(const std::filesystem::path& dastur) = 0;
    // Asks this program to end through its normal exit path; returns at once.
    virtual void chiqish() = 0;
};

// Forks a child that keeps only standard input, output and error and `kutish` (every other descriptor,
// the server's sockets among them, is closed at once), leaves this session, waits until every write end
// of the pipe `kutish` reads from has closed, and then executes `dastur` with `argumentlar`.
Natija<pid_t> tugagach_boshla(const std::filesystem::path& dastur, const std::vector<std::string>& argumentlar,
                              fd_io::Descriptor kutish);

// This run's arguments after the program's name, from /proc/self/cmdline.
std::vector<std::string> joriy_argumentlar();

// The desktop's hand-over. The pipe's write end stays open, close-on-exec, until this process ends, so
// the new version finds the old one's port free.
class JarayonTopshiruvi final : public Topshiruv {
public:
    // `chiqish_sorovi`: the host's exit request, callable from any thread.
    explicit JarayonTopshiruvi(std::function<void()> chiqish_sorovi);

    Natija<> yangisini_boshla(const std::filesystem::path& dastur) override;
    void chiqish() override;

private:
    std::function<void()> chiqish_sorovi_;
    std::mutex mu_;
    std::optional<fd_io::Descriptor> yozish_uchi_;  // set once a start waits
};

}  // namespace lumivar::yangilanish
