// yangilanish_tekshir and yangilanish_ornat through the dispatcher, against a loopback fake of the update
// server and a test key pair; the hand-over is a recording double, so nothing is re-executed.
#include "lib/fayl.hpp"
#include "lib/kontekst.hpp"
#include "support/buyruq_sinovi.hpp"
#include "support/sinov_server.hpp"
#include "yangilanish/manifest.hpp"
#include "yangilanish/tekshir_ornat.hpp"
#include "yangilanish/yangilanish_sinovi.hpp"
#include "yangilanish/yangilovchi.hpp"
#include "yangilanish/yuklash.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <map>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test::Hodisa;
using test::read_bytes;
using test::write_bytes;

// Runs the check and install commands end to end: fixture tests put a signed manifest and archive
// on the loopback server, send commands through the dispatcher, and compare the reply, the
// progress messages, the program folder and the hand-over calls. The server, key pair, folders and
// hand-over double are fixture members, so a test can change one of them between two commands. A
// successful check leaves an update behind for a later install, so tests run yangilanish_tekshir
// before ornat() unless having no update is the point. Two plain tests exercise the leftover
// clean-up and the archive download directly.
constexpr const char* kManzil = "https://yangilanish.lumivar.uz/yangilanish/latest.json";
// manifest() appends this path to an https address and nashr() registers it on the loopback
// server, so both have to use the same constant for the download to find its archive.
constexpr const char* kArxivYoli = "/fayllar/lumivar-0.11.0-linux-x86_64.zip";
// The reply of an install that has no update to work on. Tests compare against it to tell that
// case from a download that was tried and failed.
constexpr const char* kAvval = "Avval yangilanishni tekshiring";

class TopshiruvDublyori : public yangilanish::Topshiruv {
public:
    std::vector<fs::path> boshlanganlar;
    int chiqishlar = 0;
    std::optional<std::string> xato_matni;

    // A set xato_matni fails the start before the path is recorded, so boshlanganlar holds only
    // the starts that succeeded.
    Natija<> yangisini_boshla(const fs::path& dastur) override {
        if (xato_matni) return xato(*xato_matni);
        boshlanganlar.push_back(dastur);
        return {};
    }
    // Counting instead of exiting keeps the test process alive and lets a test assert that the
    // exit was asked for once or not at all.
    void chiqish() override { ++chiqishlar; }
};

// The members are initialised in declaration order before the constructor body runs, so the body
// can already use the server's address, the key and both paths. The folders hang off d, which
// comes from the base class and therefore exists earlier still.
class YangilanishBuyruqlari : public test::BuyruqSinovi {
protected:
    sinov::SinovServer server;
    test::SinovKalit kalit;
    std::shared_ptr<TopshiruvDublyori> topshiruv = std::make_shared<TopshiruvDublyori>();
    fs::path dastur = d / "dastur";
    // Has to stay beneath the root assigned to app.papkalar->ildiz in the constructor, because
    // tests list this folder to see whether a download was left behind.
    fs::path app_data = d / "data" / "uz.lumivar.app";

    YangilanishBuyruqlari() {
        ::setenv(yangilanish::kXizmatSozlamasi, server.manzil().c_str(), 1);
        // The endpoint in the settings below remains an https address, as the updater demands. The
        // environment variable set just before is what sends the requests to the loopback server,
        // and tests redirect it again to simulate an outage.
        app.papkalar->ildiz = d / "data";
        // The updater trusts the fixture's own public key, so whatever kalit signs verifies and a
        // signature from a second SinovKalit does not. The current version 0.10.3 makes 0.11.0 an
        // update and a republished 0.10.3 none.
        app.ilova.yangilovchi = std::make_shared<YangilanishPlagini>(YangilanishPlagini{
            .sozlamalar = {{"endpoints", {kManzil}},
                           {"pubkey", kalit.pub_base64()},
                           {"windows", {{"installMode", "passive"}}}},
            .joriy = "0.10.3",
            .dastur_papkasi = dastur,
            .topshiruv = topshiruv,
            .platforma = "linux-x86_64",
        });
        // Creates the installed program that eski describes. The two must agree byte for byte,
        // since tests compare the whole folder with eski to prove that nothing was touched.
        fs::create_directories(dastur / "resources");
        write_bytes(dastur / "lumivar", "eski dastur");
        fs::permissions(dastur / "lumivar", fs::perms(0755));
        write_bytes(dastur / "resources" / "ovozlar.json", "eski ovozlar");
    }
    // The environment belongs to the whole process, so the variable is removed here to keep this
    // server's address from reaching later tests.
    ~YangilanishBuyruqlari() override { ::unsetenv(yangilanish::kXizmatSozlamasi); }

    // The archive's bytes, with `qoshimcha` bytes that do not compress to make it as large as needed.
    std::string arxiv(std::size_t qoshimcha = 0) {
        std::string katta(qoshimcha, '\0');
        // Random bytes keep the archive about as large as requested. Zeros would compress to
        // almost nothing, and the progress tests would then see no 256 KiB step.
        randombytes_buf(katta.data(), katta.size());
        std::vector<test::ZipYozuv> yozuvlar = {{"lumivar", "yangi dastur", 0100755},
                                                {"resources/ovozlar.json", "yangi ovozlar", 0100644}};
        // Without extra bytes the entry is left out, so installing the small archive yields
        // exactly the two files in yangi.
        if (qoshimcha > 0) yozuvlar.push_back({"resources/katta.bin", katta, 0100644});
        test::zip_yoz(d / "arxiv.zip", yozuvlar);
        return read_bytes(d / "arxiv.zip");
    }

    json manifest(const std::string& versiya, const std::string& imzo) {
        return {{"version", versiya},
                {"notes", "Tezroq eksport."},
                {"pub_date", "2026-12-01T01:30:00+05:00"},
                {"platforms",
                 {{"linux-x86_64",
                   {{"url", std::string("https://yangilanish.lumivar.uz") + kArxivYoli}, {"signature", imzo}}}}}};
    }

    // Publishes `versiya` with its archive, signed with the test key.
    void nashr(const std::string& versiya, const std::string& arxiv_baytlari) {
        // The signature is computed over the very bytes served below. A test that wants a mismatch
        // replaces one of the two routes afterwards, as a later registration of the same path
        // takes over from the earlier one.
        server.yol("/yangilanish/latest.json",
                   sinov::Javob{.tana = manifest(versiya, kalit.sig_base64(arxiv_baytlari)).dump()});
        server.yol(kArxivYoli, sinov::Javob{.tana = arxiv_baytlari});
    }

    // yangilanish_ornat's settlement and its progress messages.
    std::pair<Hodisa, std::vector<json>> ornat() {
        auto j = std::make_shared<test::JavobchiDublyori>();
        // The channel argument travels as an object holding the id 4. Each progress message must
        // carry that id back, which the loop below checks while it separates the messages from the
        // final reply.
        const Hodisa javob =
            test::bir_javob(app.ilova, test::chaqiruv("yangilanish_ornat", {{"kanal", {{"__kanal", 4}}}}, j));
        std::vector<json> xabarlar;
        for (const Hodisa& h : j->hodisalar())
            if (h.tur == Hodisa::kanal) {
                EXPECT_EQ(h.kanal_id, 4u);
                xabarlar.push_back(h.qiymat);
            }
        return {javob, xabarlar};
    }

    // Maps each regular file's path relative to the program folder to its contents. Comparing
    // whole maps also catches a stray or missing file, not just changed contents.
    std::map<std::string, std::string> dastur_fayllari() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dastur))
            if (e.is_regular_file()) out[fs::relative(e.path(), dastur).string()] = read_bytes(e.path());
        return out;
    }
    const std::map<std::string, std::string> eski = {{"lumivar", "eski dastur"},
                                                     {"resources/ovozlar.json", "eski ovozlar"}};
    const std::map<std::string, std::string> yangi = {{"lumivar", "yangi dastur"},
                                                      {"resources/ovozlar.json", "yangi ovozlar"}};
};

TEST_F(YangilanishBuyruqlari, AnInstallBeforeAnyCheckAsksForACheckFirst) {
    EXPECT_EQ(matn(ornat().first), kAvval);
    EXPECT_TRUE(server.sorovlar().empty());
    EXPECT_EQ(dastur_fayllari(), eski);
}

TEST_F(YangilanishBuyruqlari, ACheckAnswersTheUpdateAndACheckThatFindsNothingClearsIt) {
    nashr("0.11.0", arxiv());
    EXPECT_EQ(hal("yangilanish_tekshir", json::object()),
              (json{{"versiya", "0.11.0"}, {"joriy", "0.10.3"}, {"izoh", "Tezroq eksport."}, {"sana", "2026-12-01"}}));
    ASSERT_EQ(server.sorovlar().size(), 1u);
    EXPECT_EQ(server.sorovlar()[0].yol, "/yangilanish/latest.json");

    // The installed version is published again, so this check succeeds with null. Unlike a failed
    // check, it drops the update found before, and the install below has nothing left to work on.
    nashr("0.10.3", arxiv());
    EXPECT_EQ(hal("yangilanish_tekshir", json::object()), json(nullptr));
    EXPECT_EQ(matn(ornat().first), kAvval);
    // Both requests are the two checks; an install that had tried a download would have added a
    // third.
    EXPECT_EQ(server.sorovlar().size(), 2u) << "nothing was downloaded";
    EXPECT_EQ(dastur_fayllari(), eski);
}

// Goes through three kinds of failure, an HTTP error status, an unusable manifest and a server
// that cannot be reached, and then shows that the update from the first check still installs.
TEST_F(YangilanishBuyruqlari, AFailedCheckKeepsTheEarlierUpdateInstallable) {
    nashr("0.11.0", arxiv());
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());

    server.yol("/yangilanish/latest.json", sinov::Javob{.status = 503, .tana = "band"});
    EXPECT_EQ(rad("yangilanish_tekshir", json::object()), "Update check request failed with status: 503");
    server.yol("/yangilanish/latest.json", sinov::Javob{.tana = "{\"version\": \"0.12\"}"});
    EXPECT_EQ(rad("yangilanish_tekshir", json::object()),
              "The update manifest's version is not a semantic version: 0.12");
    {
        // The server lives only until the closing brace, while setenv keeps its own copy of the
        // address. The next check therefore goes to an address where nobody answers any more.
        sinov::SinovServer yopiq;
        ::setenv(yangilanish::kXizmatSozlamasi, yopiq.manzil().c_str(), 1);
    }
    EXPECT_EQ(rad("yangilanish_tekshir", json::object()), "Update check request failed");
    ::setenv(yangilanish::kXizmatSozlamasi, server.manzil().c_str(), 1);

    const auto [javob, xabarlar] = ornat();
    EXPECT_EQ(qiymat(javob), json(nullptr));
    EXPECT_EQ(dastur_fayllari(), yangi);
    // The hand-over receives the path of the program inside the program folder, and the exit
    // follows once, after the new version was started.
    EXPECT_EQ(topshiruv->boshlanganlar, std::vector<fs::path>{dastur / "lumivar"});
    EXPECT_EQ(topshiruv->chiqishlar, 1);
    EXPECT_TRUE(test::entries(app_data).empty()) << "the download is gone";
    EXPECT_EQ(server.sorovlar().back().yol, kArxivYoli);
}

// A check or a download that cannot reach the server ends in the updater's own words alone; what the
// HTTP client said goes to the program's log.
TEST_F(YangilanishBuyruqlari, AServerOutOfReachIsNamedInTheUpdatersWordsAndTheClientsGoToTheLog) {
    nashr("0.11.0", arxiv());
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());
    {
        // The redirect happens after the successful check, so the install still has an update and
        // fails at the download, not with kAvval.
        sinov::SinovServer yopiq;
        ::setenv(yangilanish::kXizmatSozlamasi, yopiq.manzil().c_str(), 1);
    }
    // Only the two failing commands run while stderr is captured, which is why the line count
    // below can be exact.
    testing::internal::CaptureStderr();
    EXPECT_EQ(rad("yangilanish_tekshir", json::object()), "Update check request failed");
    EXPECT_EQ(matn(ornat().first), "Download request failed");
    const std::string jurnal = testing::internal::GetCapturedStderr();
    ::setenv(yangilanish::kXizmatSozlamasi, server.manzil().c_str(), 1);
    std::vector<std::string> qatorlar;
    // Splits the log into lines and keeps a last line that has no newline. For "a\nb" the first
    // pass takes "a" and moves i to 2; the second finds no newline, so substr runs to the end and
    // i becomes 3, which stops the loop.
    for (std::size_t i = 0; i < jurnal.size();) {
        const auto oxiri = jurnal.find('\n', i);
        qatorlar.push_back(jurnal.substr(i, oxiri - i));
        i = oxiri == std::string::npos ? jurnal.size() : oxiri + 1;
    }
    // One line for the failed check and one for the failed download. ASSERT is used because the
    // loop below says little if the count is wrong.
    ASSERT_EQ(qatorlar.size(), 2u) << jurnal;
    for (const auto& q : qatorlar) {
        EXPECT_TRUE(q.starts_with("tarmoq: ")) << q;
        // Leaving out the first letter matches both "Connect" and "connect", so the test does not
        // depend on how the client capitalises its text.
        EXPECT_NE(q.find("onnect"), std::string::npos) << "the client's own description: " << q;
    }
    EXPECT_EQ(dastur_fayllari(), eski);
}

TEST_F(YangilanishBuyruqlari, ADownloadLeftByAKilledRunIsRemovedAtTheNextStart) {
    const std::string baytlar = arxiv();
    server.yol("/yangilanish/latest.json",
               sinov::Javob{.tana = manifest("0.11.0", kalit.sig_base64(baytlar)).dump()});
    // The download's temporary name is not known in advance. The archive route lists app_data
    // while it answers the request, when the file already exists, and the test reuses that name
    // below.
    std::set<std::string> yuklanayotgan;
    server.yol(kArxivYoli, [&](const sinov::Sorov&) {
        yuklanayotgan = test::entries(app_data);
        return sinov::Javob{.tana = baytlar};
    });
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());
    EXPECT_EQ(qiymat(ornat().first), json(nullptr));
    ASSERT_EQ(yuklanayotgan.size(), 1u);

    // The same file, left behind by a run killed two hours ago, and one still being written.
    const fs::path qolgan = app_data / *yuklanayotgan.begin();
    write_bytes(qolgan, "half an update");
    // utimensat takes the access time first and the modification time second. Both are set 7200
    // seconds back, so the file looks two hours old.
    const timespec eski[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, qolgan.c_str(), eski, 0), 0);
    const fs::path yangi_yuklama = app_data / ("x" + *yuklanayotgan.begin());
    write_bytes(yangi_yuklama, "being written");
    remove_stale_temporaries(app_data);  // what the start does
    // The aged file is gone and the one just written remains.
    EXPECT_EQ(test::entries(app_data), (std::set<std::string>{yangi_yuklama.filename().string()}));
}

TEST(EskiYuklamalar, OnlyOldRegularFilesOfTheEarlierDownloadNameAreRemoved) {
    test::TempDir d;
    const fs::path app_data = d / "uz.lumivar.app", tashqi = d / "tashqi.bin";
    // "papka1" and "havola" are six letters or digits long, so the names of this folder and of the
    // link below fit the download pattern. They survive because of what they are, not because of
    // their names.
    fs::create_directories(app_data / "yangilanish-papka1.qism");
    write_bytes(app_data / "yangilanish-papka1.qism" / "ichi", "x");
    write_bytes(tashqi, "not ours");
    fs::create_symlink(tashqi, app_data / "yangilanish-havola.qism");
    const std::vector<std::string> olinadi{"yangilanish-a1B2c3.qism", "yangilanish-ZZZZZZ.qism", "yangilanish-000000.qism"};
    // Each name misses the pattern of six letters or digits between "yangilanish-" and ".qism" in
    // some way: five or seven characters, a symbol among them, a changed prefix, or another
    // ending. They are aged like the rest, so the name alone keeps them.
    const std::vector<std::string> qoladi{
        "yangilanish-abc12.qism",   "yangilanish-abc1234.qism", "yangilanish-ab_12c.qism", "yangilanish-ab.12c.qism",
        "yangilanish-abc123.qism.x", "Yangilanish-abc123.qism", "xyangilanish-abc123.qism", "yangilanish-abc123.zip",
        "yangilanish-abc123",        "yangilanish.0123456789ab.qism.bak", "kanallar.json"};
    for (const auto& nom : olinadi) write_bytes(app_data / nom, "half an update");
    for (const auto& nom : qoladi) write_bytes(app_data / nom, "x");
    // Everything two hours old, the link and what it names included.
    const timespec eski[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    // AT_SYMLINK_NOFOLLOW ages the link itself. Without it the call would change the target's
    // times, the link would stay new, and its survival would prove nothing about links.
    for (const auto& nom : test::entries(app_data))
        ASSERT_EQ(::utimensat(AT_FDCWD, (app_data / nom).c_str(), eski, AT_SYMLINK_NOFOLLOW), 0) << nom;
    ASSERT_EQ(::utimensat(AT_FDCWD, tashqi.c_str(), eski, 0), 0);
    // One still being written by an earlier version that runs meanwhile.
    write_bytes(app_data / "yangilanish-Ab12Cd.qism", "being written");

    std::set<std::string> kutilgan(qoladi.begin(), qoladi.end());
    // These three fit the name pattern but stay for other reasons: the first is a folder, the
    // second a link, and the third was written after the ageing loop and is younger than the
    // one-hour limit.
    kutilgan.insert({"yangilanish-papka1.qism", "yangilanish-havola.qism", "yangilanish-Ab12Cd.qism"});
    remove_stale_temporaries(app_data, {}, std::chrono::hours(1), yangilanish::eski_yuklama_nomimi);  // what the start does
    EXPECT_EQ(test::entries(app_data), kutilgan);
    // Removing through the link would have cost a file outside app_data, so the target is checked
    // as well as the link.
    EXPECT_EQ(read_bytes(tashqi), "not ours");
    EXPECT_TRUE(fs::is_symlink(app_data / "yangilanish-havola.qism"));
    EXPECT_EQ(read_bytes(app_data / "yangilanish-papka1.qism" / "ichi"), "x");
}

// Each message after the first 256 KiB step comes with the piece that crossed it (curl hands over at most
// 16 KiB at a time); with a known length the last one reports the whole download.
void qadamlarni_tekshir(const std::vector<json>& xabarlar, std::uint64_t hajm, const json& jami) {
    constexpr std::uint64_t qadam = yangilanish::kHisobotQadami, bolak = 16 * 1024;
    std::uint64_t oldingi = 0;
    for (std::size_t i = 0; i < xabarlar.size(); ++i) {
        SCOPED_TRACE(xabarlar[i].dump());
        ASSERT_EQ(xabarlar[i].size(), 2u);
        EXPECT_EQ(xabarlar[i].at("jami"), jami);
        const auto yuklandi = xabarlar[i].at("yuklandi").get<std::uint64_t>();
        // Only a download of known length may end with a short step. With 1,100,000 bytes, four
        // steps of 262,144 make 1,048,576, so the closing message comes after a remainder smaller
        // than a step.
        const bool oxirgisi = !jami.is_null() && i + 1 == xabarlar.size();
        if (oxirgisi) {
            EXPECT_EQ(yuklandi, hajm);
        } else {
            EXPECT_GE(yuklandi - oldingi, qadam);
            // The values are unsigned, so a count that went backwards would wrap to a huge
            // difference and fail here too.
            EXPECT_LT(yuklandi - oldingi, qadam + bolak);
        }
        oldingi = yuklandi;
    }
    // With a known length the last message equals hajm and the difference is 0. Without one this
    // bounds the unreported tail, so a step missing at the end is noticed.
    EXPECT_LT(hajm - oldingi, qadam + bolak) << "a step went unreported";
}

TEST_F(YangilanishBuyruqlari, ProgressComesEvery256KiBAndAtTheAnnouncedLength) {
    const std::string baytlar = arxiv(1'100'000);
    nashr("0.11.0", baytlar);
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());

    const auto [javob, xabarlar] = ornat();
    EXPECT_EQ(qiymat(javob), json(nullptr));
    // Four whole steps and the closing message at the full length make at least five.
    ASSERT_GE(xabarlar.size(), 5u);
    qadamlarni_tekshir(xabarlar, baytlar.size(), baytlar.size());
    EXPECT_EQ(xabarlar.back(), (json{{"yuklandi", baytlar.size()}, {"jami", baytlar.size()}}));
    EXPECT_EQ(read_bytes(dastur / "resources" / "katta.bin").size(), 1'100'000u);
}

TEST_F(YangilanishBuyruqlari, WithoutAnAnnouncedLengthProgressHasNoTotal) {
    const std::string baytlar = arxiv(1'100'000);
    nashr("0.11.0", baytlar);
    // Has to follow nashr(), which registers the same path with an announced length; this route
    // replaces that one.
    server.yol(kArxivYoli, sinov::Javob{.tana = baytlar, .uzunliksiz = true});
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());

    const auto [javob, xabarlar] = ornat();
    EXPECT_EQ(qiymat(javob), json(nullptr));
    EXPECT_EQ(xabarlar.size(), 4u);  // 1.1 MB: four whole steps
    qadamlarni_tekshir(xabarlar, baytlar.size(), nullptr);
    EXPECT_EQ(dastur_fayllari().at("lumivar"), "yangi dastur");
}

TEST_F(YangilanishBuyruqlari, AnArchiveThatDoesNotVerifyTouchesNothingAndTheInstallCanBeRepeated) {
    const std::string baytlar = arxiv();
    nashr("0.11.0", baytlar);
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());

    std::string buzilgan = baytlar;
    // Flipping one bit keeps the length, so the download completes and reports its full size, and
    // only the signature can tell the difference.
    buzilgan[buzilgan.size() / 2] ^= 1;
    server.yol(kArxivYoli, sinov::Javob{.tana = buzilgan});
    const auto [javob, xabarlar] = ornat();
    EXPECT_EQ(matn(javob), "The update's signature does not match the downloaded file");
    // The archive is smaller than one 256 KiB step, so the message at the announced length is the
    // only one.
    EXPECT_EQ(xabarlar, (std::vector<json>{{{"yuklandi", baytlar.size()}, {"jami", baytlar.size()}}}));

    server.yol(kArxivYoli, sinov::Javob{.status = 404, .tana = "topilmadi"});
    EXPECT_EQ(matn(ornat().first), "Download request failed with status: 404");

    EXPECT_EQ(dastur_fayllari(), eski);
    EXPECT_TRUE(topshiruv->boshlanganlar.empty());
    EXPECT_EQ(topshiruv->chiqishlar, 0);
    EXPECT_TRUE(test::entries(app_data).empty()) << "the download is gone";

    server.yol(kArxivYoli, sinov::Javob{.tana = baytlar});  // the kept update is still there
    EXPECT_EQ(qiymat(ornat().first), json(nullptr));
    EXPECT_EQ(dastur_fayllari(), yangi);
    EXPECT_EQ(topshiruv->chiqishlar, 1);
}

TEST_F(YangilanishBuyruqlari, AnUpdateSignedWithAnotherKeyOrWithAMalformedSignatureIsRefused) {
    const std::string baytlar = arxiv();
    test::SinovKalit begona;
    server.yol("/yangilanish/latest.json", sinov::Javob{.tana = manifest("0.11.0", begona.sig_base64(baytlar)).dump()});
    server.yol(kArxivYoli, sinov::Javob{.tana = baytlar});
    // The check accepts the manifest because the signature is not judged until the install.
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());

    EXPECT_EQ(matn(ornat().first), "The update was signed with a different key");

    server.yol("/yangilanish/latest.json", sinov::Javob{.tana = manifest("0.11.0", "c2ln").dump()});
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());
    EXPECT_EQ(matn(ornat().first), "The update signature is not a minisign signature");
    // The second manifest is the last request seen, so the malformed signature was refused before
    // the archive was asked for. The foreign key above needed the bytes served, but this case does
    // not.
    EXPECT_EQ(server.sorovlar().back().yol, "/yangilanish/latest.json") << "nothing was downloaded";

    EXPECT_EQ(dastur_fayllari(), eski);
    EXPECT_EQ(topshiruv->chiqishlar, 0);
    EXPECT_TRUE(test::entries(app_data).empty());
}

TEST_F(YangilanishBuyruqlari, ANewVersionThatCannotStartIsReportedAndTheProgramKeepsRunning) {
    nashr("0.11.0", arxiv());
    ASSERT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());
    // Set after the check, so only the hand-over fails. Its text has to reach the caller
    // unchanged, and the running program must not be told to exit.
    topshiruv->xato_matni = "The new version cannot be started: ruxsat yo'q";

    EXPECT_EQ(matn(ornat().first), "The new version cannot be started: ruxsat yo'q");
    EXPECT_EQ(topshiruv->chiqishlar, 0);
}

TEST_F(YangilanishBuyruqlari, SettingsWithoutAnHttpsEndpointOrAKeyBuildNoUpdater) {
    struct Holat {
        json sozlamalar;
        std::string xato;
    };
    const std::string k = kalit.pub_base64();
    for (const Holat& h : std::vector<Holat>{
             {{{"endpoints", {"http://yangilanish.lumivar.uz/yangilanish/latest.json"}}, {"pubkey", k}},
              "The updater has no https endpoint"},
             {{{"endpoints", json::array()}, {"pubkey", k}}, "The updater has no https endpoint"},
             {{{"pubkey", k}}, "The updater has no https endpoint"},
             {{{"endpoints", {kManzil}}}, "The updater has no public key"},
             {{{"endpoints", {kManzil}}, {"pubkey", "a2FsaXQ="}}, "The update public key is not a minisign public key"},
         }) {
        // The settings are replaced in the running fixture without rebuilding it, so the command
        // has to read them afresh on each call. No case may get as far as a request, as the empty
        // request list below confirms.
        app.ilova.yangilovchi->sozlamalar = h.sozlamalar;
        EXPECT_EQ(rad("yangilanish_tekshir", json::object()), h.xato) << h.sozlamalar.dump();
    }
    EXPECT_TRUE(server.sorovlar().empty());

    // The program's own settings build one.
    const YangilanishPlagini plagin{.sozlamalar = build_generated_context({}).plaginlar.at("updater"),
                                    .joriy = kVersiya,
                                    .dastur_papkasi = dastur,
                                    .topshiruv = topshiruv};
    // Only builds the updater and sends nothing. The generated settings thus have to pass the same
    // endpoint and key conditions that the cases above break.
    const auto y = yangilanish::Yangilovchi::qur(plagin, yangilanish::kTekshiruvSoniya);
    EXPECT_TRUE(y) << y.error();
}

TEST_F(YangilanishBuyruqlari, AManifestLongerThanTheBoundFailsTheCheckWithoutBeingKept) {
    json katta = manifest("0.11.0", kalit.sig_base64(arxiv()));
    // The notes alone fill the bound of 262,144 bytes, so the remaining fields push the manifest
    // past it. With no length announced, the excess shows only as the bytes arrive.
    katta["notes"] = std::string(yangilanish::kManifestChegarasi, 'n');
    server.yol("/yangilanish/latest.json", sinov::Javob{.tana = katta.dump(), .uzunliksiz = true});
    EXPECT_EQ(rad("yangilanish_tekshir", json::object()),
              "Update check request failed: the manifest is larger than 262144 bytes");
    EXPECT_EQ(matn(ornat().first), kAvval);

    // Leaves 1000 bytes for the other fields and the JSON syntax, so the whole manifest has to fit
    // in that margin.
    katta["notes"] = std::string(yangilanish::kManifestChegarasi - 1000, 'n');  // within the bound
    server.yol("/yangilanish/latest.json", sinov::Javob{.tana = katta.dump()});
    EXPECT_TRUE(hal("yangilanish_tekshir", json::object()).is_object());
}

TEST(ArxivYuklash, AnArchiveLargerThanTheBoundIsRefusedAndLeavesNoFile) {
    sinov::SinovServer server;
    test::TempDir d;
    // 196,608 bytes, three times the bound of 65,536 passed below. The two cases differ only in
    // whether the server states that length beforehand.
    const std::string baytlar(3 * 65536, 'z');
    struct Hol {
        const char* nom;
        sinov::Javob javob;
    } hollar[] = {
        {"announced", sinov::Javob{.tana = baytlar}},
        {"unannounced", sinov::Javob{.tana = baytlar, .uzunliksiz = true}},
    };
    for (const auto& h : hollar) {
        server.yol("/arxiv.zip", h.javob);
        std::vector<std::uint64_t> hisobotlar;
        const auto r = yangilanish::arxivni_yukla(
            server.manzil("/arxiv.zip"), d / "arxiv.qism", 10,
            [&](std::uint64_t n, std::optional<std::uint64_t>) { hisobotlar.push_back(n); }, 65536);
        EXPECT_EQ(r, xato("Download request failed: the update archive is larger than 65536 bytes")) << h.nom;
        // A refused download must not leave a partial file at the target path, whichever way the
        // excess was noticed.
        EXPECT_FALSE(fs::exists(d / "arxiv.qism")) << h.nom;
    }
    // Exactly 65,536 bytes are accepted, so the bound is inclusive.
    server.yol("/arxiv.zip", sinov::Javob{.tana = baytlar.substr(0, 65536)});
    EXPECT_TRUE(yangilanish::arxivni_yukla(server.manzil("/arxiv.zip"), d / "arxiv.qism", 10,
                                           [](std::uint64_t, std::optional<std::uint64_t>) {}, 65536));
    EXPECT_EQ(read_bytes(d / "arxiv.qism"), baytlar.substr(0, 65536));
}

}  // namespace
}  // namespace lumivar
