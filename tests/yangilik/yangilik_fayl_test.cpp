// yangilik_fayl: which media addresses are taken, and their one download into the news folder.
#include "yangilik/yangilik.hpp"
#include "yangilik/yangilik_sinovi.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using test::entries;
using test::read_bytes;

constexpr const char* kOlinmaydi = "Bu manzildan fayl olinmaydi";
constexpr const char* kTuri = "Fayl turi qo'llanmaydi";

// `n` bytes of a repeating pattern.
std::string namuna(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 % 251);
    return s;
}

sinov::Javob bolaklab(std::string tana, std::size_t bolak, std::chrono::milliseconds oraliq) {
    sinov::Javob j{.tana = std::move(tana)};
    j.bolak_hajmi = bolak;
    j.bolak_oraligi = oraliq;
    return j;
}

// Names in the folder that end in ".qism".
std::vector<std::string> ishchi_fayllar(const fs::path& papka) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(papka, ec))
        if (e.path().filename().string().ends_with(".qism")) out.push_back(e.path().filename().string());
    return out;
}

TEST(YangilikMedia, OriginIsTheSchemeAndAuthorityAsWritten) {
    struct Holat {
        const char* manzil;
        std::optional<std::string_view> origin;
    };
    for (const Holat& h : std::vector<Holat>{
             {"https://lumivar.uz/yangilik.json", "https://lumivar.uz"},
             {"https://lumivar.uz", "https://lumivar.uz"},
             {"https://lumivar.uz:443/a/b.mp4", "https://lumivar.uz:443"},
             {"https://lumivar.uz?x=/y", "https://lumivar.uz?x="},
             {"http://127.0.0.1:8080/v.mp4", "http://127.0.0.1:8080"},
             {"lumivar.uz/v.mp4", std::nullopt},
         })
        EXPECT_EQ(yangilik::url_origin(h.manzil), h.origin) << h.manzil;
}

TEST(YangilikMedia, TheExtensionComesFromTheLastPathSegmentInLowerCase) {
    struct Holat {
        const char* manzil;
        std::optional<std::string> kengaytma;
    };
    for (const Holat& h : std::vector<Holat>{
             {"https://a.uz/v.mp4", "mp4"},
             {"https://a.uz/v.MP4?x=1", "mp4"},
             {"https://a.uz/v.WebM#t=3", "webm"},
             {"https://a.uz/r/rasm.jpg", "jpg"},
             {"https://a.uz/rasm.JPEG", "jpeg"},
             {"https://a.uz/rasm.tar.png", "png"},
             {"https://a.uz/rasm.webp?a.gif", "webp"},
             {"https://a.uz/rasm.gif", std::nullopt},
             {"https://a.uz/v.mp4/", std::nullopt},
             {"https://a.uz/v.mp4/boshqa", std::nullopt},
             {"https://a.uz/v.", std::nullopt},
             {"https://a.uz/video", std::nullopt},
             {"https://a.uz/v.mp4x", std::nullopt},
             {"https://a.uz/v?f=x.mp4", std::nullopt},
         })
        EXPECT_EQ(yangilik::news_media_extension(h.manzil), h.kengaytma) << h.manzil;
}

TEST(YangilikMedia, TheFileNameIsTwentyHexDigitsOfTheAddressDigest) {
    // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223...
    EXPECT_EQ(yangilik::media_file_name("abc", "mp4"), "ba7816bf8f01cfea4141.mp4");
}

class YangilikFayl : public test::YangilikSinovi {
protected:
    static constexpr const char* kManba = "https://yangilik.lumivar.uz/lenta/yangilik.json";

    json so(const std::string& manba, const std::string& url) { return {{"manba", manba}, {"url", url}}; }
};

TEST_F(YangilikFayl, AddressesOutsideTheRulesAreRefusedBeforeAnyRequest) {
    fakega_yonalt();  // a request that slipped through would reach the fake
    struct Holat {
        const char* manba;
        const char* url;
        const char* xato;
    };
    for (const Holat& h : std::vector<Holat>{
             {kManba, "https://boshqa.lumivar.uz/v.mp4", kOlinmaydi},
             {kManba, "https://yangilik.lumivar.uz:8443/v.mp4", kOlinmaydi},
             {kManba, "https://yangilik.lumivar.uz@boshqa.uz/v.mp4", kOlinmaydi},
             {kManba, "http://yangilik.lumivar.uz/v.mp4", kOlinmaydi},
             {"http://yangilik.lumivar.uz/yangilik.json", "http://yangilik.lumivar.uz/v.mp4", kOlinmaydi},
             {"http://127.0.0.1:@lumivar.uz/yangilik.json", "http://127.0.0.1:@lumivar.uz/v.mp4", kOlinmaydi},
             {"http://localhost/yangilik.json", "http://localhost/v.mp4", kOlinmaydi},
             {kManba, "https://yangilik.lumivar.uz/v.gif", kTuri},
             {kManba, "https://yangilik.lumivar.uz/video", kTuri},
             {kManba, "https://yangilik.lumivar.uz/v.mp4/", kTuri},
         })
        EXPECT_EQ(rad("yangilik_fayl", so(h.manba, h.url)), h.xato) << h.manba << " " << h.url;
    EXPECT_TRUE(server.sorovlar().empty());
    EXPECT_FALSE(fs::exists(papka));
    EXPECT_TRUE(app.media->fayllar.empty());
}

TEST_F(YangilikFayl, AMediaFileIsDownloadedOnceNamedByTheGivenAddressAndAllowedInTheAssetScope) {
    fakega_yonalt();
    const std::string video = namuna(700'000);
    server.yol("/lenta/media/Video.MP4", bolaklab(video, 100'000, 10ms));
    const std::string url = "https://yangilik.lumivar.uz/lenta/media/Video.MP4?x=1";
    const fs::path kutilgan = papka / yangilik::media_file_name(url, "mp4");

    for (int marta = 1; marta <= 2; ++marta) {
        SCOPED_TRACE(marta);
        EXPECT_EQ(hal("yangilik_fayl", so(kManba, url)), kutilgan.string());
        EXPECT_EQ(read_bytes(kutilgan), video);
        EXPECT_EQ(entries(papka), std::set<std::string>{kutilgan.filename().string()});
        EXPECT_EQ(app.media->fayllar, std::vector<fs::path>(marta, kutilgan));
    }
    ASSERT_EQ(server.sorovlar().size(), 1u);
    EXPECT_EQ(server.sorovlar()[0].yol, "/lenta/media/Video.MP4?x=1");
}

TEST_F(YangilikFayl, LoopbackMediaIsTakenFromALoopbackSource) {
    server.yol("/rasm.PNG", sinov::Javob{.tana = "png"});
    const std::string port = std::to_string(server.port());
    for (const std::string& host : {"http://127.0.0.1:" + port, "http://localhost:" + port}) {
        const std::string url = host + "/rasm.PNG#x";
        const auto yol = hal("yangilik_fayl", so(host + "/yangilik.json", url));
        EXPECT_EQ(yol, (papka / yangilik::media_file_name(url, "png")).string());
        EXPECT_EQ(read_bytes(yol.get<std::string>()), "png");
    }
    EXPECT_EQ(server.sorovlar().size(), 2u);
}

TEST_F(YangilikFayl, AFailedDownloadLeavesNoFileAndGrantsNothing) {
    const std::string yopiq = test::yopiq_manzil("/");
    struct Holat {
        const char* nomi;
        std::string manba;
        std::optional<sinov::Javob> javob;
        std::string xato;  // the message, or its beginning when it ends in ": "
    };
    const std::vector<Holat> holatlar = {
        {"status 404", yerli("/yangilik.json"), sinov::Javob{.status = 404, .tana = "topilmadi"}, "Server javobi: 404"},
        {"status 503", yerli("/yangilik.json"), sinov::Javob{.status = 503}, "Server javobi: 503"},
        {"no server", yopiq + "yangilik.json", std::nullopt, "Server bilan bog'lanib bo'lmadi: xizmatga ulanib bo'lmadi, internetni tekshiring"},
    };
    for (const Holat& h : holatlar) {
        SCOPED_TRACE(h.nomi);
        if (h.javob) server.yol("/v.webm", *h.javob);
        const std::string url = h.manba.substr(0, h.manba.rfind('/')) + "/v.webm";
        const std::string xato = rad("yangilik_fayl", so(h.manba, url));
        if (h.xato.ends_with(": ")) EXPECT_TRUE(xato.starts_with(h.xato)) << xato;
        else EXPECT_EQ(xato, h.xato);
        EXPECT_TRUE(entries(papka).empty());
    }
    EXPECT_TRUE(app.media->fayllar.empty());
}

TEST_F(YangilikFayl, ADownloadThatCannotTakeItsNameLeavesNoWorkingFile) {
    server.yol("/v.mp4", sinov::Javob{.tana = "video"});
    const std::string url = yerli("/v.mp4");
    const fs::path yol = papka / yangilik::media_file_name(url, "mp4");
    fs::create_directories(yol);  // a folder holds the name
    EXPECT_EQ(rad("yangilik_fayl", so(yerli("/yangilik.json"), url)), "bu fayl emas, papka");
    EXPECT_EQ(entries(papka), std::set<std::string>{yol.filename().string()});
    EXPECT_EQ(server.sorovlar().size(), 1u);
}

TEST_F(YangilikFayl, ABodyCutShortIsReportedAndItsWorkingFileRemoved) {
    auto uzuvchi = std::make_unique<sinov::SinovServer>();
    uzuvchi->yol("/v.mp4", bolaklab(namuna(200'000), 1000, 10ms));  // about two seconds
    const std::string manba = uzuvchi->manzil("/yangilik.json");
    const std::string url = uzuvchi->manzil("/v.mp4");
    const fs::path yol = papka / yangilik::media_file_name(url, "mp4");

    std::vector<std::string> korilgan;
    std::thread uzish([&] {
        // The bound only keeps a fault from holding the test: the loop ends once the body has begun.
        for (const auto muddat = std::chrono::steady_clock::now() + 1min; std::chrono::steady_clock::now() < muddat;) {
            korilgan = ishchi_fayllar(papka);
            std::error_code ec;
            if (!korilgan.empty() && fs::file_size(papka / korilgan[0], ec) > 0 && !ec) break;
            std::this_thread::sleep_for(5ms);
        }
        uzuvchi.reset();  // the connection closes mid-body
    });
    const std::string xato = rad("yangilik_fayl", so(manba, url));
    uzish.join();

    EXPECT_TRUE(xato.starts_with("Yuklash uzildi: ")) << xato;
    ASSERT_EQ(korilgan.size(), 1u);
    EXPECT_TRUE(korilgan[0].starts_with(yol.filename().string() + ".")) << korilgan[0];
    EXPECT_TRUE(entries(papka).empty());
    EXPECT_TRUE(app.media->fayllar.empty());
}

TEST_F(YangilikFayl, ADownloadPastTheSizeLimitStopsAndLeavesNothing) {
    fs::create_directories(papka);
    const fs::path yol = papka / "v.mp4";
    struct Holat {
        std::size_t hajm;
        bool sigadi;
    };
    for (const Holat& h : {Holat{1000, true}, Holat{1001, false}, Holat{50'000, false}}) {
        SCOPED_TRACE(h.hajm);
        fs::remove(yol);
        server.yol("/v.mp4", bolaklab(namuna(h.hajm), 300, 1ms));
        const auto natija = yangilik::media_yuklash(yol, yerli("/v.mp4"), 10, 1000);
        if (h.sigadi) {
            ASSERT_TRUE(natija) << natija.error();
            EXPECT_EQ(read_bytes(yol), namuna(h.hajm));
        } else {
            ASSERT_FALSE(natija);
            EXPECT_EQ(natija.error(), "Fayl juda katta");
            EXPECT_TRUE(entries(papka).empty());
        }
    }
}

TEST_F(YangilikFayl, TwoDownloadsOfOneAddressAtOnceWriteSeparateFilesAndBothEndWhole) {
    fs::create_directories(papka);
    const std::string video = namuna(20'000);
    // Each download holds after its first chunk until both working files have been seen at once, so
    // that the two overlap however the machine's load spreads them.
    struct Korish {
        std::mutex mu;
        std::condition_variable cv;
        bool ikkalasi = false;
    };
    auto korish = std::make_shared<Korish>();
    sinov::Javob javob = bolaklab(video, 1000, 20ms);
    javob.bolak_yuborildi = [korish](std::size_t yuborilgan) {
        if (yuborilgan != 1000) return;
        std::unique_lock lock(korish->mu);
        korish->cv.wait_for(lock, 1min, [&] { return korish->ikkalasi; });  // the bound only against a hang
    };
    server.yol("/v.mp4", javob);
    const fs::path yol = papka / "v.mp4";

    std::atomic<bool> tugadi = false;
    std::size_t eng_kop = 0;
    std::thread kuzatuvchi([&] {
        while (!tugadi) {
            eng_kop = std::max(eng_kop, ishchi_fayllar(papka).size());
            if (eng_kop >= 2) {
                std::lock_guard lock(korish->mu);
                korish->ikkalasi = true;
                korish->cv.notify_all();
            }
            std::this_thread::sleep_for(5ms);
        }
    });
    Natija<> birinchi, ikkinchi;
    std::thread t1([&] { birinchi = yangilik::media_yuklash(yol, yerli("/v.mp4")); });
    std::thread t2([&] { ikkinchi = yangilik::media_yuklash(yol, yerli("/v.mp4")); });
    t1.join();
    t2.join();
    tugadi = true;
    kuzatuvchi.join();

    EXPECT_TRUE(birinchi) << birinchi.error();
    EXPECT_TRUE(ikkinchi) << ikkinchi.error();
    EXPECT_EQ(eng_kop, 2u);
    EXPECT_EQ(read_bytes(yol), video);
    EXPECT_EQ(entries(papka), std::set<std::string>{"v.mp4"});
}

TEST_F(YangilikFayl, AnAssetScopeThatRefusesTheFileFailsWithItsText) {
    server.yol("/r.jpg", sinov::Javob{.tana = "jpg"});
    const std::string url = yerli("/r.jpg");
    const fs::path yol = papka / yangilik::media_file_name(url, "jpg");
    app.media->rad_etiladi.insert(yol);
    EXPECT_EQ(rad("yangilik_fayl", so(yerli("/yangilik.json"), url)), "scope refused " + yol.string());
}

TEST_F(YangilikFayl, WithoutTheDataFolderNothingIsFetched) {
    app.papkalar->ildiz.reset();
    server.yol("/v.mp4", sinov::Javob{.tana = "video"});
    EXPECT_EQ(rad("yangilik_fayl", so(yerli("/yangilik.json"), yerli("/v.mp4"))), kUyPapkasiTopilmadi);
    EXPECT_TRUE(server.sorovlar().empty());
}

}  // namespace
}  // namespace lumivar
