// The recogniser's model: its status, and its download against a loopback fake of the model host.
#include "whisper/model_yuklash.hpp"

#include "lib/dispatcher.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"
#include "support/sinov_server.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
namespace w = whisper;
using namespace std::chrono_literals;
using test::entries;
using test::read_bytes;
using test::write_bytes;

// The program's own path on the model host; the fake answers it.
constexpr const char* kYol = "/ggerganov/whisper.cpp/resolve/main/ggml-small-q5_1.bin";
constexpr const char* kBuzilgan = "Yuklangan fayl buzilgan (nazorat summasi mos kelmadi). Qayta urinib ko'ring.";

std::string sha256_hex(std::string_view baytlar) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> d{};
    unsigned int n = 0;
    EVP_Digest(baytlar.data(), baytlar.size(), d.data(), &n, EVP_sha256(), nullptr);
    std::string out;
    char ikki[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(ikki, sizeof ikki, "%02x", d[i]);
        out += ikki;
    }
    return out;
}

// Bytes that stand in for the model: `n` bytes of a repeating pattern.
std::string namuna(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 % 251);
    return s;
}

// An answer that sends `tana` in pieces of `bolak` bytes, `oraliq` apart.
sinov::Javob bolaklab(std::string tana, std::size_t bolak, std::chrono::milliseconds oraliq) {
    sinov::Javob j;
    j.tana = std::move(tana);
    j.bolak_hajmi = bolak;
    j.bolak_oraligi = oraliq;
    return j;
}

class ModelSinovi : public ::testing::Test {
protected:
    test::TempDir d;
    sinov::SinovServer server;
    fs::path papka = d / "whisper";
    BekorHisob bekor;
    std::vector<std::uint64_t> hisobotlar;
    std::mutex hisobot_mu;
    std::condition_variable hisobot_cv;

    ModelSinovi() { fs::create_directories(papka); }

    // The download of `manba`'s bytes from the fake, proved against `sha256`.
    Natija<> yukla(const std::string& sha256, std::optional<std::uint64_t> bosh_joy = std::nullopt) {
        return w::model_yuklash(papka, bosh_joy, bekor, {server.manzil(kYol), sha256}, [this](std::uint64_t n) {
            std::lock_guard lock(hisobot_mu);
            hisobotlar.push_back(n);
            hisobot_cv.notify_all();
        });
    }
    // For the fake's chunks: the next chunk goes out only once these bytes have been reported, so that
    // two chunks never reach the download together however loaded the machine.
    std::function<void(std::size_t)> hisobotdan_keyin() {
        return [this](std::size_t yuborilgan) {
            std::unique_lock lock(hisobot_mu);
            // The bound only keeps a fault from holding the fake forever.
            hisobot_cv.wait_for(lock, 1min, [&] { return !hisobotlar.empty() && hisobotlar.back() >= yuborilgan; });
        };
    }
};

TEST_F(ModelSinovi, AProvedDownloadTakesTheModelsNameAndReportsItsBytesOnTheWay) {
    const std::string model = namuna(3000);
    sinov::Javob javob = bolaklab(model, 1000, 400ms);
    javob.bolak_yuborildi = hisobotdan_keyin();
    server.yol(kYol, javob);

    ASSERT_TRUE(yukla(sha256_hex(model))) << "download failed";

    EXPECT_EQ(read_bytes(papka / "ggml-small-q5_1.bin"), model);
    EXPECT_EQ(entries(papka), std::set<std::string>{"ggml-small-q5_1.bin"});
    // Each chunk came alone, more than 200 ms after the last report; the final total follows the proof.
    EXPECT_EQ(hisobotlar, (std::vector<std::uint64_t>{1000, 2000, 3000, 3000}));
    ASSERT_EQ(server.sorovlar().size(), 1u);
    EXPECT_EQ(server.sorovlar()[0].usul, "GET");
}

TEST_F(ModelSinovi, ProgressIsReportedAboutFiveTimesASecondHoweverOftenPiecesArrive) {
    const std::string model = namuna(60 * 500);
    server.yol(kYol, bolaklab(model, 500, 20ms));  // 60 pieces over about 1.2 s

    const auto bosh = std::chrono::steady_clock::now();
    ASSERT_TRUE(yukla(sha256_hex(model)));
    const double soniya = std::chrono::duration<double>(std::chrono::steady_clock::now() - bosh).count();

    // About five a second for as long as the download took (longer than 1.2 s on a loaded machine),
    // plus the final total: never one per piece.
    ASSERT_GE(hisobotlar.size(), 3u);
    EXPECT_LE(hisobotlar.size(), static_cast<std::size_t>(soniya * 5) + 3) << soniya << " s";
    EXPECT_LT(hisobotlar.size(), 60u);
    EXPECT_TRUE(std::is_sorted(hisobotlar.begin(), hisobotlar.end()));
    EXPECT_EQ(hisobotlar.back(), model.size());
}

TEST_F(ModelSinovi, BytesThatDoNotMatchTheDigestLeaveNoFileAndKeepTheOldModel) {
    const std::string model = namuna(5000);
    write_bytes(papka / "ggml-small-q5_1.bin", "eski");  // a model of the wrong size, from before
    for (const std::string& tana : {model.substr(0, 4999), std::string(), model + "x"}) {
        SCOPED_TRACE(tana.size());
        server.yol(kYol, sinov::Javob{.tana = tana});
        hisobotlar.clear();
        auto r = yukla(sha256_hex(model));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), kBuzilgan);
        EXPECT_EQ(entries(papka), std::set<std::string>{"ggml-small-q5_1.bin"});
        EXPECT_EQ(read_bytes(papka / "ggml-small-q5_1.bin"), "eski");
        EXPECT_TRUE(hisobotlar.empty()) << "the final total goes out only for a proved file";
    }
}

TEST_F(ModelSinovi, ABodyRunningPastTheModelsSizeIsStoppedThere) {
    // Far more than the size allows, and with the digest of all of it: only the bound stops it.
    const std::string cheksiz = namuna(4 * w::kOrtiqcha);
    server.yol(kYol, bolaklab(cheksiz, 16'384, 2ms));
    auto r = w::model_yuklash(papka, std::nullopt, bekor, {server.manzil(kYol), sha256_hex(cheksiz), 1000},
                              [this](std::uint64_t n) { hisobotlar.push_back(n); });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), w::kJudaKatta);
    EXPECT_TRUE(entries(papka).empty());
    for (std::uint64_t n : hisobotlar) EXPECT_LE(n, 1000 + w::kOrtiqcha);
}

TEST_F(ModelSinovi, AFailedRequestIsReportedWithItsReasonAndCreatesNoPartialFile) {
    server.yol(kYol, sinov::Javob{.status = 404, .tana = "Entry not found"});
    auto r = yukla(sha256_hex("x"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Yuklab bo'lmadi: server 404 holati bilan javob berdi");
    EXPECT_TRUE(entries(papka).empty());

    server.yol(kYol, sinov::Javob{.status = 503});
    r = yukla(sha256_hex("x"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Yuklab bo'lmadi: server 503 holati bilan javob berdi");

    // The host may redirect to its storage, but never down to plain http.
    server.yol(kYol, sinov::yonaltir(302, server.manzil("/boshqa")));
    server.yol("/boshqa", sinov::Javob{.tana = "x"});
    r = yukla(sha256_hex("x"));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("Yuklab bo'lmadi: ")) << r.error();
    EXPECT_EQ(server.sorovlar().size(), 3u) << "the redirect was not followed";
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelSinovi, NoServiceAtTheAddressFailsTheRequest) {
    std::string url;
    {
        sinov::SinovServer yopiq;
        url = yopiq.manzil(kYol);
    }
    auto r = w::model_yuklash(papka, std::nullopt, bekor, {url, sha256_hex("x")}, [](std::uint64_t) {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Yuklab bo'lmadi: xizmatga ulanib bo'lmadi, internetni tekshiring") << "Uzbek to its end";
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelSinovi, TooLittleFreeSpaceRefusesBeforeAnyRequest) {
    const std::string model = namuna(100);
    server.yol(kYol, sinov::Javob{.tana = model});

    auto r = yukla(sha256_hex(model), 240'085'486);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Diskda joy yetmaydi: 240 MB kerak.");
    EXPECT_TRUE(server.sorovlar().empty());
    EXPECT_TRUE(entries(papka).empty());

    EXPECT_TRUE(yukla(sha256_hex(model), 240'085'487));  // exactly enough
    fs::remove(papka / "ggml-small-q5_1.bin");
    EXPECT_TRUE(yukla(sha256_hex(model), std::nullopt));  // unknown: go on
    EXPECT_EQ(server.sorovlar().size(), 2u);
}

TEST_F(ModelSinovi, ACancelWhileBytesArriveStopsAfterThePieceAndRemovesThePartialFile) {
    const std::string model = namuna(200 * 1000);
    server.yol(kYol, bolaklab(model, 1000, 100ms));  // about twenty seconds in all
    std::thread bekorchi([&] {
        while (!fs::exists(papka / "ggml-small-q5_1.qism")) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(300ms);
        bekor.bekor();
    });
    const auto boshi = std::chrono::steady_clock::now();
    auto r = yukla(sha256_hex(model));
    bekorchi.join();

    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "bekor");
    EXPECT_LT(std::chrono::steady_clock::now() - boshi, 10s) << "half the download's own time";
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelSinovi, ACancelWhileWaitingForTheAnswerStopsWithinAMoment) {
    sinov::Javob sekin{.tana = "x"};
    sekin.kechikish = 10s;
    server.yol(kYol, sekin);
    std::thread bekorchi([&] {
        while (server.sorovlar().empty()) std::this_thread::sleep_for(10ms);
        bekor.bekor();
    });
    const auto boshi = std::chrono::steady_clock::now();
    auto r = yukla(sha256_hex("x"));
    bekorchi.join();

    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "bekor");
    EXPECT_LT(std::chrono::steady_clock::now() - boshi, 5s) << "half the 10 s the answer takes";
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelSinovi, ACancelGivenBeforeTheDownloadStartsDoesNotStopIt) {
    const std::string model = namuna(100);
    server.yol(kYol, sinov::Javob{.tana = model});
    bekor.bekor();
    EXPECT_TRUE(yukla(sha256_hex(model)));
    EXPECT_EQ(read_bytes(papka / "ggml-small-q5_1.bin"), model);
}

TEST_F(ModelSinovi, APartialFileLeftByACrashIsTruncatedByTheNextDownload) {
    write_bytes(papka / "ggml-small-q5_1.qism", namuna(10'000));
    const std::string model = namuna(100);
    server.yol(kYol, sinov::Javob{.tana = model});
    ASSERT_TRUE(yukla(sha256_hex(model)));
    EXPECT_EQ(read_bytes(papka / "ggml-small-q5_1.bin"), model);
    EXPECT_EQ(entries(papka), std::set<std::string>{"ggml-small-q5_1.bin"});
}

TEST_F(ModelSinovi, ALinkPlantedAtThePartialFilesNameIsNeverWrittenThrough) {
    const fs::path begona = d / "begona.txt";
    write_bytes(begona, "foydalanuvchiniki");
    fs::create_symlink(begona, papka / "ggml-small-q5_1.qism");
    const std::string model = namuna(5000);
    server.yol(kYol, sinov::Javob{.tana = model});
    auto r = yukla(sha256_hex(model));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(read_bytes(begona), "foydalanuvchiniki");
    EXPECT_EQ(read_bytes(papka / "ggml-small-q5_1.bin"), model);
    EXPECT_FALSE(fs::is_symlink(papka / "ggml-small-q5_1.bin"));
    EXPECT_EQ(entries(papka), std::set<std::string>{"ggml-small-q5_1.bin"});
}

TEST_F(ModelSinovi, ASecondDownloadOfTheSameFileIsRefusedAndTheFirstKeepsItsBytes) {
    // Two downloads (two copies of the program) meet on one partial file: the second must neither
    // truncate it nor let a file that the first did not prove take the model's name.
    const std::string model = namuna(20'000);
    server.yol(kYol, bolaklab(model, 1000, 20ms));
    auto birinchi = std::async(std::launch::async, [&] { return yukla(sha256_hex(model)); });
    while (!fs::exists(papka / "ggml-small-q5_1.qism")) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);

    BekorHisob boshqa;
    auto ikkinchi = w::model_yuklash(papka, std::nullopt, boshqa, {server.manzil(kYol), sha256_hex(model)},
                                     [](std::uint64_t) {});
    ASSERT_FALSE(ikkinchi);
    EXPECT_EQ(ikkinchi.error(), w::kYuklanmoqda);

    auto r = birinchi.get();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(read_bytes(papka / "ggml-small-q5_1.bin"), model);
    EXPECT_EQ(entries(papka), std::set<std::string>{"ggml-small-q5_1.bin"});
}

TEST(ModelManbasi, ThePublishedModelIsFetchedOverHttpsAndProvedByItsPublishedDigest) {
    ::unsetenv("LUMIVAR_URL_MODEL");
    const auto manba = w::model_manbasi();
    EXPECT_EQ(manba.url, "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-small-q5_1.bin");
    EXPECT_EQ(manba.sha256, "ae85e4a935d7a567bd102fe55afc16bb595bdb618e11b2fc7591bc08120411bb");
}

// ---- through the dispatcher, with the program's own address pointed at the fake ----

class ModelBuyruqlari : public ::testing::Test {
protected:
    test::TempDir d;
    sinov::SinovServer server;
    std::shared_ptr<test::IpIjrochi> ijrochi = std::make_shared<test::IpIjrochi>();
    test::SinovIlova app{ijrochi};
    fs::path papka = d / "ildiz" / "uz.lumivar.app" / "whisper";

    ModelBuyruqlari() {
        app.papkalar->ildiz = d / "ildiz";
        ::setenv("LUMIVAR_URL_MODEL", server.manzil().c_str(), 1);
    }
    ~ModelBuyruqlari() override {
        // Joins the tasks' threads while the application they use still exists.
        app.ilova.ijrochi.reset();
        ijrochi.reset();
        ::unsetenv("LUMIVAR_URL_MODEL");
    }

    std::shared_ptr<test::JavobchiDublyori> yubor(const std::string& buyruq, nlohmann::json args = nlohmann::json::object()) {
        auto j = std::make_shared<test::JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(app.ilova, test::chaqiruv(buyruq, std::move(args), j)));
        return j;
    }
    // The one settlement of a call, once it has come.
    static test::Hodisa javobi(const test::JavobchiDublyori& j) {
        EXPECT_TRUE(j.kut(2min)) << "only against a hang";
        return j.yagona_javob();
    }
    static nlohmann::json kanal() { return {{"__kanal", 4}}; }
};

TEST_F(ModelBuyruqlari, StatusCountsOnlyAFileOfExactlyTheModelsSize) {
    struct Holat {
        const char* nomi;
        std::optional<std::uintmax_t> hajm;  // none: no file
        bool bor;
    };
    const Holat holatlar[] = {
        {"no file", std::nullopt, false},
        {"one byte short", 190'085'486, false},
        {"exact size", 190'085'487, true},
        {"one byte over", 190'085'488, false},
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.nomi);
        fs::remove_all(papka);
        if (h.hajm) {
            fs::create_directories(papka);
            write_bytes(papka / "ggml-small-q5_1.bin", "");
            fs::resize_file(papka / "ggml-small-q5_1.bin", *h.hajm);  // sparse: no real 190 MB
        }
        auto javob = javobi(*yubor("model_holati"));
        EXPECT_EQ(javob.tur, test::Hodisa::hal);
        EXPECT_EQ(javob.qiymat, (nlohmann::json{{"bor", h.bor}, {"hajm", 190085487}}));
    }

    fs::remove_all(papka);
    fs::create_directories(papka / "ggml-small-q5_1.bin");  // a folder by that name is no model
    EXPECT_EQ(javobi(*yubor("model_holati")).qiymat, (nlohmann::json{{"bor", false}, {"hajm", 190085487}}));

    app.papkalar->ildiz.reset();
    auto javob = javobi(*yubor("model_holati"));
    EXPECT_EQ(javob.tur, test::Hodisa::rad);
    EXPECT_EQ(javob.qiymat, kUyPapkasiTopilmadi);
}

TEST_F(ModelBuyruqlari, TheDownloadCreatesTheWhisperFolderAndSendsItsProgressBeforeTheAnswer) {
    // The fake cannot serve the published model, so the real command ends at the digest proof.
    // Each chunk goes out once the one before has been reported on the channel, so that no two arrive
    // together however loaded the machine; the pause keeps it past the reports' own interval.
    struct Kanal {
        std::mutex mu;
        std::shared_ptr<test::JavobchiDublyori> j;
    };
    auto kanal_kuzatuvi = std::make_shared<Kanal>();
    sinov::Javob bolaklar = bolaklab(namuna(4000), 1000, 300ms);
    bolaklar.bolak_yuborildi = [kanal_kuzatuvi](std::size_t yuborilgan) {
        auto yetdi = [&] {
            std::shared_ptr<test::JavobchiDublyori> j;
            {
                std::lock_guard lock(kanal_kuzatuvi->mu);
                j = kanal_kuzatuvi->j;
            }
            if (!j) return false;
            for (const auto& h : j->hodisalar())
                if (h.tur == test::Hodisa::kanal && h.qiymat == yuborilgan) return true;
            return false;
        };
        const auto oxiri = std::chrono::steady_clock::now() + 1min;  // only against a hang
        while (!yetdi() && std::chrono::steady_clock::now() < oxiri) std::this_thread::sleep_for(5ms);
    };
    server.yol(kYol, bolaklar);
    auto j = yubor("model_yukla", {{"kanal", kanal()}});
    {
        std::lock_guard lock(kanal_kuzatuvi->mu);
        kanal_kuzatuvi->j = j;
    }
    auto javob = javobi(*j);

    EXPECT_EQ(javob.tur, test::Hodisa::rad);
    EXPECT_EQ(javob.qiymat, kBuzilgan);
    auto hodisalar = j->hodisalar();
    ASSERT_GE(hodisalar.size(), 3u);
    std::vector<std::uint64_t> baytlar;
    for (std::size_t i = 0; i + 1 < hodisalar.size(); ++i) {
        ASSERT_EQ(hodisalar[i].tur, test::Hodisa::kanal);
        EXPECT_EQ(hodisalar[i].kanal_id, 4u);
        baytlar.push_back(hodisalar[i].qiymat.get<std::uint64_t>());
    }
    EXPECT_EQ(baytlar, (std::vector<std::uint64_t>{1000, 2000, 3000, 4000}));
    EXPECT_EQ(hodisalar.back().tur, test::Hodisa::rad);
    ASSERT_EQ(server.sorovlar().size(), 1u);
    EXPECT_EQ(server.sorovlar()[0].yol, kYol);
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelBuyruqlari, WhisperBekorStopsARunningDownload) {
    server.yol(kYol, bolaklab(namuna(400 * 1000), 1000, 25ms));
    auto j = yubor("model_yukla", {{"kanal", kanal()}});
    while (j->hodisalar().empty()) std::this_thread::sleep_for(10ms);  // bytes are arriving

    auto bekor = yubor("whisper_bekor");
    EXPECT_TRUE(bekor->javob_berildimi()) << "answered at once, on the main executor";
    EXPECT_EQ(bekor->javoblar().at(0).qiymat, nullptr);

    auto javob = javobi(*j);
    EXPECT_EQ(javob.tur, test::Hodisa::rad);
    EXPECT_EQ(javob.qiymat, "bekor");
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelBuyruqlari, ASecondDownloadWhileOneRunsIsRefusedBeforeAnyRequest) {
    server.yol(kYol, bolaklab(namuna(100 * 1000), 1000, 20ms));
    auto birinchi = yubor("model_yukla", {{"kanal", kanal()}});
    while (birinchi->hodisalar().empty()) std::this_thread::sleep_for(10ms);

    auto ikkinchi = javobi(*yubor("model_yukla", {{"kanal", kanal()}}));
    EXPECT_EQ(ikkinchi.tur, test::Hodisa::rad);
    EXPECT_EQ(ikkinchi.qiymat, "Model allaqachon yuklanmoqda.");
    EXPECT_EQ(server.sorovlar().size(), 1u);

    yubor("whisper_bekor");
    EXPECT_EQ(javobi(*birinchi).qiymat, "bekor");
    EXPECT_TRUE(entries(papka).empty());
}

TEST_F(ModelBuyruqlari, AMissingDataFolderEndsTheDownloadBeforeAnyRequest) {
    app.papkalar->ildiz.reset();
    auto javob = javobi(*yubor("model_yukla", {{"kanal", kanal()}}));
    EXPECT_EQ(javob.tur, test::Hodisa::rad);
    EXPECT_EQ(javob.qiymat, kUyPapkasiTopilmadi);
    EXPECT_TRUE(server.sorovlar().empty());
}

}  // namespace
}  // namespace lumivar
