// The loopback server through real sockets: origin checks, the page, local files, both command routes.
#include "host/sinov_mijozi.hpp"
#include "host/media_doirasi.hpp"
#include "host/server.hpp"
#include "lib/temp_dir.hpp"
#include "support/tcp_soketlar.hpp"
#include "support/yuk_ostida.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumivar::Baytlar;
using lumivar::Chaqiruv;
using lumivar::json;
using lumivar::host::Server;
using sinov::http::verb;

const std::string kBaytlar("\0\x01\xff lumivar", 11);

std::string sha256_belgisi(const std::string& baytlar) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(baytlar.data(), baytlar.size(), d, &n, EVP_sha256(), nullptr);
    unsigned char b64[80];
    int m = EVP_EncodeBlock(b64, d, static_cast<int>(n));
    return "'sha256-" + std::string(reinterpret_cast<char*>(b64), static_cast<std::size_t>(m)) + "'";
}

std::string yoz(const fs::path& p, const std::string& matn) {
    fs::create_directories(p.parent_path());
    lumivar::test::write_bytes(p, matn);
    return p.string();
}

// A command table and dispatcher in miniature. "yordamchi" may call what its page needs here.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>(sozlamalar());
        port = server->port();
        origin = "http://127.0.0.1:" + std::to_string(port);
        main = yol(server->oyna_qosh("main"));
        yordamchi = yol(server->oyna_qosh("yordamchi", "/tmp/loyiha \"bir\" & <ikki>"));
    }

    lumivar::host::ServerSozlamalari sozlamalar(std::uint16_t afzal_port = 0) {
        lumivar::host::ServerSozlamalari s;
        s.afzal_port = afzal_port;
        s.dispatch = [this](Chaqiruv c) { dispatch(std::move(c)); };
        s.buyruq_bormi = [](std::string_view b) {
            static const std::set<std::string_view> kBuyruqlar{"versiya", "aks",       "baytlar",
                                                               "rad",     "jarayon",   "kechikkan",
                                                               "faqat_main", "tartibli"};
            return kBuyruqlar.contains(b);
        };
        s.ruxsat_bormi = [](std::string_view oyna, std::string_view b) {
            static const std::set<std::string_view> kYordamchi{"versiya", "aks", "olay:tingla", "olay:bekor",
                                                              "oyna:ustida"};
            if (oyna == "main") return b != "oyna:ustida";
            return oyna == "yordamchi" && kYordamchi.contains(b);
        };
        s.media = doira;
        return s;
    }

    void TearDown() override {
        std::vector<std::thread> iplar;
        {
            std::lock_guard lock(mu);
            iplar.swap(ishchilar);
        }
        for (auto& t : iplar) t.join();
        server->toxtat();
    }

    // "/<token>/" of a window address.
    std::string yol(const std::string& manzil) { return manzil.substr(origin.size()); }

    void dispatch(Chaqiruv c) {
        std::lock_guard lock(mu);
        chaqiruvlar.push_back(c);
        auto j = c.javobchi;
        const json* args = std::get_if<json>(&c.yuk);
        if (c.buyruq == "versiya" || c.buyruq == "faqat_main") return j->hal("0.10.3");
        if (c.buyruq == "aks") return j->hal(args ? *args : json("baytlar"));
        if (c.buyruq == "baytlar") return j->hal_baytlar(kBaytlar);
        if (c.buyruq == "tartibli") return j->hal_tartibli(lumivar::tartibli_json{{"zeta", 1}, {"alfa", {{"yol", "a"}, {"keshdan", true}}}});
        if (c.buyruq == "rad") return j->rad("Matn juda uzun.");
        if (c.buyruq == "jarayon") {
            const auto kanal = (*args)["kanal"]["__kanal"].get<std::uint64_t>();
            ishchilar.emplace_back([j, kanal] {
                for (int i = 1; i <= 3; ++i) j->kanal(kanal, i);
                j->hal("tayyor");
            });
            return;
        }
        if (c.buyruq == "kechikkan") {
            const int ms = (*args)["ms"].get<int>();
            ishchilar.emplace_back([j, ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                j->hal(ms);
            });
        }
    }

    sinov::Javob post(const std::string& oyna, const std::string& buyruq, const std::string& tana,
                      std::map<std::string, std::string> sarlavhalar = {{"Content-Type", "application/json"}}) {
        return sinov::sor(port, {verb::post, oyna + "ipc/" + buyruq, std::move(sarlavhalar), tana});
    }

    std::string kutilgan_siyosat() const {
        std::string xeshlar;
        for (auto x : lumivar::host::skript_xeshlari()) (xeshlar += ' ') += x;
        return "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" + xeshlar +
               "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: https://i.ytimg.com; "
               "frame-src https://www.youtube-nocookie.com; media-src 'self'; connect-src 'self' ws://127.0.0.1:" +
               std::to_string(port) +
               "; object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'none'; "
               "worker-src 'self' blob:";
    }

    std::shared_ptr<lumivar::host::Doira> doira = std::make_shared<lumivar::host::Doira>();
    std::unique_ptr<Server> server;
    std::uint16_t port = 0;
    std::string origin, main, yordamchi;

    std::mutex mu;
    std::vector<Chaqiruv> chaqiruvlar;
    std::vector<std::thread> ishchilar;
};

// --- who may ask ---

TEST_F(ServerTest, RefusesRequestsNotAddressedToItsOwnOrigin) {
    const std::string p = std::to_string(port);
    struct Hol {
        const char* nom;
        std::map<std::string, std::string> sarlavhalar;
        unsigned holat;
        bool host_yoq = false;
    } hollar[] = {
        {"own host, no origin", {}, 200},
        {"own origin", {{"Origin", origin}}, 200},
        {"host by name", {{"Host", "localhost:" + p}}, 403},
        {"another port", {{"Host", "127.0.0.1:1"}}, 403},
        {"host without port", {{"Host", "127.0.0.1"}}, 403},
        {"no host", {}, 403, true},
        {"foreign origin", {{"Origin", "http://example.com"}}, 403},
        {"origin by name", {{"Origin", "http://localhost:" + p}}, 403},
        {"opaque origin", {{"Origin", "null"}}, 403},
        {"https origin", {{"Origin", "https://127.0.0.1:" + p}}, 403},
    };
    for (const auto& h : hollar) {
        sinov::Sorov s{verb::get, main, h.sarlavhalar, "", h.host_yoq};
        EXPECT_EQ(sinov::sor(port, s).holat, h.holat) << h.nom;
    }
}

TEST_F(ServerTest, ForeignOriginReachesNoCommand) {
    auto j = post(main, "versiya", "{}", {{"Content-Type", "application/json"}, {"Origin", "http://example.com"}});
    EXPECT_EQ(j.holat, 403);
    EXPECT_THROW(sinov::Soket(port, main, {{"Origin", "http://example.com"}}), std::exception);
    EXPECT_TRUE(chaqiruvlar.empty());
}

TEST_F(ServerTest, WindowAddressesCarryDistinct256BitTokens) {
    const std::regex kShakl("/[0-9a-f]{64}/");
    EXPECT_TRUE(std::regex_match(main, kShakl)) << main;
    EXPECT_TRUE(std::regex_match(yordamchi, kShakl)) << yordamchi;
    EXPECT_NE(main, yordamchi);
    EXPECT_NE(yol(server->oyna_qosh("main")), main);
}

TEST_F(ServerTest, UnknownTokenIsNotFound) {
    std::string token = main.substr(1, 64);
    std::string boshqa = token;
    boshqa.back() = boshqa.back() == '0' ? '1' : '0';
    for (const std::string& manzil :
         std::vector<std::string>{"/" + boshqa + "/", "/" + token.substr(0, 63) + "/", "/x/", "/", "/ipc"})
        EXPECT_EQ(sinov::ol(port, manzil).holat, 404) << manzil;
    EXPECT_THROW(sinov::Soket(port, "/" + boshqa + "/"), std::exception);
}

TEST_F(ServerTest, WindowAddressWithoutTrailingSlashRedirectsToIt) {
    auto j = sinov::ol(port, main.substr(0, main.size() - 1));
    EXPECT_EQ(j.holat, 308);
    EXPECT_EQ(j.sarlavha("Location"), main);
}

// --- the page ---

TEST_F(ServerTest, EveryAddressWithoutItsOwnAssetGetsThePage) {
    for (const std::string yol : {"", "index.html", "nimadir", "papka/ichida/", "index"}) {
        auto j = sinov::ol(port, main + yol);
        EXPECT_EQ(j.holat, 200) << yol;
        EXPECT_EQ(j.sarlavha("Content-Type"), "text/html; charset=utf-8") << yol;
        EXPECT_NE(j.tana.find("<meta name=\"lumivar-oyna\" content=\"main\">"), std::string::npos) << yol;
    }
}

TEST_F(ServerTest, PageCarriesThePolicyWithEveryScriptHash) {
    ASSERT_FALSE(lumivar::host::skript_xeshlari().empty());
    EXPECT_EQ(sinov::ol(port, main).sarlavha("Content-Security-Policy"), kutilgan_siyosat());
}

TEST_F(ServerTest, PageIsMarkedWithItsWindowRightAfterHead) {
    EXPECT_NE(sinov::ol(port, main).tana.find("<head><meta name=\"lumivar-oyna\" content=\"main\">"),
              std::string::npos);
    EXPECT_NE(sinov::ol(port, yordamchi)
                  .tana.find("<head><meta name=\"lumivar-oyna\" content=\"yordamchi\"><meta "
                             "name=\"lumivar-yordamchi-papka\" content=\"/tmp/loyiha &quot;bir&quot; &amp; "
                             "&lt;ikki&gt;\">"),
              std::string::npos);
    EXPECT_EQ(sinov::ol(port, main).tana.find("lumivar-yordamchi-papka"), std::string::npos);
}

TEST_F(ServerTest, ScriptIsServedByteForByteAndBoundToThePolicyForWorkers) {
    const auto varaqlar = lumivar::host::varaqlar();
    auto skript = std::ranges::find_if(varaqlar, [](const auto& v) { return v.yol.ends_with(".js"); });
    ASSERT_NE(skript, varaqlar.end());
    const std::string yol(skript->yol.substr(1));  // relative to the window, as the page asks

    auto j = sinov::ol(port, main + yol);
    EXPECT_EQ(j.holat, 200);
    EXPECT_EQ(j.sarlavha("Content-Type"), "text/javascript; charset=utf-8");
    // The hashes were taken from the built files, so a match means the very same bytes.
    const auto xeshlar = lumivar::host::skript_xeshlari();
    EXPECT_NE(std::ranges::find(xeshlar, sha256_belgisi(j.tana)), xeshlar.end());
    EXPECT_EQ(j.sarlavha("Content-Security-Policy"), kutilgan_siyosat());

    std::string katta = yol;
    std::ranges::transform(katta, katta.begin(), [](unsigned char c) { return std::toupper(c); });
    auto boshqa = sinov::ol(port, main + katta);
    EXPECT_EQ(boshqa.sarlavha("Content-Type"), "text/html; charset=utf-8") << "letter case matters";
}

// --- local files of the asset scope ---

class MediaTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        yoz(ildiz / "ruxsat/a/b/chuqur.txt", "chuqur");
        yoz(ildiz / "ruxsat/nom bor #1?.txt", "nomli");
        yoz(ildiz / "ruxsatx/yon.txt", "yon");
        yoz(ildiz / "sir.txt", "sir");
        yoz(ildiz / "yakka/klip.mp4", "0123456789");
        yoz(ildiz / "yakka/qoshni.txt", "qoshni");
        fs::create_symlink(ildiz / "sir.txt", ildiz / "ruxsat/havola.txt");
        fs::create_symlink(ildiz, ildiz / "ruxsat/tepaga");
        katta.resize(3 << 20);
        for (std::size_t i = 0; i < katta.size(); ++i) katta[i] = static_cast<char>((i * 131) % 251);
        yoz(ildiz / "ruxsat/katta.webm", katta);
        ASSERT_TRUE(doira->papka_qosh(ildiz / "ruxsat"));
        ASSERT_TRUE(doira->fayl_qosh(ildiz / "yakka/klip.mp4"));
    }
    std::string manzil(const std::string& nisbiy) { return main + "fayl" + (ildiz / nisbiy).string(); }

    lumivar::test::TempDir papka;
    fs::path ildiz = papka.path();
    std::string katta;
};

TEST_F(MediaTest, ServesOnlyWhatTheScopeGrants) {
    struct Hol {
        std::string nisbiy;
        unsigned holat;
        std::string tana;
    } hollar[] = {
        {"ruxsat/a/b/chuqur.txt", 200, "chuqur"},
        {"ruxsat/nom%20bor%20%231%3F.txt", 200, "nomli"},
        {"yakka/klip.mp4", 200, "0123456789"},
        {"yakka/qoshni.txt", 404, ""},
        {"ruxsat/../sir.txt", 404, ""},
        {"ruxsat/%2E%2E/sir.txt", 404, ""},
        {"ruxsat/havola.txt", 404, ""},
        {"ruxsat/tepaga/sir.txt", 404, ""},
        {"ruxsatx/yon.txt", 404, ""},
        {"ruxsat/a", 404, ""},
        {"ruxsat/yoq.txt", 404, ""},
        {"ruxsat/a%00/b", 404, ""},
    };
    for (const auto& h : hollar) {
        auto j = sinov::ol(port, manzil(h.nisbiy));
        EXPECT_EQ(j.holat, h.holat) << h.nisbiy;
        if (h.holat == 200) {
            EXPECT_EQ(j.tana, h.tana) << h.nisbiy;
        }
    }
    EXPECT_EQ(sinov::ol(port, manzil("yakka/klip.mp4")).sarlavha("Content-Type"), "video/mp4");
}

TEST_F(MediaTest, PathMayComeAsOneEncodedComponent) {
    const std::string yol = (ildiz / "ruxsat/a/b/chuqur.txt").string();
    std::string kodlangan;
    for (char c : yol) kodlangan += c == '/' ? std::string("%2F") : std::string(1, c);
    EXPECT_EQ(sinov::ol(port, main + "fayl/" + kodlangan).tana, "chuqur");
}

TEST_F(MediaTest, AnswersByteRanges) {
    struct Hol {
        std::string range;
        unsigned holat;
        std::string tana, content_range;
    } hollar[] = {
        {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
        {"bytes=7-", 206, "789", "bytes 7-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},
        {"bytes=5-100", 206, "56789", "bytes 5-9/10"},
        {"bytes=-20", 206, "0123456789", "bytes 0-9/10"},
        {"bytes=10-", 416, "", "bytes */10"},
        {"bytes=-0", 416, "", "bytes */10"},
        {"bytes=0-1,4-5", 200, "0123456789", ""},
        {"bytes=5-2", 200, "0123456789", ""},
        {"items=0-1", 200, "0123456789", ""},
    };
    for (const auto& h : hollar) {
        auto j = sinov::ol(port, manzil("yakka/klip.mp4"), {{"Range", h.range}});
        EXPECT_EQ(j.holat, h.holat) << h.range;
        if (h.holat != 416) {
            EXPECT_EQ(j.tana, h.tana) << h.range;
        }
        EXPECT_EQ(j.sarlavha("Content-Range"), h.content_range) << h.range;
    }
}

TEST_F(MediaTest, LargeFileRangeStreamsTheExactBytes) {
    auto j = sinov::ol(port, manzil("ruxsat/katta.webm"), {{"Range", "bytes=200000-2900000"}});
    EXPECT_EQ(j.holat, 206);
    EXPECT_TRUE(j.tana == katta.substr(200000, 2700001));
    EXPECT_TRUE(sinov::ol(port, manzil("ruxsat/katta.webm")).tana == katta);
}

TEST_F(MediaTest, HeadGivesTheLengthWithoutTheBytes) {
    auto butun = sinov::sor(port, {verb::head, manzil("yakka/klip.mp4")});
    EXPECT_EQ(butun.holat, 200);
    EXPECT_EQ(butun.sarlavha("Content-Length"), "10");
    EXPECT_EQ(butun.sarlavha("Accept-Ranges"), "bytes");
    EXPECT_EQ(butun.tana, "");
    auto qism = sinov::sor(port, {verb::head, manzil("yakka/klip.mp4"), {{"Range", "bytes=1-4"}}});
    EXPECT_EQ(qism.holat, 206);
    EXPECT_EQ(qism.sarlavha("Content-Length"), "4");
}

// --- commands over POST ---

TEST_F(ServerTest, PostAnswersWithTheCommandsValueOrRejection) {
    struct Hol {
        std::string oyna, buyruq;
        unsigned holat;
        std::string tana;
    } hollar[] = {
        {main, "versiya", 200, "\"0.10.3\""},
        {main, "rad", 400, "\"Matn juda uzun.\""},
        {main, "yoq_buyruq", 404, "\"Command yoq_buyruq not found\""},
        {yordamchi, "faqat_main", 403, "\"Command faqat_main not allowed by ACL\""},
        {main, "jarayon", 200, "\"tayyor\""},  // progress has nowhere to go here
        {main, "olay:tingla", 404, "\"Command olay:tingla not found\""},
        {main, "oyna:toliq_ekran", 200, "null"},
        {yordamchi, "oyna:toliq_ekran", 403, "\"Command oyna:toliq_ekran not allowed by ACL\""},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.buyruq);
        auto j = post(h.oyna, h.buyruq, R"({"kanal": {"__kanal": 1}, "yoq": true})");
        EXPECT_EQ(j.holat, h.holat) << h.buyruq;
        EXPECT_EQ(j.tana, h.tana) << h.buyruq;
        EXPECT_EQ(j.sarlavha("Content-Type"), "application/json") << h.buyruq;
    }
    std::lock_guard lock(mu);
    for (const auto& c : chaqiruvlar) EXPECT_NE(c.buyruq, "faqat_main") << "a refused call reached the dispatcher";
}

TEST_F(ServerTest, AnAnswerWithFixedMemberOrderKeepsItOnBothRoutes) {
    EXPECT_EQ(post(main, "tartibli", "{}").tana, R"({"zeta":1,"alfa":{"yol":"a","keshdan":true}})");
    sinov::Soket m(port, main);
    m.matn(R"({"id": 9, "buyruq": "tartibli", "args": {}})");
    EXPECT_EQ(m.oqi().baytlar, R"({"id":9,"javob":{"zeta":1,"alfa":{"yol":"a","keshdan":true}}})");
}

TEST_F(ServerTest, PostUploadDeliversTheBodyWithItsHeadersAndAnswersBytes) {
    const std::string tana("\0\x01\x02 bo'lak", 11);
    auto j = post(main, "baytlar", tana, {{"Content-Type", "application/octet-stream"}, {"Pozitsiya", "16777216"}});
    EXPECT_EQ(j.holat, 200);
    EXPECT_EQ(j.sarlavha("Content-Type"), "application/octet-stream");
    EXPECT_EQ(j.tana, kBaytlar);

    std::lock_guard lock(mu);
    ASSERT_EQ(chaqiruvlar.size(), 1u);
    EXPECT_EQ(std::get<Baytlar>(chaqiruvlar[0].yuk), tana);
    EXPECT_EQ(chaqiruvlar[0].sarlavhalar.at("pozitsiya"), "16777216");
}

TEST_F(ServerTest, PostArgumentsMustBeJsonOrBytes) {
    const auto buzuq = post(main, "versiya", "{oops");
    EXPECT_EQ(buzuq.holat, 400);
    EXPECT_EQ(buzuq.tana,
              "\"invalid args for command `versiya`: parse error at line 1, column 2: syntax error while parsing "
              "object key - invalid literal; last read: '{o'; expected string literal\"");
    EXPECT_EQ(buzuq.sarlavha("Content-Type"), "application/json");
    EXPECT_EQ(post(main, "versiya", "x", {{"Content-Type", "text/plain"}}).holat, 415);
    EXPECT_EQ(sinov::ol(port, main + "ipc/versiya").holat, 405);
}

TEST_F(ServerTest, PostWaitsForTheBodyOnlyAfterContinueAndRefusesOversizedOnes) {
    sinov::net::io_context ioc;
    sinov::tcp::socket s(ioc);
    s.connect({sinov::net::ip::make_address_v4("127.0.0.1"), port});
    sinov::vaqt_chegarasi(s);
    const std::string bosh = "POST " + main + "ipc/versiya HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                             "\r\nContent-Type: application/json\r\n";
    sinov::net::write(s, sinov::net::buffer(bosh + "Content-Length: 2\r\nExpect: 100-continue\r\n\r\n"));
    sinov::beast::flat_buffer buf;
    sinov::http::response<sinov::http::string_body> davom, javob;
    sinov::http::read(s, buf, davom);
    EXPECT_EQ(davom.result_int(), 100);
    sinov::net::write(s, sinov::net::buffer(std::string("{}")));
    sinov::http::read(s, buf, javob);
    EXPECT_EQ(javob.body(), "\"0.10.3\"");

    sinov::net::write(s, sinov::net::buffer(bosh + "Content-Length: " + std::to_string(lumivar::host::kEngKattaXabar + 1) +
                                            "\r\n\r\n"));
    sinov::http::response<sinov::http::string_body> katta;
    sinov::http::read(s, buf, katta);
    EXPECT_EQ(katta.result_int(), 413);
}

// --- commands over the WebSocket ---

TEST_F(ServerTest, SocketAnswersCommandsAndRefusals) {
    sinov::Soket m(port, main), y(port, yordamchi);
    EXPECT_EQ(m.chaqir(1, "versiya"), json({{"id", 1}, {"javob", "0.10.3"}}));
    EXPECT_EQ(m.chaqir(2, "rad"), json({{"id", 2}, {"xato", "Matn juda uzun."}}));
    EXPECT_EQ(m.chaqir(3, "yoq_buyruq"), json({{"id", 3}, {"xato", "Command yoq_buyruq not found"}}));
    EXPECT_EQ(y.chaqir(4, "faqat_main"), json({{"id", 4}, {"xato", "Command faqat_main not allowed by ACL"}}));
    EXPECT_EQ(y.chaqir(5, "oyna:toliq_ekran", {{"yoq", true}}),
              json({{"id", 5}, {"xato", "Command oyna:toliq_ekran not allowed by ACL"}}));
    EXPECT_EQ(m.chaqir(6, "aks", {{"papka", "/x"}}), json({{"id", 6}, {"javob", {{"papka", "/x"}}}}));
}

TEST_F(ServerTest, SocketUploadDeliversBodyAndLowerCasedHeaders) {
    sinov::Soket m(port, main);
    std::string tana(1 << 20, '\0');
    for (std::size_t i = 0; i < tana.size(); ++i) tana[i] = static_cast<char>(i % 256);
    m.yukla({{"id", 8}, {"buyruq", "aks"}, {"sarlavhalar", {{"Pozitsiya", "0"}, {"nom", "a%20b"}}}}, tana);
    EXPECT_EQ(m.oqi_json(), json({{"id", 8}, {"javob", "baytlar"}}));

    std::lock_guard lock(mu);
    ASSERT_EQ(chaqiruvlar.size(), 1u);
    EXPECT_TRUE(std::get<Baytlar>(chaqiruvlar[0].yuk) == tana);
    EXPECT_EQ(chaqiruvlar[0].sarlavhalar, (std::map<std::string, std::string>{{"nom", "a%20b"}, {"pozitsiya", "0"}}));
}

TEST_F(ServerTest, RawByteAnswerIsABinaryFrameWithItsId) {
    sinov::Soket m(port, main);
    m.yubor({{"id", 9}, {"buyruq", "baytlar"}, {"args", json::object()}});
    auto k = m.oqi();
    EXPECT_TRUE(k.ikkilik);
    EXPECT_EQ(k.baytlar, sinov::Soket::uzunlik_oldidan(R"({"id":9})", kBaytlar));
}

TEST_F(ServerTest, ProgressMessagesArriveBeforeTheAnswer) {
    sinov::Soket m(port, main);
    for (int id = 1; id <= 20; ++id) {
        m.oldin.clear();
        EXPECT_EQ(m.chaqir(id, "jarayon", {{"kanal", {{"__kanal", 7}}}}), json({{"id", id}, {"javob", "tayyor"}}));
        EXPECT_EQ(m.oldin, (std::vector<json>{{{"kanal", 7}, {"xabar", 1}},
                                              {{"kanal", 7}, {"xabar", 2}},
                                              {{"kanal", 7}, {"xabar", 3}}}));
    }
    std::lock_guard lock(mu);
    EXPECT_EQ(std::get<json>(chaqiruvlar[0].yuk)["kanal"], json({{"__kanal", 7}})) << "the channel reaches the dispatcher";
}

// Calls that settle in another order than they were sent: each answer carries its own call's id,
// whatever order the answers take.
TEST_F(ServerTest, ConcurrentCallsAreAnsweredById) {
    sinov::Soket m(port, main);
    for (int id : {10, 11, 12}) m.yubor({{"id", id}, {"buyruq", "kechikkan"}, {"args", {{"ms", (12 - id) * 150}}}});
    std::map<int, json> javoblar;
    for (int i = 0; i < 3; ++i) {
        const json k = m.oqi_json();
        javoblar[k.at("id").get<int>()] = k;
    }
    EXPECT_EQ(javoblar, (std::map<int, json>{{10, {{"id", 10}, {"javob", 300}}},
                                             {11, {{"id", 11}, {"javob", 150}}},
                                             {12, {{"id", 12}, {"javob", 0}}}}));
}

// --- under load ---

// The peak resident memory of this process since the last reset, in KiB.
long tepa_kib() {
    std::ifstream f("/proc/self/status");
    for (std::string q; std::getline(f, q);)
        if (q.starts_with("VmHWM:")) return std::stol(q.substr(6));
    return -1;
}
// Lets the peak start again from what is resident now.
void tepani_tashla() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    ASSERT_TRUE(f.good()) << "cannot reset the peak of resident memory";
}

// Asks versiya on a socket of its own, again and again until stopped, and checks that every answer
// came and that none waited for the work done meanwhile (compared with that work's whole time).
class VersiyaKuzatuvchi {
public:
    VersiyaKuzatuvchi(std::uint16_t port, const std::string& oyna)
        : boshi_(std::chrono::steady_clock::now()), ip_([this, port, oyna] {
              try {
                  sinov::Soket s(port, oyna);
                  for (std::uint64_t id = 1; !toxta_; ++id) {
                      const auto boshi = std::chrono::steady_clock::now();
                      if (s.chaqir(id, "versiya") != json({{"id", id}, {"javob", "0.10.3"}})) ++javobsiz_;
                      eng_ = std::max(eng_, std::chrono::steady_clock::now() - boshi);
                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  }
              } catch (const std::exception&) {
                  ++javobsiz_;
              }
          }) {}
    ~VersiyaKuzatuvchi() {
        if (ip_.joinable()) toxtat();
    }
    void toxtat() {
        toxta_ = true;
        ip_.join();
        const auto ish = std::chrono::steady_clock::now() - boshi_;
        EXPECT_EQ(javobsiz_, 0) << "versiya was not answered";
        EXPECT_TRUE(lumivar::test::ishni_kutmadi(eng_, ish))
            << "versiya waited " << eng_ / std::chrono::milliseconds(1) << " ms of "
            << ish / std::chrono::milliseconds(1) << " ms";
    }

private:
    std::atomic<bool> toxta_{false};
    int javobsiz_ = 0;
    std::chrono::steady_clock::duration eng_{};
    std::chrono::steady_clock::time_point boshi_;
    std::thread ip_;
};

TEST_F(ServerTest, ASocketThatReadsNothingIsDroppedWhileOneThatReadsHearsEveryEventAndItsAnswers) {
    sinov::Soket oqimaydi(port, main), oqiydi(port, yordamchi);
    ASSERT_EQ(oqimaydi.chaqir(1, "olay:tingla", {{"olay", "hujjat-yozildi"}})["javob"].is_number(), true);
    ASSERT_EQ(oqiydi.chaqir(1, "olay:tingla", {{"olay", "hujjat-yozildi"}})["javob"].is_number(), true);
    const json yuk = {{"yol", "/loyiha/" + std::string(4096, 'a')}, {"versiya", "0123456789abcdef"}};
    VersiyaKuzatuvchi versiya(port, main);
    tepani_tashla();
    const long oldin = tepa_kib();

    // 40,000 writes; the page that reads takes each thousand events and then its call's answer.
    std::size_t eshitildi = 0;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 1000; ++j) server->olay("hujjat-yozildi", yuk);
        oqiydi.oldin.clear();
        ASSERT_EQ(oqiydi.chaqir(100 + i, "versiya"), json({{"id", 100 + i}, {"javob", "0.10.3"}}));
        eshitildi += oqiydi.oldin.size();
    }
    EXPECT_EQ(eshitildi, 40000u);
    versiya.toxtat();
    EXPECT_LT(tepa_kib() - oldin, 64 * 1024) << "KiB held for the socket that reads nothing";

    // What is left of the dropped socket ends in its closing, well before the 40,000 events.
    std::atomic<std::size_t> kelgan{0};
    std::atomic<bool> yopildi{false};
    std::thread oquvchi([&] {
        try {
            for (;; ++kelgan) oqimaydi.oqi();
        } catch (const boost::system::system_error&) {
            yopildi = true;
        }
    });
    for (int i = 0; i < 200 && !yopildi; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(yopildi) << "the socket was left open";
    oqimaydi.kes();
    oquvchi.join();
    EXPECT_LT(kelgan, 40000u);
}

// One POST whose body is written from the caller's bytes, not a copy: the test's own memory stays out
// of the server's peak.
sinov::Javob katta_post(std::uint16_t port, const std::string& manzil, const std::string& tana,
                        std::string_view tur = "application/json") {
    sinov::net::io_context ioc;
    sinov::tcp::socket s(ioc);
    s.connect({sinov::net::ip::make_address_v4("127.0.0.1"), port});
    timeval tv{60, 0};
    ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const std::string bosh = "POST " + manzil + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                             "\r\nContent-Type: " + std::string(tur) +
                             "\r\nContent-Length: " + std::to_string(tana.size()) +
                             "\r\nConnection: close\r\n\r\n";
    sinov::net::write(s, std::array{sinov::net::buffer(bosh), sinov::net::buffer(tana)});
    sinov::beast::flat_buffer buf;
    sinov::http::response<sinov::http::string_body> javob;
    sinov::http::read(s, buf, javob);
    return {javob.result_int(), {}, javob.body()};
}

TEST_F(ServerTest, LargeBodiesSentAtOnceAreTakenWithinTheBudgetWhileVersiyaAnswers) {
    constexpr std::size_t kTana = std::size_t{40} << 20;
    // A budget that holds one of these bodies, not two. The command only counts what it got.
    auto sozlama = sozlamalar();
    sozlama.tana_byudjeti = kTana + kTana / 2;
    sozlama.dispatch = [](Chaqiruv c) {
        if (c.buyruq == "versiya") return c.javobchi->hal("0.10.3");
        if (const auto* b = std::get_if<Baytlar>(&c.yuk)) return c.javobchi->hal(b->size());
        c.javobchi->hal(std::get<json>(c.yuk).at("malumot").get_ref<const std::string&>().size());
    };
    Server katta(std::move(sozlama));
    const std::string kmanzil = katta.oyna_qosh("main");
    const std::string oyna = kmanzil.substr(kmanzil.find('/', 7));

    const std::string json_tana = R"({"malumot":")" + std::string(kTana, 'a') + R"("})";
    const std::string json_kadr = R"({"id":1,"buyruq":"aks","args":)" + json_tana + "}";
    const std::string yuklama = sinov::Soket::uzunlik_oldidan(R"({"id":1,"buyruq":"aks"})", std::string(kTana, 'b'));
    enum class Yol { post, matn, yuklama };
    struct Hol {
        const char* nom;
        Yol yol;
        int soni;
    } hollar[] = {
        // Four at once, not more: the last waits for room while the three before it are read one by
        // one, and on a loaded machine seven of them outlast the minute a body may wait for room.
        {"four POSTs", Yol::post, 4},
        {"two JSON frames", Yol::matn, 2},
        {"four uploads", Yol::yuklama, 4},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        VersiyaKuzatuvchi versiya(katta.port(), oyna);
        tepani_tashla();
        const long oldin = tepa_kib();
        std::vector<std::thread> mijozlar;
        std::atomic<int> togri{0};
        for (int i = 0; i < h.soni; ++i) {
            mijozlar.emplace_back([&] {
                try {
                    if (h.yol == Yol::post) {
                        const auto j = katta_post(katta.port(), oyna + "ipc/aks", json_tana);
                        if (j.holat == 200 && j.tana == std::to_string(kTana)) ++togri;
                        return;
                    }
                    sinov::Soket s(katta.port(), oyna);
                    if (h.yol == Yol::matn) s.matn(json_kadr);
                    else s.ikkilik(yuklama);
                    if (s.oqi_json() == json({{"id", 1}, {"javob", kTana}})) ++togri;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            });
        }
        for (auto& t : mijozlar) t.join();
        EXPECT_EQ(togri, h.soni);
        versiya.toxtat();
        // One body at a time. Reading and parsing one takes some four and a half times its bytes (the
        // body, the parser's growing token, the value); two at once would take twice that.
        EXPECT_LT(tepa_kib() - oldin, long{6 * kTana / 1024}) << "KiB at the peak";
    }
}

// A large body's room in the budget is given back once its command has it: while a call with a large
// body waits on its command (a slow AI service), another caller's large body is read and answered.
TEST_F(ServerTest, ALargeBodyIsTakenAndAnsweredWhileTheLargeCallBeforeItWaitsOnItsCommand) {
    constexpr std::size_t kTana = std::size_t{8} << 20;
    std::mutex kmu;
    std::condition_variable keldi;
    std::vector<std::shared_ptr<lumivar::Javobchi>> tutilgan;
    // Room for one upload, not two; a JSON body, parsed at four times its bytes, is taken alone.
    auto sozlama = sozlamalar();
    sozlama.tana_byudjeti = kTana + kTana / 2;
    sozlama.dispatch = [&](Chaqiruv c) {
        if (c.buyruq == "versiya") return c.javobchi->hal("0.10.3");
        if (c.buyruq == "kechikkan") {
            std::lock_guard lock(kmu);
            tutilgan.push_back(c.javobchi);
            return keldi.notify_all();
        }
        if (const auto* b = std::get_if<Baytlar>(&c.yuk)) return c.javobchi->hal(b->size());
        c.javobchi->hal(std::get<json>(c.yuk).at("malumot").get_ref<const std::string&>().size());
    };
    Server katta(std::move(sozlama));
    const std::string kmanzil = katta.oyna_qosh("main");
    const std::string oyna = kmanzil.substr(kmanzil.find('/', 7));
    auto kut = [&] {
        std::unique_lock lock(kmu);
        return keldi.wait_for(lock, std::chrono::seconds(30), [&] { return !tutilgan.empty(); });
    };

    const std::string json_tana = R"({"malumot":")" + std::string(kTana, 'a') + R"("})";
    const std::string yuklama(kTana, 'b');
    struct Tana {
        const std::string* baytlar;
        std::string_view tur;
    };
    const Tana json_t{&json_tana, "application/json"}, yuklama_t{&yuklama, "application/octet-stream"};
    struct Hol {
        const char* nom;
        Tana kutadigan, keyingi;
    } hollar[] = {
        {"a JSON call waits, an upload comes", json_t, yuklama_t},
        {"an upload's call waits, a JSON body comes", yuklama_t, json_t},
        {"a JSON call waits, a JSON body comes", json_t, json_t},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        VersiyaKuzatuvchi versiya(katta.port(), oyna);
        sinov::Javob birinchi_javob;
        const auto post = [&](const char* buyruq, const Tana& t) {
            return katta_post(katta.port(), oyna + "ipc/" + buyruq, *t.baytlar, t.tur);
        };
        std::thread birinchi([&] { birinchi_javob = post("kechikkan", h.kutadigan); });
        ASSERT_TRUE(kut());
        auto keyingi = std::async(std::launch::async, [&] { return post("aks", h.keyingi); });
        // The call before it is held until later: a body that waited for it would never be answered.
        // The wait is for a moment's work, with room for a loaded machine.
        EXPECT_EQ(keyingi.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the second body waited for the call before it to be answered";
        {
            std::lock_guard lock(kmu);
            EXPECT_EQ(tutilgan.size(), 1u);
            tutilgan[0]->hal(1);
            tutilgan.clear();
        }
        birinchi.join();
        EXPECT_EQ(keyingi.get().tana, std::to_string(kTana));
        EXPECT_EQ(birinchi_javob.tana, "1");
        versiya.toxtat();
    }
}

// A call still waiting in a queue for its command to start (a document queue behind an earlier save)
// keeps its large body's room in the budget: the next large body, over either route, is read only
// once the queued call has gone, so queued calls never hold more than the budget.
TEST_F(ServerTest, ALargeCallWaitingInAQueueKeepsItsRoomUntilItsCommandStarts) {
    constexpr std::size_t kTana = std::size_t{4} << 20;
    std::mutex kmu;
    std::condition_variable keldi;
    std::vector<Chaqiruv> navbatda;  // held whole, as a queue holds its calls
    bool keyingi_keldi = false;
    // Room for one upload, not two.
    auto sozlama = sozlamalar();
    sozlama.tana_byudjeti = kTana + kTana / 2;
    sozlama.dispatch = [&](Chaqiruv c) {
        std::lock_guard lock(kmu);
        if (c.buyruq == "kechikkan") {
            navbatda.push_back(std::move(c));
            return keldi.notify_all();
        }
        keyingi_keldi = true;
        c.javobchi->hal(std::get<Baytlar>(c.yuk).size());
    };
    Server katta(std::move(sozlama));
    const std::string kmanzil = katta.oyna_qosh("main");
    const std::string oyna = kmanzil.substr(kmanzil.find('/', 7));
    const std::string yuklama(kTana, 'b');

    enum class Yol { post, soket };
    const auto yubor = [&](Yol yol, const std::string& buyruq) {
        return std::async(std::launch::async, [&, yol, buyruq]() -> std::string {
            if (yol == Yol::post)
                return katta_post(katta.port(), oyna + "ipc/" + buyruq, yuklama, "application/octet-stream").tana;
            sinov::Soket s(katta.port(), oyna);
            s.yukla({{"id", 1}, {"buyruq", buyruq}}, yuklama);
            return s.oqi_json().at("javob").dump();
        });
    };
    struct Hol {
        const char* nom;
        Yol navbatdagi, keyingi;
    } hollar[] = {
        {"a POSTed upload waits in a queue, another is POSTed", Yol::post, Yol::post},
        {"a socket's upload waits in a queue, another socket uploads", Yol::soket, Yol::soket},
        {"a POSTed upload waits in a queue, a socket uploads", Yol::post, Yol::soket},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        keyingi_keldi = false;
        auto birinchi = yubor(h.navbatdagi, "kechikkan");
        {
            std::unique_lock lock(kmu);
            ASSERT_TRUE(keldi.wait_for(lock, std::chrono::seconds(30), [&] { return !navbatda.empty(); }));
        }
        auto keyingi = yubor(h.keyingi, "aks");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::vector<Chaqiruv> ketadi;
        {
            std::lock_guard lock(kmu);
            EXPECT_FALSE(keyingi_keldi) << "the second body was read while the queued call held the budget";
            ketadi.swap(navbatda);
        }
        for (auto& c : ketadi) c.javobchi->hal(1);
        ketadi.clear();  // its command has started: the room goes back
        ASSERT_EQ(keyingi.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(keyingi.get(), std::to_string(kTana));
        EXPECT_EQ(birinchi.get(), "1");
    }
}

// A server whose "ushla" calls wait until the test answers them, as a call to a slow AI service does.
class UshlaydiganServer {
public:
    explicit UshlaydiganServer(lumivar::host::ServerSozlamalari s) {
        s.buyruq_bormi = [](std::string_view) { return true; };
        s.ruxsat_bormi = [](std::string_view, std::string_view) { return true; };
        s.dispatch = [this](Chaqiruv c) {
            if (c.buyruq == "ushla") {
                std::lock_guard lock(mu_);
                ushlangan_.push_back(c.javobchi);
                keldi_.notify_all();
                return;
            }
            if (const auto* b = std::get_if<Baytlar>(&c.yuk)) return c.javobchi->hal(b->size());
            c.javobchi->hal(c.buyruq);
        };
        server_ = std::make_unique<Server>(std::move(s));
        const std::string manzil = server_->oyna_qosh("main");
        oyna = manzil.substr(manzil.find('/', 7));
    }
    ~UshlaydiganServer() {
        qoyib_yubor();
        server_->toxtat();
    }
    std::uint16_t port() const { return server_->port(); }
    bool kut(std::size_t n) {
        std::unique_lock lock(mu_);
        return keldi_.wait_for(lock, std::chrono::seconds(30), [&] { return ushlangan_.size() >= n; });
    }
    void qoyib_yubor() {
        std::lock_guard lock(mu_);
        for (auto& j : ushlangan_) j->hal("tayyor");
        ushlangan_.clear();
    }

    std::string oyna;

private:
    std::mutex mu_;
    std::condition_variable keldi_;
    std::vector<std::shared_ptr<lumivar::Javobchi>> ushlangan_;
    std::unique_ptr<Server> server_;
};

// Page B's call with a large picture waits on its service; page A's own large call waits too. A's
// large upload and its small calls are still read and answered at once.
TEST_F(ServerTest, ALargeCallWaitingOnItsCommandHoldsBackNoOtherCall) {
    UshlaydiganServer s(sozlamalar());
    sinov::Soket a(s.port(), s.oyna), b(s.port(), s.oyna);
    const auto rasmli = [](int id, std::size_t baytlar) {
        return json{{"id", id}, {"buyruq", "ushla"}, {"args", {{"rasm", std::string(baytlar, 'r')}}}}.dump();
    };
    b.matn(rasmli(1, 1'400'000));
    ASSERT_TRUE(s.kut(1));
    a.matn(rasmli(1, 1'200'000));
    ASSERT_TRUE(s.kut(2)) << "A's large call was not read while B's waited";

    // Answered while both large calls are still held: a call that waited for them would never be
    // answered, and the socket's read gives up.
    a.yukla({{"id", 2}, {"buyruq", "sahna_rasm_yoz"}}, std::string(1'500'000, 'p'));
    EXPECT_EQ(a.oqi_json(), json({{"id", 2}, {"javob", 1'500'000}}));
    for (auto [id, buyruq] : {std::pair{3, "versiya"}, {4, "loyiha_oqi"}})
        EXPECT_EQ(a.chaqir(id, buyruq), json({{"id", id}, {"javob", buyruq}}));
    s.qoyib_yubor();
    EXPECT_EQ(a.oqi_json(), json({{"id", 1}, {"javob", "tayyor"}}));
    EXPECT_EQ(b.oqi_json(), json({{"id", 1}, {"javob", "tayyor"}}));
}

// A WebSocket client frame as raw bytes, masked with a zero key: the frame's header may promise more
// than is ever sent.
std::string mijoz_kadri(bool oxirgi, int tur, std::uint64_t uzunlik) {
    std::string h{static_cast<char>((oxirgi ? 0x80 : 0) | tur), static_cast<char>(0x80 | 127)};
    for (int i = 7; i >= 0; --i) h += static_cast<char>(uzunlik >> (8 * i));
    return h + std::string(4, '\0');
}

// A message that comes a byte every second after its first MiB takes no more room than has come, so
// another page's 2 MiB save is answered at once; the trickling socket is dropped after a bound.
TEST_F(ServerTest, AMessageThatTricklesHoldsBackNoSaveAndIsDroppedWithItsSocket) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::string bosh = sinov::Soket::uzunlik_oldidan(R"({"id":1,"buyruq":"aks"})", "");
    struct Hol {
        const char* nom;
        std::uint64_t aytilgan;  // the length the first frame's header gives
        bool bolaklar;           // sent as 64 KiB fragments, then one-byte fragments
    } hollar[] = {
        {"one frame", 2 * kMiB, false},
        {"one frame promising 400 MiB", 400 * kMiB, false},
        {"fragments", 64 * 1024, true},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        sinov::net::io_context ioc;
        sinov::websocket::stream<sinov::tcp::socket> ws(ioc);
        ws.next_layer().connect({sinov::net::ip::make_address_v4("127.0.0.1"), port});
        ws.handshake("127.0.0.1:" + std::to_string(port), main + "ipc");
        auto& soket = ws.next_layer();
        const std::string birinchi = bosh + std::string(64 * 1024 - bosh.size(), 'x');
        if (h.bolaklar) {
            sinov::net::write(soket, sinov::net::buffer(mijoz_kadri(false, 2, birinchi.size()) + birinchi));
            for (std::size_t n = birinchi.size(); n <= kMiB; n += 64 * 1024)
                sinov::net::write(soket, sinov::net::buffer(mijoz_kadri(false, 0, 64 * 1024) + std::string(64 * 1024, 'x')));
        } else {
            sinov::net::write(soket, sinov::net::buffer(mijoz_kadri(true, 2, h.aytilgan) + birinchi +
                                                        std::string(kMiB, 'x')));
        }
        std::atomic<bool> toxta{false}, uzildi{false};
        std::thread tomchi([&] {
            for (int i = 0; i < 60 && !toxta; ++i) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                boost::system::error_code ec;
                sinov::net::write(soket, sinov::net::buffer(h.bolaklar ? mijoz_kadri(false, 0, 1) + "x" : "x"), ec);
                if (ec) break;
            }
        });
        std::thread oquvchi([&] {
            // The server sends nothing on this socket: a read ends only when the socket is dropped.
            char c;
            boost::system::error_code ec;
            soket.read_some(sinov::net::buffer(&c, 1), ec);
            uzildi = true;
        });

        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto boshi = std::chrono::steady_clock::now();
        sinov::Soket saqlovchi(port, main);
        const std::string hujjat(2 * kMiB, 'h');
        // Its frame cannot even be written while the server does not read it: the test cuts it after
        // 20 s (a moment's work, with room for a loaded machine).
        std::promise<bool> saqlandi;
        auto natija = saqlandi.get_future();
        std::thread saqla([&] {
            try {
                saqlandi.set_value(saqlovchi.chaqir(2, "aks", {{"hujjat", hujjat}}) ==
                                   json({{"id", 2}, {"javob", {{"hujjat", hujjat}}}}));
            } catch (const std::exception&) {
                saqlandi.set_value(false);
            }
        });
        const bool vaqtida = natija.wait_until(boshi + std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(vaqtida) << "the save was not answered within 20 s";
        if (!vaqtida) saqlovchi.kes();
        saqla.join();
        if (vaqtida) {
            EXPECT_TRUE(natija.get());
        }

        for (int i = 0; i < 200 && !uzildi; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(uzildi) << "the trickling socket was kept for 20 s";
        toxta = true;
        ::shutdown(soket.native_handle(), SHUT_RDWR);
        tomchi.join();
        oquvchi.join();
    }
}

// A page reads its 30 MB answers at full speed while saves in another page send it an event every
// 0.5 s, and one while each answer is still being sent: it is never dropped.
TEST_F(ServerTest, APageReadingALargeAnswerWhileAnotherPageSavesIsNeverDropped) {
    constexpr std::size_t kJavob = 30'000'000;
    Server* katta = nullptr;
    auto sozlama = sozlamalar();
    sozlama.dispatch = [&](Chaqiruv c) {
        if (c.buyruq == "baytlar") {
            c.javobchi->hal_baytlar(std::string(kJavob, 'a'));
            katta->olay("hujjat-yozildi", {{"yol", "/loyiha/a.json"}});
            return;
        }
        katta->olay("hujjat-yozildi", {{"yol", "/loyiha/b.json"}});
        c.javobchi->hal(nullptr);
    };
    Server s(std::move(sozlama));
    katta = &s;
    const std::string manzil = s.oyna_qosh("main");
    const std::string oyna = manzil.substr(manzil.find('/', 7));

    sinov::Soket oquvchi(s.port(), oyna);
    ASSERT_TRUE(oquvchi.chaqir(1, "olay:tingla", {{"olay", "hujjat-yozildi"}})["javob"].is_number());
    std::atomic<bool> toxta{false};
    std::thread saqlovchi([&] {
        try {
            sinov::Soket b(s.port(), oyna);
            for (std::uint64_t id = 1; !toxta; ++id) {
                b.chaqir(id, "aks");
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    int olaylar = 0;
    try {
        for (int id = 2; id < 8; ++id) {
            oquvchi.yubor({{"id", id}, {"buyruq", "baytlar"}, {"args", json::object()}});
            for (;;) {
                const auto k = oquvchi.oqi();  // throws once the socket is dropped
                if (!k.ikkilik) {
                    EXPECT_TRUE(k.matn().contains("olay")) << k.baytlar;
                    ++olaylar;
                    continue;
                }
                EXPECT_EQ(k.baytlar.size(), 4 + (R"({"id":)" + std::to_string(id) + "}").size() + kJavob);
                break;
            }
        }
        EXPECT_EQ(oquvchi.chaqir(100, "olay:tingla", {{"olay", "belgi"}})["id"], 100);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the page was dropped: " << e.what();
    }
    toxta = true;
    saqlovchi.join();
    EXPECT_GE(olaylar, 6);
}

// Frames from one sender arrive in order, so a marker event after an event proves what came before.
TEST_F(ServerTest, EventsGoOnlyToSocketsListeningToThem) {
    sinov::Soket a(port, main), b(port, main), c(port, yordamchi);
    auto tingla = [](sinov::Soket& s, int id, const std::string& olay) {
        return s.chaqir(id, "olay:tingla", {{"olay", olay}})["javob"].get<std::uint64_t>();
    };
    const auto a_kalit = tingla(a, 1, "kalit-otdi");
    tingla(a, 2, "belgi");
    tingla(b, 1, "belgi");
    tingla(c, 1, "oyna:tashlash");
    tingla(c, 2, "belgi");
    tingla(b, 3, "oyna:tashlash");

    server->olay("kalit-otdi", 2);
    // The count a caller is told before the event goes is the number of sockets it goes to.
    std::vector<std::size_t> sanoqlar;
    const auto sana = [&sanoqlar](std::size_t n) { sanoqlar.push_back(n); };
    EXPECT_EQ(server->oyna_olayi("yordamchi", "oyna:tashlash", {{"tur", "tashlandi"}}, sana), 1u);
    EXPECT_EQ(server->oyna_olayi("yordamchi", "hech-kim-tinglamaydi", nullptr, sana), 0u);
    EXPECT_EQ(sanoqlar, (std::vector<std::size_t>{1, 0}));
    server->olay("belgi", nullptr);
    EXPECT_EQ(a.oqi_json(), json({{"olay", "kalit-otdi"}, {"yuk", 2}}));
    EXPECT_EQ(a.oqi_json(), json({{"olay", "belgi"}, {"yuk", nullptr}}));
    EXPECT_EQ(b.oqi_json(), json({{"olay", "belgi"}, {"yuk", nullptr}})) << "another window's drop is not b's";
    EXPECT_EQ(c.oqi_json(), json({{"olay", "oyna:tashlash"}, {"yuk", {{"tur", "tashlandi"}}}}));
    EXPECT_EQ(c.oqi_json(), json({{"olay", "belgi"}, {"yuk", nullptr}}));

    EXPECT_EQ(a.chaqir(3, "olay:bekor", {{"id", a_kalit}}), json({{"id", 3}, {"javob", nullptr}}));
    server->olay("kalit-otdi", 3);
    server->olay("belgi", 4);
    EXPECT_EQ(a.oqi_json(), json({{"olay", "belgi"}, {"yuk", 4}}));
}

TEST_F(ServerTest, HostCommandsCheckTheirArguments) {
    sinov::Soket m(port, main);
    EXPECT_EQ(m.chaqir(1, "olay:tingla"),
              json({{"id", 1}, {"xato", "invalid args `olay` for command `olay:tingla`: missing required key olay"}}));
    EXPECT_EQ(m.chaqir(2, "oyna:toliq_ekran", {{"yoq", "ha"}}),
              json({{"id", 2},
                    {"xato", "invalid args `yoq` for command `oyna:toliq_ekran`: invalid type: string, expected a boolean"}}));
}

TEST_F(ServerTest, WindowCommandsReachTheWindowHostWithTheCallersLabel) {
    std::vector<std::tuple<std::string, std::string, bool>> kelgan;
    server->oyna_buyrugi_ornat([&](const std::string& oyna, const std::string& buyruq, bool yoq, auto javobchi) {
        kelgan.emplace_back(oyna, buyruq, yoq);
        javobchi->hal(nullptr);
    });
    sinov::Soket m(port, main), y(port, yordamchi);
    EXPECT_EQ(m.chaqir(1, "oyna:toliq_ekran", {{"yoq", true}}), json({{"id", 1}, {"javob", nullptr}}));
    EXPECT_EQ(y.chaqir(1, "oyna:ustida", {{"yoq", false}}), json({{"id", 1}, {"javob", nullptr}}));
    EXPECT_EQ(m.chaqir(2, "oyna:ustida", {{"yoq", true}}),
              json({{"id", 2}, {"xato", "Command oyna:ustida not allowed by ACL"}}));
    EXPECT_EQ(kelgan, (std::vector<std::tuple<std::string, std::string, bool>>{
                          {"main", "oyna:toliq_ekran", true}, {"yordamchi", "oyna:ustida", false}}));
}

TEST_F(ServerTest, FrameOutsideTheProtocolClosesTheSocket) {
    // Without an id there is nothing to answer.
    for (const std::string kadr : {"salom", R"({"buyruq": "versiya"})", R"({"id": 1, "buyruq": 5})"}) {
        sinov::Soket m(port, main);
        m.matn(kadr);
        try {
            m.oqi();
            ADD_FAILURE() << kadr << ": the socket stayed open";
        } catch (const boost::system::system_error& e) {
            EXPECT_EQ(e.code(), sinov::websocket::error::closed) << kadr;
        }
    }
    sinov::Soket m(port, main);
    m.ikkilik(sinov::Soket::uzunlik_oldidan(R"({"id": 1, "buyruq": "aks"})", "").substr(0, 10));  // length past the end
    EXPECT_THROW(m.oqi(), boost::system::system_error);
}

}  // namespace

// --- hostile JSON on both routes ---

namespace json_hujumi {

std::string ichma_ich(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += "{\"malumot\":";
    s += "1";
    s += std::string(n, '}');
    return s;
}

}  // namespace json_hujumi

TEST_F(ServerTest, ArgumentsNestedTooDeeplyAreRefusedAsBrokenOnBothRoutes) {
    const std::string chuqur = "{\"malumot\":" + json_hujumi::ichma_ich(100000) + "}";
    EXPECT_EQ(post(main, "aks", chuqur).holat, 400);
    EXPECT_EQ(post(main, "aks", "{\"malumot\":" + json_hujumi::ichma_ich(500) + "}").holat, 200);

    sinov::Soket m(port, main);
    m.matn(R"({"id": 1, "buyruq": "versiya", "args": )" + chuqur + "}");
    EXPECT_THROW(m.oqi(), boost::system::system_error);
    sinov::Soket y(port, main);
    y.ikkilik(sinov::Soket::uzunlik_oldidan(R"({"id": 2, "buyruq": "aks", "sarlavhalar": )" + chuqur + "}", ""));
    EXPECT_THROW(y.oqi(), boost::system::system_error);

    EXPECT_EQ(sinov::Soket(port, main).chaqir(3, "versiya"), json({{"id", 3}, {"javob", "0.10.3"}}));
    std::lock_guard lock(mu);
    EXPECT_EQ(chaqiruvlar.size(), 2u) << "a refused text reached the dispatcher";
}

TEST_F(ServerTest, KeysGivenTwiceReachTheDispatcherAsPointersIntoTheArguments) {
    const std::string args = R"({"papka": "/a", "papka": "/b", "sorov": {"matn": "a", "x": [{"t": 1, "t": 2}], "matn": "b"}})";
    ASSERT_EQ(post(main, "aks", args).holat, 200);
    sinov::Soket m(port, main);
    m.matn(R"({"id": 1, "id": 1, "buyruq": "aks", "args": )" + args + "}");
    EXPECT_EQ(m.oqi_json()["javob"]["papka"], "/b");

    const std::vector<json::json_pointer> kutilgan{json::json_pointer("/papka"), json::json_pointer("/sorov/x/0/t"),
                                                   json::json_pointer("/sorov/matn")};
    std::lock_guard lock(mu);
    ASSERT_EQ(chaqiruvlar.size(), 2u);
    for (const auto& c : chaqiruvlar) EXPECT_EQ(c.takror_kalitlar, kutilgan);
}

// --- running out of descriptors ---

TEST_F(ServerTest, AnAcceptThatFailsForWantOfDescriptorsBacksOffAndRecovers) {
    sinov::net::io_context ioc;
    std::vector<sinov::tcp::socket> mijozlar;
    for (int i = 0; i < 4; ++i) {
        mijozlar.emplace_back(ioc);
        mijozlar.back().open(sinov::tcp::v4());
    }
    rlimit eski{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &eski), 0);
    const int bosh = ::dup(0);  // the lowest free descriptor number
    ASSERT_GE(bosh, 0);
    ::close(bosh);
    rlimit tor = eski;
    tor.rlim_cur = rlim_t(bosh);  // no descriptor left for the server's next accept
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tor), 0);
    for (auto& m : mijozlar) m.connect({sinov::net::ip::make_address_v4("127.0.0.1"), port});

    auto cpu = [] {
        rusage r{};
        ::getrusage(RUSAGE_SELF, &r);
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double oldin = cpu();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double sarflandi = cpu() - oldin;
    ::setrlimit(RLIMIT_NOFILE, &eski);
    // A spinning loop takes a whole core (still a good share of one on a busy machine); the back-off
    // takes next to nothing.
    EXPECT_LT(sarflandi, 0.15) << "the accept loop spun on EMFILE";

    // Once descriptors are free again, the waiting connections are taken and answered.
    auto& m = mijozlar.front();
    sinov::vaqt_chegarasi(m);
    sinov::http::request<sinov::http::string_body> req{verb::get, main, 11};
    req.set(sinov::http::field::host, "127.0.0.1:" + std::to_string(port));
    sinov::http::write(m, req);
    sinov::beast::flat_buffer buf;
    sinov::http::response<sinov::http::string_body> javob;
    sinov::http::read(m, buf, javob);
    EXPECT_EQ(javob.result_int(), 200u);
}

// --- the remembered port ---

TEST_F(ServerTest, ARestartTakesTheSamePortWhileTheLastRunsConnectionsCloseButNotAPortAnotherProgramListensOn) {
    // Open tabs of the last run: the server closes its ends at the stop, the clients keep theirs.
    std::vector<std::unique_ptr<sinov::Soket>> sekmalar;
    for (int i = 0; i < 3; ++i) sekmalar.push_back(std::make_unique<sinov::Soket>(port, main));
    for (auto& s : sekmalar) ASSERT_EQ(s->chaqir(1, "versiya"), json({{"id", 1}, {"javob", "0.10.3"}}));
    server->toxtat();
    server.reset();

    server = std::make_unique<Server>(sozlamalar(port));
    EXPECT_EQ(server->port(), port);

    // Another instance at the same time, and a program of any kind listening on a port.
    Server ikkinchi(sozlamalar(port));
    EXPECT_NE(ikkinchi.port(), port);
    EXPECT_NE(ikkinchi.port(), 0);
    sinov::net::io_context ioc;
    sinov::tcp::acceptor boshqa(ioc, {sinov::net::ip::make_address_v4("127.0.0.1"), 0});
    const std::uint16_t band = boshqa.local_endpoint().port();
    Server uchinchi(sozlamalar(band));
    EXPECT_NE(uchinchi.port(), band);
    EXPECT_NE(uchinchi.port(), 0);
}

// --- what a started program inherits ---

// A web process started after the server opened its sockets held copies of them, so a connection
// the server closed stayed open to its peer. A program started now holds none of them.
TEST_F(ServerTest, AProgramStartedWhileConnectionsAreOpenHoldsNoneOfTheServersSockets) {
    sinov::Soket soket(port, main);  // an accepted connection that stays open
    EXPECT_EQ(sinov::ol(port, main).holat, 200);
    const auto server_soketlari = lumivar::test::port_socket_inodes(port);
    ASSERT_GE(server_soketlari.size(), 2u) << "the listening socket and a connection";

    pid_t bola = 0;
    char dastur[] = "/bin/sleep";
    char vaqt[] = "30";
    char* argv[] = {dastur, vaqt, nullptr};
    ASSERT_EQ(posix_spawn(&bola, dastur, nullptr, nullptr, argv, environ), 0);
    std::vector<unsigned long> tutgan;
    for (const auto& d : lumivar::test::socket_descriptors(std::to_string(bola)))
        if (server_soketlari.contains(d.inode)) tutgan.push_back(d.inode);
    ::kill(bola, SIGKILL);
    ::waitpid(bola, nullptr, 0);
    EXPECT_TRUE(tutgan.empty()) << tutgan.size() << " of the server's sockets in the started program";
}
