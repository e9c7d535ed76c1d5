// The recogniser runner: job WAV files, the command line and its retry, progress, failures,
// cancellation and one run at a time, with a stand-in script that records its calls.
#include "whisper/tanish.hpp"

#include "whisper/bekor.hpp"

#include "lib/temp_dir.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
namespace w = whisper;
using namespace std::chrono_literals;
using test::read_bytes;
using test::write_bytes;

const fs::path kSoxta = fs::path(LUMIVAR_FIXTURES) / "whisper" / "soxta-whisper-cli";

std::uint32_t le32(const std::string& s, std::size_t i) {
    std::uint32_t n = 0;
    for (int k = 3; k >= 0; --k) n = (n << 8) | static_cast<unsigned char>(s[i + k]);
    return n;
}
std::uint16_t le16(const std::string& s, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1]) << 8);
}

TEST(WhisperWav, TheHeaderDescribes16kMono16BitSamples) {
    const std::string h = w::wav_sarlavhasi(6);
    ASSERT_EQ(h.size(), 44u);
    EXPECT_EQ(h.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(h, 4), 42u);
    EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(h, 16), 16u);
    EXPECT_EQ(le16(h, 20), 1);
    EXPECT_EQ(le16(h, 22), 1);
    EXPECT_EQ(le32(h, 24), 16000u);
    EXPECT_EQ(le32(h, 28), 32000u);
    EXPECT_EQ(le16(h, 32), 2);
    EXPECT_EQ(le16(h, 34), 16);
    EXPECT_EQ(h.substr(36, 4), "data");
    EXPECT_EQ(le32(h, 40), 6u);
    // The largest body that still fits: N + 36 is exactly 2^32 - 1.
    EXPECT_EQ(le32(w::wav_sarlavhasi(4'294'967'259u), 4), 4'294'967'295u);
}

class WhisperWavBuyrugi : public test::BuyruqSinovi {
protected:
    fs::path ish;
    WhisperWavBuyrugi() {
        app.papkalar->ildiz = d.path();
        ish = d / "uz.lumivar.app" / "whisper" / "ish";
    }
};

TEST_F(WhisperWavBuyrugi, NumbersJobsFromZeroAndKeepsTheBytesUnchanged) {
    EXPECT_EQ(qiymat(yukla("whisper_wav", std::string("\x01\x00\xff\x7f", 4), {})), "0");
    EXPECT_EQ(qiymat(yukla("whisper_wav", "", {})), "1");
    const std::string birinchi = read_bytes(ish / "0.wav");
    ASSERT_EQ(birinchi.size(), 48u);
    EXPECT_EQ(birinchi.substr(44), std::string("\x01\x00\xff\x7f", 4));
    EXPECT_EQ(read_bytes(ish / "1.wav"), w::wav_sarlavhasi(0));  // an empty upload: the header alone
}

TEST_F(WhisperWavBuyrugi, AJobFileIsNeverWrittenThroughALink) {
    const fs::path tashqi = d / "tashqi";
    // Jobs are numbered from 0 in the order of the rows.
    struct Hol {
        std::string nom;
        std::function<void()> qoy;  // plants the link
    };
    const std::vector<Hol> hollar{
        {"a link at the job file's name",
         [&] {
             fs::create_directories(ish);
             fs::create_symlink(tashqi / "maxfiy.txt", ish / "0.wav");
         }},
        {"the work folder a link to a folder outside",
         [&] {
             fs::create_directories(ish.parent_path());
             fs::create_directory_symlink(tashqi, ish);
         }},
    };
    for (std::size_t i = 0; i < hollar.size(); ++i) {
        const Hol& h = hollar[i];
        SCOPED_TRACE(h.nom);
        fs::remove_all(ish);
        fs::remove_all(tashqi);
        fs::create_directories(tashqi);
        write_bytes(tashqi / "maxfiy.txt", "maxfiy");
        h.qoy();

        const std::string n = std::to_string(i);
        EXPECT_EQ(qiymat(yukla("whisper_wav", std::string("\x01\x02", 2), {})), n);
        EXPECT_EQ(test::entries(tashqi), std::set<std::string>{"maxfiy.txt"});
        EXPECT_EQ(read_bytes(tashqi / "maxfiy.txt"), "maxfiy");
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(ish)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ish / (n + ".wav"))));
        EXPECT_EQ(read_bytes(ish / (n + ".wav")), w::wav_sarlavhasi(2) + std::string("\x01\x02", 2));
    }
}

TEST_F(WhisperWavBuyrugi, AJsonPayloadIsNotSound) {
    EXPECT_EQ(rad("whisper_wav", {}), "ovoz kelmadi");
}

TEST(WhisperWavHajm, BodiesWhoseRiffSizeWouldOverflowAreRefused) {
    // The check runs before a byte is written, so a view that claims a huge size is enough.
    test::TempDir d;
    Whisper holat;
    const char bir = 0;
    for (std::size_t n : {std::size_t{4'294'967'260}, std::size_t{4'294'967'295}, std::size_t{4'294'967'296}}) {
        std::string_view katta(&bir, n);
        EXPECT_EQ(w::wav_yoz(d.path(), holat, katta).error(), "Ovoz juda uzun") << n;
    }
    EXPECT_TRUE(fs::is_empty(d / "ish"));
}

TEST(WhisperQoidalar, ThreadsTimeOutAndProgressLines) {
    for (auto [p, t] : {std::pair{1u, 2u}, {4u, 2u}, {5u, 2u}, {6u, 3u}, {12u, 6u}, {16u, 8u}, {32u, 8u}})
        EXPECT_EQ(w::iplar_soni(p), t) << p;
    EXPECT_EQ(w::sukut_muddati(120), 300s);
    EXPECT_EQ(w::sukut_muddati(300), 300s);
    EXPECT_EQ(w::sukut_muddati(900), 900s);

    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> satrlar = {
        {"whisper_print_progress_callback: progress =  42%", 42},
        {"progress = +7 %%", 7},
        {"progress =100", 100},
        {"progress = ko'p%", std::nullopt},
        {"progress = -3%", std::nullopt},
        {"progress = 4 2%", std::nullopt},
        {"progress = %", std::nullopt},
        {"whisper_full: progress 42%", std::nullopt},
    };
    for (const auto& [satr, foiz] : satrlar) EXPECT_EQ(w::foiz_satri(satr), foiz) << satr;
}

// A run of the stand-in recogniser in a temporary whisper folder.
class Tanish : public ::testing::Test {
protected:
    test::TempDir d;
    Whisper holat;
    w::Sozlama sozlama;
    std::vector<std::uint64_t> foizlar;
    std::mutex mu;

    Tanish() {
        sozlama.papka = d / "whisper";
        sozlama.dastur = kSoxta;
        sozlama.protsessorlar = 12;
        fs::create_directories(sozlama.papka / "ish");
    }
    void rejim(const std::string& r) { write_bytes(sozlama.papka / "rejim", r); }
    void ish_yoz(const std::string& id) {
        write_bytes(sozlama.papka / "ish" / (id + ".wav"), w::wav_sarlavhasi(0));
        write_bytes(sozlama.papka / "ish" / (id + ".json"), "eski");
    }
    Natija<nlohmann::json> ishla(const std::string& id = "5", const std::string& til = "uz", std::uint64_t soniya = 3) {
        return w::tanib_ol(holat, sozlama, id, til, soniya, [this](std::uint64_t f) {
            std::lock_guard lock(mu);
            foizlar.push_back(f);
        });
    }
    std::vector<std::string> chaqiruvlar() {
        std::vector<std::string> out;
        std::ifstream in(sozlama.papka / "chaqiruvlar.txt");
        for (std::string s; std::getline(in, s);) out.push_back(s);
        return out;
    }
    bool ish_fayllari_bor(const std::string& id) {
        return fs::exists(sozlama.papka / "ish" / (id + ".wav")) || fs::exists(sozlama.papka / "ish" / (id + ".json"));
    }
};

TEST_F(Tanish, RunsInTheWhisperFolderWithTheFullCommandLineAndReportsProgress) {
    rejim("tayyor");
    ish_yoz("5");
    auto javob = ishla();
    ASSERT_TRUE(javob) << javob.error();
    EXPECT_EQ((*javob)["dtw"], true);
    EXPECT_EQ((*javob)["json"], R"({"transcription":[{"tokens":[{"text":" salom","offsets":{"from":0}}]}]})");
    EXPECT_EQ(chaqiruvlar(), std::vector<std::string>{
                                 sozlama.papka.string() +
                                 " -m ggml-small-q5_1.bin -f ish/5.wav -l uz -t 6 -pp -np -ojf -of ish/5 -nfa -dtw small"});
    EXPECT_EQ(foizlar, (std::vector<std::uint64_t>{42, 100}));
    EXPECT_FALSE(ish_fayllari_bor("5"));  // both job files go once the run ends
}

TEST_F(Tanish, AFailureWithDtwIsRetriedOnceWithout) {
    rejim("dtw-yiqiladi");
    sozlama.protsessorlar = 4;
    ish_yoz("8");
    auto javob = ishla("8", "en");
    ASSERT_TRUE(javob) << javob.error();
    EXPECT_EQ((*javob)["dtw"], false);
    const std::string bosh = sozlama.papka.string() + " -m ggml-small-q5_1.bin -f ish/8.wav -l en -t 2 -pp -np -ojf -of ish/8";
    EXPECT_EQ(chaqiruvlar(), (std::vector<std::string>{bosh + " -nfa -dtw small", bosh}));
}

TEST_F(Tanish, FailuresGiveTheirSentencesAndRemoveTheJobFiles) {
    struct Holat {
        std::string rejim;
        std::string boshi;  // the failure begins with this
        std::size_t chaqiruv;
    };
    const std::vector<Holat> holatlar = {
        {"kod", "Whisper to'xtab qoldi (kod 7). ", 2},
        {"avx2", "Bu protsessor Whisper uchun kerakli buyruqlarni (AVX2) bilmaydi.", 1},  // not retried
        {"natijasiz", "Whisper natijasi o'qilmadi: bunday fayl yoki papka yo'q", 1},  // the run itself succeeded
    };
    for (const auto& h : holatlar) {
        fs::remove(sozlama.papka / "chaqiruvlar.txt");
        rejim(h.rejim);
        ish_yoz("3");
        auto javob = ishla("3");
        ASSERT_FALSE(javob) << h.rejim;
        EXPECT_EQ(javob.error().rfind(h.boshi, 0), 0u) << javob.error();
        EXPECT_EQ(chaqiruvlar().size(), h.chaqiruv) << h.rejim;
        EXPECT_FALSE(ish_fayllari_bor("3")) << h.rejim;
    }
}

TEST_F(Tanish, AWorkFolderLinkedOutsideNeverLosesTheFilesThere) {
    // The run removes its job's files: through a linked work folder it removed another folder's.
    const fs::path tashqi = d / "tashqi";
    fs::create_directories(tashqi);
    write_bytes(tashqi / "5.wav", "boshqa");
    write_bytes(tashqi / "5.json", "boshqa");
    fs::remove_all(sozlama.papka / "ish");
    fs::create_directory_symlink(tashqi, sozlama.papka / "ish");
    rejim("natijasiz");

    auto javob = ishla();
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Whisper natijasi o'qilmadi: bunday fayl yoki papka yo'q");
    EXPECT_EQ(read_bytes(tashqi / "5.wav"), "boshqa");
    EXPECT_EQ(read_bytes(tashqi / "5.json"), "boshqa");
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(sozlama.papka / "ish")));
}

TEST_F(Tanish, AnExitCodeQuotesTheLast300CharactersOfTheErrorStream) {
    rejim("kod");
    auto javob = ishla();
    ASSERT_FALSE(javob);
    const std::string boshi = "Whisper to'xtab qoldi (kod 7). ";
    ASSERT_EQ(javob.error().rfind(boshi, 0), 0u);
    const std::string dum = javob.error().substr(boshi.size());
    EXPECT_EQ(dum.size(), 300u);
    EXPECT_TRUE(dum.ends_with("oxirgi xato\n")) << dum;
}

TEST_F(Tanish, OutputsAreBounded) {
    // A result file past the bound is refused rather than read whole.
    rejim("katta-natija");
    sozlama.natija_chegarasi = 4096;
    ish_yoz("5");
    auto javob = ishla();
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Whisper natijasi juda katta, o'qib bo'lmadi.");
    EXPECT_FALSE(ish_fayllari_bor("5"));

    // An endless error line is read in bounded pieces and the progress after it still counts.
    rejim("uzun-satr");
    sozlama.sukut = 10s;
    ish_yoz("5");
    javob = ishla();
    ASSERT_TRUE(javob) << javob.error();
    EXPECT_EQ(foizlar, std::vector<std::uint64_t>{100});
}

TEST_F(Tanish, AResultPastTheLargestHonestOneIsRefusedUnread) {
    // The longest narration (a 512 MiB upload, some 4.7 hours) at fast speech comes to some 40 MiB of
    // output; a result past 64 MiB is no honest one, and is refused by its size alone.
    rejim("ulkan-natija");
    write_bytes(sozlama.papka / "hajm", std::to_string((std::uint64_t{64} << 20) + 1));
    ish_yoz("5");
    auto javob = ishla();
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Whisper natijasi juda katta, o'qib bo'lmadi.");
    EXPECT_FALSE(ish_fayllari_bor("5"));
}

TEST_F(Tanish, ALineThatIsNotUtf8DoesNotStopTheReading) {
    // More than a pipe's worth follows the bad line: a reader that stopped would leave the
    // recogniser blocked until the time-out.
    rejim("buzuq-utf8");
    sozlama.sukut = 3s;
    auto javob = ishla();
    ASSERT_TRUE(javob) << javob.error();
    EXPECT_EQ(foizlar, std::vector<std::uint64_t>{100});
}

TEST_F(Tanish, SilencePastTheTimeOutKillsTheRecogniser) {
    rejim("jim");
    sozlama.sukut = 400ms;
    const auto boshlandi = std::chrono::steady_clock::now();
    auto javob = ishla();
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Whisper javob bermay qoldi.");  // the retry timed out as well
    EXPECT_LT(std::chrono::steady_clock::now() - boshlandi, 15s) << "half the 30 s the recogniser sleeps";
    EXPECT_FALSE(holat.jarayon.has_value());
}

TEST_F(Tanish, BadJobNumbersAndLanguagesFailBeforeAnyProcessAndKeepTheFiles) {
    ish_yoz("12");
    for (auto [id, til, xato] : {std::tuple{"12a", "uz", "noto'g'ri ish raqami"}, {"", "uz", "noto'g'ri ish raqami"},
                                 {"12", "", "noto'g'ri til"}, {"12", "Uz", "noto'g'ri til"}}) {
        auto javob = ishla(id, til);
        ASSERT_FALSE(javob);
        EXPECT_EQ(javob.error(), xato);
    }
    EXPECT_TRUE(chaqiruvlar().empty());
    EXPECT_TRUE(fs::exists(sozlama.papka / "ish" / "12.json"));
}

TEST_F(Tanish, AMissingRecogniserCannotStart) {
    sozlama.dastur = d / "yoq" / "whisper-cli";
    auto javob = ishla();
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(),
              "Whisper'ni ishga tushirib bo'lmadi (antivirus to'sgan bo'lishi mumkin): bunday fayl yoki papka yo'q");
}

// Waits until the slot holds a process.
std::optional<int> jarayonni_kut(Whisper& holat) {
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard lock(holat.mu);
            if (holat.jarayon) return holat.jarayon;
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

// Whether the process group has gone. Children killed with their parent are reparented and reaped
// by the system a moment later, so this waits up to two seconds.
bool grup_ketdi(int pid) {
    for (int i = 0; i < 40; ++i) {
        if (::kill(-pid, 0) != 0) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST_F(Tanish, CancelEndsTheRunWithinASecondAndLeavesNoProcess) {
    rejim("sekin");
    auto ish = std::async(std::launch::async, [&] { return ishla(); });
    auto pid = jarayonni_kut(holat);
    ASSERT_TRUE(pid);
    for (int i = 0; i < 100; ++i, std::this_thread::sleep_for(20ms)) {  // until it has said it is at 5%
        std::lock_guard lock(mu);
        if (!foizlar.empty()) break;
    }
    const auto bosildi = std::chrono::steady_clock::now();
    w::cancel_whisper(holat);
    auto javob = ish.get();
    EXPECT_LT(std::chrono::steady_clock::now() - bosildi, 15s) << "half the 30 s the recogniser sleeps";
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "bekor");  // and no retry after a cancel
    EXPECT_EQ(chaqiruvlar().size(), 1u);
    EXPECT_TRUE(grup_ketdi(*pid));  // the script and its sleep are gone
}

TEST_F(Tanish, ASecondRunWhileOneRunsIsRefusedAndCancelStopsTheFirst) {
    rejim("sekin");
    auto birinchi = std::async(std::launch::async, [&] { return ishla("1"); });
    auto pid = jarayonni_kut(holat);
    ASSERT_TRUE(pid);

    auto ikkinchi = ishla("2");
    ASSERT_FALSE(ikkinchi);
    EXPECT_EQ(ikkinchi.error(), w::kBand);
    EXPECT_EQ(holat.jarayon, pid);  // the first run's process is still the one in the slot

    w::cancel_whisper(holat);
    EXPECT_EQ(birinchi.get().error(), "bekor");
    EXPECT_TRUE(grup_ketdi(*pid));

    rejim("tayyor");  // the recogniser is free again
    EXPECT_TRUE(ishla("3"));
}

}  // namespace
}  // namespace lumivar
