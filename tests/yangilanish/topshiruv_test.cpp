// The start of the new version once the old process has gone.
#include "yangilanish/topshiruv.hpp"

#include "lib/temp_dir.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace lumivar::yangilanish {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool kut(const std::function<bool()>& shart, std::chrono::milliseconds muddat = 5s) {
    const auto oxiri = std::chrono::steady_clock::now() + muddat;
    while (!shart()) {
        if (std::chrono::steady_clock::now() > oxiri) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(Topshiruv, TheNewProgramStartsOnlyWhenTheOldOneHasGoneAndInheritsNoneOfItsDescriptors) {
    test::TempDir d;
    const fs::path chiqish = d / "chiqish";
    // A descriptor of ours without close-on-exec, as a server socket could be: the child must not keep it.
    const int ochiq = ::open((d / "ochiq").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(ochiq, 0);
    int uchlar[2];
    ASSERT_EQ(::pipe2(uchlar, O_CLOEXEC), 0);

    const std::string skript =
        "if [ -e /proc/$$/fd/" + std::to_string(ochiq) +
        " ]; then r=qoldi; else r=yopildi; fi; printf %s \"$r\" > \"$0\"; printf '|%s' \"$@\" >> \"$0\"";
    auto pid =
        tugagach_boshla("/bin/sh", {"-c", skript, chiqish.string(), "bir ikki", "uch"}, fd_io::Descriptor(uchlar[0]));
    ASSERT_TRUE(pid) << pid.error();

    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(fs::exists(chiqish)) << "started while the old program still runs";
    ::close(uchlar[1]);  // the old program ends
    int holat = 0;
    // The waiting child holds no write end of its own pipe, or it would wait for ever.
    if (!kut([&] { return ::waitpid(*pid, &holat, WNOHANG) == *pid; })) {
        ::kill(*pid, SIGKILL);
        ::waitpid(*pid, nullptr, 0);
        FAIL() << "the new program never started";
    }
    EXPECT_TRUE(WIFEXITED(holat) && WEXITSTATUS(holat) == 0);
    EXPECT_EQ(test::read_bytes(chiqish), "yopildi|bir ikki|uch");
    ::close(ochiq);
}

TEST(Topshiruv, AProgramThatCannotRunIsReportedAndNothingStarts) {
    test::TempDir d;
    test::write_bytes(d / "lumivar", "#!/bin/sh\n");
    fs::permissions(d / "lumivar", fs::perms(0644));
    int uchlar[2];
    ASSERT_EQ(::pipe2(uchlar, O_CLOEXEC), 0);
    auto pid = tugagach_boshla(d / "lumivar", {}, fd_io::Descriptor(uchlar[0]));
    ::close(uchlar[1]);
    ASSERT_FALSE(pid);
    EXPECT_EQ(pid.error(), "The new version cannot be started: ruxsat yo'q");
}

}  // namespace
}  // namespace lumivar::yangilanish
