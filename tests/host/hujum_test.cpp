// The running program attacked over loopback from this machine: the built binary, headless, in a
// child process with a low open-file limit, and a bounded number of hostile connections from here.
#include "host/dastur.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/temp_dir.hpp"
#include "support/katta_hujjat.hpp"
#include "support/toliq_hujjatlar.hpp"
#include "support/yuk_ostida.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sinov::http::verb;
using json = nlohmann::json;
using namespace std::chrono_literals;
using sinov::Dastur;
using sinov::ulan;
using sinov::uzoq_post;

std::string ichma_ich(std::size_t n, const std::string& ochuvchi, const std::string& yopuvchi) {
    std::string s;
    s.reserve(n * (ochuvchi.size() + yopuvchi.size()) + 1);
    for (std::size_t i = 0; i < n; ++i) s += ochuvchi;
    s += "1";
    for (std::size_t i = 0; i < n; ++i) s += yopuvchi;
    return s;
}

// A command's answer, while versiya is asked 20 ms into it and must not wait for it.
sinov::Javob versiya_kutmasdan(Dastur& dastur, const std::string& buyruq, const std::string& args) {
    sinov::Javob javob;
    lumivar::test::Davom ish{};
    std::thread oquvchi([&] { ish = lumivar::test::davomi([&] { javob = dastur.post(buyruq, args); }); });
    std::this_thread::sleep_for(20ms);
    const auto kutish = lumivar::test::davomi([&] { EXPECT_TRUE(dastur.javob_beradimi()); });
    oquvchi.join();
    EXPECT_TRUE(lumivar::test::ishni_kutmadi(kutish, ish))
        << "versiya waited for the read: " << kutish / 1ms << " ms of its " << ish / 1ms << " ms";
    return javob;
}

// Runs `ish` while versiya is asked again and again until it ends, and checks that no answer waited
// for it; how long `ish` took.
template <class F>
lumivar::test::Davom versiya_davomida(const Dastur& dastur, F&& ish) {
    std::atomic<bool> tugadi{false};
    lumivar::test::Davom davom{};
    std::thread ishchi([&] {
        davom = lumivar::test::davomi([&] {
            try {
                ish();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
        tugadi = true;
    });
    std::chrono::steady_clock::duration eng{};
    int javobsiz = 0;
    while (!tugadi) {
        const auto boshi = std::chrono::steady_clock::now();
        if (!dastur.javob_beradimi()) ++javobsiz;
        eng = std::max(eng, std::chrono::steady_clock::now() - boshi);
        std::this_thread::sleep_for(50ms);
    }
    ishchi.join();
    EXPECT_EQ(javobsiz, 0) << "versiya was not answered";
    EXPECT_TRUE(lumivar::test::ishni_kutmadi(eng, davom))
        << "versiya waited " << eng / 1ms << " ms while the work took " << davom / 1ms << " ms";
    return davom;
}

long vmhwm_kib(const Dastur& dastur) { return std::stol(dastur.proc_qatori("status", "VmHWM:").substr(6)); }

TEST(Hujum, TheSoftOpenFileLimitIsRaisedToTheHardOneAtStart) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 256, 4096);
    std::istringstream q(dastur.proc_qatori("limits", "Max open files").substr(14));
    std::string yumshoq, qattiq;
    q >> yumshoq >> qattiq;
    EXPECT_EQ(yumshoq, "4096");
    EXPECT_EQ(qattiq, "4096");
}

TEST(Hujum, AVoiceFolderLockedByAnotherProcessRefusesTheTakesAndKeepsTheWorkersFree) {
    lumivar::test::TempDir d;
    auto dastur = std::make_unique<Dastur>(d.path(), 4096, 4096);
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka / "ovoz" / "quiz");
    std::ofstream(papka / "loyiha.json") << R"({"versiya": 13})";
    std::ofstream(d / "olma.wav") << "RIFF....WAVE";
    // This test's process is the other copy: it holds the folder's lock and never lets go.
    const int qulf = ::open((papka / "ovoz" / "quiz").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(qulf, 0);
    ASSERT_EQ(::flock(qulf, LOCK_EX), 0);

    // Calls that never throw: no answer (the client gave up, or the program was ended) is none.
    auto post = [port = dastur->port, yol = dastur->token_yoli](const std::string& buyruq, const std::string& tana) {
        try {
            return std::optional(sinov::sor(port, {verb::post, yol + "ipc/" + buyruq, {{"Content-Type", "application/json"}}, tana}));
        } catch (const std::exception&) {
            return std::optional<sinov::Javob>();
        }
    };
    std::mutex mu;
    std::condition_variable cv;
    int tugadi = 0;

    // Eight takes, as many as the workers of an eight-core machine.
    std::vector<std::optional<sinov::Javob>> javoblar(8);
    std::vector<std::thread> iplar;
    const std::string take = json{{"papka", papka.string()}, {"manba", (d / "olma.wav").string()}, {"nom", "Q01.wav"}}.dump();
    for (auto& javob : javoblar)
        iplar.emplace_back([&] {
            auto j = post("quiz_ovoz_qoy", take);
            std::lock_guard lock(mu);
            javob = std::move(j);
            ++tugadi;
            cv.notify_all();
        });
    std::this_thread::sleep_for(300ms);
    std::optional<sinov::Javob> loyiha;
    bool loyiha_keldi = false;
    iplar.emplace_back([&] {
        auto j = post("loyiha_oqi", json{{"papka", papka.string()}}.dump());
        std::lock_guard lock(mu);
        loyiha = std::move(j);
        loyiha_keldi = true;
        cv.notify_all();
    });
    {
        std::unique_lock lock(mu);
        EXPECT_TRUE(cv.wait_for(lock, 2s, [&] { return loyiha_keldi; })) << "loyiha_oqi waited for a worker";
        EXPECT_TRUE(cv.wait_for(lock, 15s, [&] { return tugadi == 8 && loyiha_keldi; }))
            << "a take waited for the lock without end";
    }
    dastur.reset();  // ends any call still waiting
    for (auto& t : iplar) t.join();
    ::close(qulf);

    ASSERT_TRUE(loyiha);
    EXPECT_EQ(loyiha->holat, 200u);
    for (const auto& javob : javoblar) {
        ASSERT_TRUE(javob);
        EXPECT_EQ(javob->holat, 400u);
        EXPECT_EQ(json::parse(javob->tana),
                  "Faylni saqlab bo'lmadi: papkaga boshqa dastur yozmoqda, birozdan so'ng qayta urinib ko'ring");
    }
    EXPECT_FALSE(fs::exists(papka / "ovoz" / "quiz" / "Q01.wav"));
}

TEST(Hujum, AFloodOfHalfOpenConnectionsNeitherBlocksARealRequestNorSpinsTheProcessor) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 256, 256);  // as if the hard limit were that low
    sinov::net::io_context ioc;
    std::vector<sinov::tcp::socket> hujumchilar;
    const double cpu_oldin = dastur.cpu();
    for (int i = 0; i < 600; ++i) hujumchilar.push_back(ulan(ioc, dastur.port));
    std::this_thread::sleep_for(1500ms);

    // The client gives up after 5 s; without the bound it waited for the flood's own time-outs.
    EXPECT_TRUE(dastur.javob_beradimi()) << "a real request was not answered during the flood";
    EXPECT_LT(dastur.cpu() - cpu_oldin, 1.0) << "the accept loop spins";
    hujumchilar.clear();
    EXPECT_TRUE(dastur.javob_beradimi());
    EXPECT_TRUE(dastur.tirikmi());
}

// 300 calls announce 200 MiB bodies and send none of them: the first is read, the rest wait for room
// in the body budget. They give way to a page load, a socket and a call on new connections, which
// answer at once; a call that gave way is told so.
TEST(Hujum, WaitingBodiesLeaveRoomForAPageLoadASocketAndACall) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const std::string bosh = "POST " + dastur.token_yoli + "ipc/eksport_yoz HTTP/1.1\r\nHost: 127.0.0.1:" +
                             std::to_string(dastur.port) +
                             "\r\nContent-Type: application/octet-stream\r\nPozitsiya: 0\r\n"
                             "Content-Length: 209715200\r\n\r\n";
    sinov::net::io_context ioc;
    std::vector<sinov::tcp::socket> kutuvchilar;
    for (int i = 0; i < 300; ++i) {
        kutuvchilar.push_back(ulan(ioc, dastur.port));
        boost::system::error_code ec;
        sinov::net::write(kutuvchilar.back(), sinov::net::buffer(bosh), ec);
    }
    std::this_thread::sleep_for(1s);

    // A call that waited for room in the budget would never be answered: the client gives up on it.
    try {
        const sinov::Javob sahifa = sinov::ol(dastur.port, dastur.token_yoli);
        EXPECT_EQ(sahifa.holat, 200u);
        EXPECT_NE(sahifa.tana.find("<html"), std::string::npos);
        EXPECT_EQ(dastur.post("versiya", "{}").holat, 200u);
        sinov::Soket soket(dastur.port, dastur.token_yoli);
        EXPECT_TRUE(soket.chaqir(1, "versiya").contains("javob"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a new connection was refused: " << e.what();
    }

    // The calls that gave way have their answer waiting; the rest still wait.
    int javob_oldi = 0;
    for (auto& s : kutuvchilar) {
        char b[4096];
        const ssize_t n = ::recv(s.native_handle(), b, sizeof b, MSG_DONTWAIT);
        if (n <= 0) continue;
        const std::string javob(b, std::size_t(n));
        EXPECT_TRUE(javob.starts_with("HTTP/1.1 400 ")) << javob;
        EXPECT_NE(javob.find("\"Katta so'rovlar navbati to'lgan: birozdan so'ng qayta urinib ko'ring.\""),
                  std::string::npos)
            << javob;
        ++javob_oldi;
    }
    EXPECT_GT(javob_oldi, 0);
    EXPECT_TRUE(dastur.tirikmi());
}

TEST(Hujum, AGibibyteUnderADocumentsNameIsRefusedAndVersiyaAnswersMeanwhile) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const fs::path papka = d / "loyiha";
    const std::vector<lumivar::test::KattaHujjatHoli> hollar{
        {papka / "loyiha.json", "loyiha_oqi", {{"papka", papka.string()}}, "loyiha.json fayli buzilgan: fayl 32 MB dan katta"},
        {d / "data" / "uz.lumivar.app" / "kanallar.json", "kanallar_oqi", json::object(),
         "kanallar.json fayli buzilgan: fayl 5 MB dan katta"},
    };
    const long oldin = dastur.rss_kib();
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.buyruq);
        lumivar::test::sparse_file(h.fayl, lumivar::test::kGiB);

        const sinov::Javob javob = versiya_kutmasdan(dastur, h.buyruq, h.args.dump());
        EXPECT_EQ(javob.holat, 400u);
        EXPECT_EQ(json::parse(javob.tana), h.xato);
    }
    EXPECT_LT(dastur.rss_kib() - oldin, 256 * 1024) << "a document was read whole";
}

TEST(Hujum, ADocumentOfManySmallValuesWithinItsSizeIsRefusedAndVersiyaAnswersMeanwhile) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const fs::path papka = d / "loyiha";
    // 8 MiB of small nested arrays, a quarter of the limit: some 4 million values.
    const std::string bolak = "[[[[[[[[[[0]]]]]]]]]],";
    std::string matn = "[";
    while (matn.size() + bolak.size() + 2 < (std::size_t{8} << 20)) matn += bolak;
    matn += "0]";
    const std::vector<std::pair<fs::path, std::string>> hollar{
        {papka / "loyiha.json", "loyiha_oqi"},
        {papka / "ssenariy" / "ish.json", "ssenariy_oqi"},
        {papka / "ovoz" / "sozlar.json", "sozlar_oqi"},
    };
    for (const auto& [fayl, buyruq] : hollar) {
        SCOPED_TRACE(buyruq);
        fs::create_directories(fayl.parent_path());
        std::ofstream(fayl, std::ios::binary) << matn;

        const sinov::Javob javob = versiya_kutmasdan(dastur, buyruq, json{{"papka", papka.string()}}.dump());
        EXPECT_EQ(javob.holat, 400u);
        const std::string xato = json::parse(javob.tana).get<std::string>();
        EXPECT_TRUE(xato.starts_with(fayl.filename().string() + " fayli buzilgan: parse error at line 1, column "))
            << xato;
        EXPECT_TRUE(xato.ends_with(": more than 2097152 values")) << xato;
    }
    EXPECT_TRUE(dastur.tirikmi());
}

TEST(Hujum, ALargeBodyIsNeverReadBeforeTheHeadPassedItsChecks) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const long rss_oldin = dastur.rss_kib();
    const std::string begona_token(64, 'a');
    struct Hol {
        std::string nom, manzil, host;
    } hollar[] = {
        {"a foreign Host", dastur.token_yoli + "ipc/versiya", "begona.example:80"},
        {"a wrong token", "/" + begona_token + "/ipc/versiya", "127.0.0.1:" + std::to_string(dastur.port)},
        {"an unknown command", dastur.token_yoli + "ipc/yoq_buyruq", "127.0.0.1:" + std::to_string(dastur.port)},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        sinov::net::io_context ioc;
        auto s = ulan(ioc, dastur.port);
        sinov::vaqt_chegarasi(s);
        // 500 MiB announced, and asked to be told to go on: the refusal must come first.
        const std::string bosh = "POST " + h.manzil + " HTTP/1.1\r\nHost: " + h.host +
                                 "\r\nContent-Type: application/json\r\nContent-Length: 524288000\r\n"
                                 "Expect: 100-continue\r\n\r\n";
        sinov::net::write(s, sinov::net::buffer(bosh));
        sinov::beast::flat_buffer buf;
        sinov::http::response<sinov::http::string_body> javob;
        sinov::http::read(s, buf, javob);
        EXPECT_NE(javob.result_int(), 100u);
        EXPECT_GE(javob.result_int(), 400u);
        // Whatever is sent now is not kept: 64 MiB at most, until the program closes the connection.
        const std::string bolak(1 << 20, '[');
        boost::system::error_code ec;
        for (int i = 0; i < 64 && !ec; ++i) sinov::net::write(s, sinov::net::buffer(bolak), ec);
    }
    EXPECT_LT(dastur.rss_kib() - rss_oldin, 32 * 1024) << "a refused body was read into memory";
    EXPECT_TRUE(dastur.javob_beradimi());
}

TEST(Hujum, AFullArchiveIsSavedAndReadBackWholeWhileVersiyaAnswersThroughout) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const auto arxiv = lumivar::test::toliq_arxiv();
    // The answer is the archive in this same compact form; the Markdown needs only its line ends escaped.
    const std::string malumot = arxiv.malumot.dump();
    std::string md_matni;
    for (char c : arxiv.md) {
        if (c == '\n') md_matni += "\\n";
        else md_matni += c;
    }
    const std::string tana = R"({"malumot":)" + malumot + R"(,"md":")" + md_matni + R"("})";
    const fs::path papka = d / "data" / "uz.lumivar.app";

    sinov::Javob yozildi;
    versiya_davomida(dastur, [&] { yozildi = uzoq_post(dastur, "arxiv_yoz", tana); });
    ASSERT_EQ(yozildi.holat, 200u) << yozildi.tana;
    EXPECT_EQ(json::parse(yozildi.tana), (papka / "video-arxiv.md").string());
    EXPECT_GT(fs::file_size(papka / "video-arxiv.json"), std::uintmax_t{64} << 20) << "an archive near its 80 MiB";
    std::ifstream md(papka / "video-arxiv.md", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(md), {}) == arxiv.md);

    sinov::Javob oqildi;
    versiya_davomida(dastur, [&] { oqildi = uzoq_post(dastur, "arxiv_oqi", "{}"); });
    ASSERT_EQ(oqildi.holat, 200u) << oqildi.tana.substr(0, 200);
    EXPECT_TRUE(oqildi.tana == malumot);
}

TEST(Hujum, AProjectOf12000ClipsIsSavedAndReadBackWhole) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const fs::path papka = d / "Katta loyiha";
    const json loyiha = lumivar::test::katta_loyiha();
    ASSERT_EQ(loyiha["kliplar"].size(), 12000u);

    const auto yaratildi = uzoq_post(dastur, "loyiha_yarat", json{{"papka", papka}, {"malumot", {{"versiya", 13}, {"nom", "Katta loyiha"}}}}.dump());
    ASSERT_EQ(yaratildi.holat, 200u) << yaratildi.tana;
    const auto saqlandi = uzoq_post(dastur, "loyiha_saqla", json{{"papka", papka}, {"malumot", loyiha}}.dump());
    EXPECT_EQ(saqlandi.holat, 200u) << saqlandi.tana;
    const auto oqildi = uzoq_post(dastur, "loyiha_oqi", json{{"papka", papka}}.dump());
    ASSERT_EQ(oqildi.holat, 200u) << oqildi.tana.substr(0, 200);
    EXPECT_TRUE(oqildi.tana == loyiha.dump());
}

TEST(Hujum, A32MiBBodyOfTinyValuesIsRefusedOnBothRoutesInBoundedMemoryWhileVersiyaAnswers) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const fs::path papka = d / "loyiha";
    const json saqlangan = {{"versiya", 13}, {"nom", "loyiha"}};
    ASSERT_EQ(dastur.post("loyiha_yarat", json{{"papka", papka}, {"malumot", saqlangan}}.dump()).holat, 200u);
    // 32 MiB of one-element arrays: some 16 million values.
    std::string malumot = "[";
    while (malumot.size() < (std::size_t{32} << 20) - 8) malumot += "[0],";
    malumot += "0]";
    const std::string args = json{{"papka", papka}}.dump().insert(1, R"("malumot": )" + malumot + ",");
    const std::string xato = "So'rov juda katta: 2101248 dan ortiq qiymat.";

    sinov::Javob post;
    versiya_davomida(dastur, [&] { post = uzoq_post(dastur, "loyiha_saqla", args); });
    EXPECT_EQ(post.holat, 400u);
    EXPECT_EQ(post.tana, json(xato).dump());

    json soketdan;
    versiya_davomida(dastur, [&] {
        sinov::Soket s(dastur.port, dastur.token_yoli);
        s.matn(R"({"id": 7, "buyruq": "loyiha_saqla", "args": )" + args + "}");
        soketdan = s.oqi_json();
        EXPECT_EQ(s.chaqir(8, "versiya")["id"], 8) << "the socket goes on";
    });
    EXPECT_EQ(soketdan, (json{{"id", 7}, {"xato", xato}}));

    EXPECT_LT(vmhwm_kib(dastur), 1024 * 1024) << "peak memory";
    const auto oqildi = dastur.post("loyiha_oqi", json{{"papka", papka}}.dump());
    EXPECT_EQ(json::parse(oqildi.tana), saqlangan);
}

TEST(Hujum, AKeyedJsonBodyLargerThanTheLargestDocumentIsRefusedUnread) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const long rss_oldin = dastur.rss_kib();
    // Declared, and asked to be told to go on: JSON is refused by its length, an upload is not.
    for (const auto& [tur, kutilgan] : {std::pair{"application/json", 413u}, std::pair{"application/octet-stream", 100u}}) {
        SCOPED_TRACE(tur);
        sinov::net::io_context ioc;
        auto s = ulan(ioc, dastur.port);
        sinov::vaqt_chegarasi(s);
        const std::string bosh = "POST " + dastur.token_yoli + "ipc/sahna_rasm_saqla HTTP/1.1\r\nHost: 127.0.0.1:" +
                                 std::to_string(dastur.port) + "\r\nContent-Type: " + tur +
                                 "\r\nContent-Length: 169869312\r\nExpect: 100-continue\r\n\r\n";  // 162 MiB
        sinov::net::write(s, sinov::net::buffer(bosh));
        sinov::beast::flat_buffer buf;
        sinov::http::response<sinov::http::string_body> javob;
        sinov::http::read(s, buf, javob);
        EXPECT_EQ(javob.result_int(), kutilgan);
    }
    EXPECT_LT(dastur.rss_kib() - rss_oldin, 32 * 1024) << "a refused body was read into memory";

    // A frame cannot be left unread: it is refused by its id, unparsed, and the socket goes on.
    sinov::Soket s(dastur.port, dastur.token_yoli);
    std::string kadr = R"({"id": 9, "buyruq": "loyiha_saqla", "args": {"papka": "/yoq", "malumot": ")";
    kadr.append(std::size_t{162} << 20, 'a').append(R"("}})");
    s.matn(kadr);
    EXPECT_EQ(s.oqi_json(), (json{{"id", 9}, {"xato", "So'rov juda katta: 161 MB dan ortiq."}}));
    EXPECT_EQ(s.chaqir(10, "versiya")["id"], 10);
}

// A path of megabytes was normalised into its folder's queue key on the main executor, and walked up
// one name at a time for its free space: it is refused by its length before either.
TEST(Hujum, PathsOfMegabytesAreRefusedAtOnceWhileVersiyaAnswers) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const std::string uzun_sabab = " juda uzun: yo'l 4096 baytdan qisqa bo'lishi kerak";
    const struct {
        const char* buyruq;
        const char* kalit;
        std::size_t hajm;
    } holatlar[] = {
        {"loyiha_oqi", "papka", std::size_t{1} << 20},
        {"loyiha_oqi", "papka", std::size_t{32} << 20},
        {"eksport_disk", "yol", std::size_t{64} << 10},
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(std::string(h.buyruq) + " " + std::to_string(h.hajm));
        std::string yol;
        yol.reserve(h.hajm);
        while (yol.size() < h.hajm) yol += "/a";
        const std::string tana = json{{h.kalit, yol}}.dump();
        // The control: as many bytes under a key the command does not take, refused once they are
        // read, before and after; a path worked on name by name takes many times as long.
        const std::string nazorat_tanasi = json{{"begona", yol}}.dump();
        const auto nazorat = [&] {
            sinov::Javob n;
            const auto davom = lumivar::test::davomi([&] { n = uzoq_post(dastur, h.buyruq, nazorat_tanasi); });
            EXPECT_EQ(n.holat, 400u) << n.tana.substr(0, 200);
            return davom;
        };
        const auto oldin = nazorat();
        sinov::Javob javob;
        const auto ketdi = versiya_davomida(dastur, [&] { javob = uzoq_post(dastur, h.buyruq, tana); });
        const auto nazorat_eng = std::max(oldin, nazorat());
        EXPECT_TRUE(lumivar::test::nazoratdan_oshmadi(ketdi, nazorat_eng, 4))
            << "the path was worked on before it was refused: " << ketdi / 1ms << " ms against " << nazorat_eng / 1ms
            << " ms for its bytes alone";
        EXPECT_EQ(javob.holat, 400u);
        EXPECT_EQ(javob.tana, json("invalid args `" + std::string(h.kalit) + "` for command `" + h.buyruq + "`: " +
                                   h.kalit + uzun_sabab)
                                  .dump());
    }
    EXPECT_LT(vmhwm_kib(dastur), 1024 * 1024) << "a path was copied into gigabytes of memory";
}

TEST(Hujum, DeeplyNestedArgumentsAreRefusedAndTheProgramGoesOn) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const std::string chuqur = ichma_ich(100000, "{\"a\":", "}");
    const std::string papka = (d / "loyiha").string();
    fs::create_directories(papka);
    for (const std::string buyruq : {"kanallar_yoz", "loyiha_saqla"}) {
        const auto j = dastur.post(buyruq, R"({"papka": ")" + papka + R"(", "malumot": )" + chuqur + "}");
        EXPECT_EQ(j.holat, 400u) << buyruq;
    }
    {
        sinov::Soket s(dastur.port, dastur.token_yoli);
        s.matn(R"({"id": 1, "buyruq": "versiya", "args": )" + ichma_ich(100000, "[", "]") + "}");
        EXPECT_THROW(s.oqi(), boost::system::system_error) << "the socket is closed as for any broken frame";
    }
    // 10,000 nested arrays, which the indented writer would have blown up to hundreds of MiB.
    const auto j = dastur.post("loyiha_saqla", R"({"papka": ")" + papka + R"(", "malumot": )" +
                                                   ichma_ich(10000, "[", "]") + "}");
    EXPECT_EQ(j.holat, 400u);
    EXPECT_FALSE(fs::exists(fs::path(papka) / "loyiha.json"));
    EXPECT_TRUE(dastur.javob_beradimi());
    EXPECT_TRUE(dastur.tirikmi());
}

TEST(Hujum, APipeUnderAFileReadAtStartNeitherHoldsTheStartNorTheDownloadsLookup) {
    for (const fs::path& nisbiy : {fs::path("data") / "uz.lumivar.app" / "port", fs::path(".config") / "user-dirs.dirs"}) {
        SCOPED_TRACE(nisbiy);
        lumivar::test::TempDir d;
        fs::create_directories((d / nisbiy).parent_path());
        ASSERT_EQ(::mkfifo((d / nisbiy).c_str(), 0600), 0);
        Dastur dastur(d.path(), 4096, 4096);
        const auto j = dastur.post("standart_joy", "{}");
        EXPECT_EQ(j.holat, 200u);
        EXPECT_EQ(json::parse(j.tana), (d / "Downloads" / "Lumivar").string());
        EXPECT_TRUE(dastur.javob_beradimi());
    }
}

TEST(Hujum, AKeyGivenTwiceInARequestRecordFailsTheCall) {
    lumivar::test::TempDir d;
    Dastur dastur(d.path(), 4096, 4096);
    const auto j = dastur.post("ai_keshda", R"({"papka": "/yoq", "sorov": {"xizmat": "gemini", "matn": "a", "matn": "b"}})");
    EXPECT_EQ(j.holat, 400u);
    EXPECT_EQ(j.tana, R"("invalid args `sorov` for command `ai_keshda`: duplicate field `matn`")");
}

}  // namespace
