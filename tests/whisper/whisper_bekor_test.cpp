// whisper_bekor through the dispatcher: the cancel signal and the recogniser in the slot.
#include "support/buyruq_sinovi.hpp"
#include "whisper/holat.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace lumivar {
namespace {

nlohmann::json bekor_qil(test::SinovIlova& app) {
    auto javob = test::bir_javob(app.ilova, "whisper_bekor");  // answered in place
    EXPECT_EQ(javob.tur, test::Hodisa::hal);
    return javob.qiymat;
}

TEST(WhisperBekor, KillsTheRunningRecogniserAndRaisesTheCancelSignal) {
    test::SinovIlova app;
    Whisper& holat = app.ilova.holatlar.ol<Whisper>();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
    holat.jarayon = pid;
    const auto boshida = holat.bekor.boshla();

    EXPECT_EQ(bekor_qil(app), nullptr);

    int natija = 0;
    ASSERT_EQ(waitpid(pid, &natija, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(natija) && WTERMSIG(natija) == SIGKILL);
    EXPECT_TRUE(holat.bekor.bekormi(boshida));
}

TEST(WhisperBekor, WithNothingRunningOnlyTheSignalGoesUpAndEveryCancelCounts) {
    test::SinovIlova app;
    Whisper& holat = app.ilova.holatlar.ol<Whisper>();
    const auto boshida = holat.bekor.boshla();
    EXPECT_EQ(bekor_qil(app), nullptr);
    EXPECT_TRUE(holat.bekor.bekormi(boshida));

    const auto keyin = holat.bekor.boshla();  // work started after the first cancel
    EXPECT_FALSE(holat.bekor.bekormi(keyin));
    EXPECT_EQ(bekor_qil(app), nullptr);
    EXPECT_TRUE(holat.bekor.bekormi(keyin));
}

}  // namespace
}  // namespace lumivar
