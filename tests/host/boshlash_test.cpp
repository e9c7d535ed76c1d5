#include "host/boshlash.hpp"

#include "host/qismlar.hpp"
#include "whisper/holat.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using lumivar::host::on_run_event;
using lumivar::host::RunEvent;

namespace {

// A handle with the program's state objects.
struct UlanganIlova {
    lumivar::Ilova ilova;
    UlanganIlova() { lumivar::host::ilovani_ula(ilova); }
};

}  // namespace

TEST(ExitEvent, KillsARunningRecogniserAndRaisesItsCancelFlag) {
    UlanganIlova u;
    lumivar::Ilova& ilova = u.ilova;
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
    ilova.holatlar.ol<lumivar::Whisper>().jarayon = pid;
    auto boshida = ilova.holatlar.ol<lumivar::Whisper>().bekor.boshla();

    on_run_event(ilova, RunEvent::chiqish);

    int holat = 0;
    ASSERT_EQ(waitpid(pid, &holat, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(holat) && WTERMSIG(holat) == SIGKILL);
    EXPECT_TRUE(ilova.holatlar.ol<lumivar::Whisper>().bekor.bekormi(boshida));
}

TEST(ExitEvent, WithoutARecognitionOnlyTheFlagGoesUp) {
    UlanganIlova u;
    lumivar::Ilova& ilova = u.ilova;
    auto boshida = ilova.holatlar.ol<lumivar::Whisper>().bekor.boshla();
    on_run_event(ilova, RunEvent::chiqish);
    EXPECT_TRUE(ilova.holatlar.ol<lumivar::Whisper>().bekor.bekormi(boshida));
}

TEST(ExitEvent, OtherRunEventsChangeNothing) {
    UlanganIlova u;
    lumivar::Ilova& ilova = u.ilova;
    auto boshida = ilova.holatlar.ol<lumivar::Whisper>().bekor.boshla();
    on_run_event(ilova, RunEvent::tayyor);
    EXPECT_FALSE(ilova.holatlar.ol<lumivar::Whisper>().bekor.bekormi(boshida));
}
