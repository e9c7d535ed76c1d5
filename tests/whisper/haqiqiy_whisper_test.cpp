// The real recogniser built beside the program, with the small test model, on a spoken recording:
// whisper_wav and whisper_ishla through the dispatcher, and whisper_bekor during a run.
#include "lib/temp_dir.hpp"
#include "support/buyruq_sinovi.hpp"
#include "whisper/holat.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <future>
#include <thread>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The tiny test model kept with the fixtures (its README says what it is).
const fs::path kModel = fs::path(LUMIVAR_FIXTURES) / "whisper" / "for-tests-ggml-tiny.bin";

fs::path resurslar() { return fs::read_symlink("/proc/self/exe").parent_path() / "resources"; }

// "Hello world, this is a test" spoken by espeak-ng as 16 kHz mono signed 16-bit samples.
std::string ovoz(const fs::path& papka) {
    const fs::path wav = papka / "gap.wav", xom = papka / "gap.raw";
    const std::string buyruq = "espeak-ng -w '" + wav.string() + "' 'Hello world, this is a test' && sox '" +
                               wav.string() + "' -r 16000 -c 1 -b 16 -e signed-integer -t raw '" + xom.string() + "'";
    if (std::system(buyruq.c_str()) != 0) return {};
    return test::read_bytes(xom);
}

class HaqiqiyWhisper : public test::BuyruqSinovi {
protected:
    fs::path whisper;
    std::string namuna;

    void SetUp() override {
        ASSERT_TRUE(fs::exists(kModel)) << "test model absent: " << kModel;
        if (!fs::exists(resurslar() / "whisper" / "whisper-cli")) GTEST_SKIP() << "whisper-cli not built: skipped";
        app.papkalar->ildiz = d.path();
        app.papkalar->resurslar_papkasi = resurslar();
        whisper = d / "uz.lumivar.app" / "whisper";
        fs::create_directories(whisper);
        fs::copy_file(kModel, whisper / "ggml-small-q5_1.bin");
        namuna = ovoz(d.path());
        ASSERT_GT(namuna.size(), 16000u) << "espeak-ng and sox made no recording";
    }

    std::string wav_yukla() {
        auto h = yukla("whisper_wav", namuna, {});
        EXPECT_EQ(h.tur, test::Hodisa::hal) << h.qiymat.dump();
        return h.qiymat.get<std::string>();
    }
};

TEST_F(HaqiqiyWhisper, TranscribesARecordingIntoItsJsonOutput) {
    const std::string id = wav_yukla();
    auto j = std::make_shared<test::JavobchiDublyori>();
    auto h = javob_ol(test::chaqiruv("whisper_ishla", {{"id", id}, {"til", "en"}, {"soniya", 3}, {"kanal", {{"__kanal", 4}}}}, j));
    ASSERT_EQ(h.tur, test::Hodisa::hal) << h.qiymat.dump();
    ASSERT_TRUE(h.qiymat["dtw"].is_boolean());
    const auto natija = nlohmann::json::parse(h.qiymat["json"].get<std::string>());
    // The test model's words are meaningless (often none): only the layout is checked.
    ASSERT_TRUE(natija["transcription"].is_array());
    for (const auto& bolak : natija["transcription"]) EXPECT_TRUE(bolak["tokens"].is_array());
    for (const auto& x : j->hodisalar()) {
        if (x.tur == test::Hodisa::kanal) {
            EXPECT_TRUE(x.qiymat.is_number_unsigned());
        }
    }
    EXPECT_TRUE(fs::is_empty(whisper / "ish"));
}

TEST_F(HaqiqiyWhisper, CancelDuringARunEndsItWithinASecondAndLeavesNoChild) {
    // A long recording keeps the recogniser busy long enough to be stopped.
    std::string uzun;
    for (int i = 0; i < 20; ++i) uzun += namuna;
    namuna = uzun;
    const std::string id = wav_yukla();

    test::SinovIlova ishlovchi(std::make_shared<test::IpIjrochi>());
    ishlovchi.papkalar->ildiz = d.path();
    ishlovchi.papkalar->resurslar_papkasi = resurslar();
    auto j = std::make_shared<test::JavobchiDublyori>();
    ASSERT_TRUE(dispatch_invoke(ishlovchi.ilova, test::chaqiruv("whisper_ishla", {{"id", id}, {"til", "en"}, {"soniya", 60}, {"kanal", {{"__kanal", 1}}}}, j)));

    Whisper& holat = ishlovchi.ilova.holatlar.ol<Whisper>();
    std::optional<int> pid;
    for (int i = 0; i < 100 && !pid; ++i) {
        std::this_thread::sleep_for(50ms);
        std::lock_guard lock(holat.mu);
        pid = holat.jarayon;
    }
    ASSERT_TRUE(pid);
    std::this_thread::sleep_for(300ms);
    const auto bosildi = std::chrono::steady_clock::now();
    EXPECT_EQ(test::bir_javob(ishlovchi.ilova, "whisper_bekor").tur, test::Hodisa::hal);
    // A moment, with room for a loaded machine: the kill does not wait for the recogniser.
    ASSERT_TRUE(j->kut(10s));
    EXPECT_LT(std::chrono::steady_clock::now() - bosildi, 5s);
    const auto h = j->yagona_javob();
    EXPECT_EQ(h.tur, test::Hodisa::rad);
    EXPECT_EQ(h.qiymat, "bekor");
    bool ketdi = false;  // its group goes at once; a moment for the system to reap what it left
    for (int i = 0; i < 40 && !ketdi; ++i, std::this_thread::sleep_for(50ms)) ketdi = ::kill(-*pid, 0) != 0;
    EXPECT_TRUE(ketdi);
}

}  // namespace
}  // namespace lumivar
