// The command route over plain HTTP: a client that only stops sending after its request still gets
// its answer, and its write is done; the reads that gone connections left queued are dropped, as a
// closed socket's are, and their writes received whole are still done.
#include "host/ijrochi_turlari.hpp"
#include "host/server.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/dispatcher.hpp"
#include "lib/ketma_ket.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"
#include "support/yuk_ostida.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// This process's user plus system CPU time so far, in seconds.
double cpu() {
    std::ifstream f("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    std::istringstream qolgan(s.substr(s.rfind(')') + 2));
    std::string maydon;
    double vaqt = 0;
    for (int i = 3; i <= 15 && qolgan >> maydon; ++i)
        if (i == 14 || i == 15) vaqt += std::stod(maydon);
    return vaqt / double(::sysconf(_SC_CLK_TCK));
}

// Waits up to `muddat` for `shart`.
template <class F>
bool kut(F&& shart, std::chrono::steady_clock::duration muddat) {
    const auto oxiri = std::chrono::steady_clock::now() + muddat;
    while (!shart()) {
        if (std::chrono::steady_clock::now() >= oxiri) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// 200 scripts each POST a read of one large project and reset their connections without waiting
// for it: the reads they left queued are dropped, the processor goes quiet, and another read of
// the folder answers promptly.
TEST(HttpChaqiruvchi, ReadsQueuedByResetConnectionsAreDroppedAndTheNextReadAnswersPromptly) {
    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka);
    // Some 300,000 values: each read of it takes a while.
    json klip = json::array();
    for (int i = 0; i < 60'000; ++i) klip.push_back({{"id", "k" + std::to_string(i)}, {"bosh", i}, {"uzunlik", 1000}});
    lumivar::test::write_bytes(papka / "loyiha.json", json{{"versiya", 13}, {"kliplar", klip}}.dump());

    auto ijrochi = std::make_shared<lumivar::host::OynasizIjrochi>();
    lumivar::test::SinovIlova app(ijrochi);
    lumivar::host::ServerSozlamalari s;
    s.dispatch = [&app](lumivar::Chaqiruv c) { ASSERT_TRUE(lumivar::dispatch_invoke(app.ilova, std::move(c))); };
    s.buyruq_bormi = [](std::string_view) { return true; };
    s.ruxsat_bormi = [](std::string_view oyna, std::string_view) { return oyna == "main"; };
    s.media = app.media;
    lumivar::host::Server server(std::move(s));
    const std::string manzil = server.oyna_qosh("main");
    const std::string yol = manzil.substr(manzil.find('/', std::string("http://").size()));
    const std::string tana = json{{"papka", papka.string()}}.dump();

    {
        sinov::net::io_context ioc;
        std::vector<sinov::tcp::socket> soketlar;
        const std::string sorov = "POST " + yol + "ipc/loyiha_oqi HTTP/1.1\r\nHost: 127.0.0.1:" +
                                  std::to_string(server.port()) + "\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(tana.size()) + "\r\n\r\n" + tana;
        for (int i = 0; i < 200; ++i) {
            soketlar.emplace_back(ioc);
            soketlar.back().connect({sinov::net::ip::make_address_v4("127.0.0.1"), server.port()});
            sinov::net::write(soketlar.back(), sinov::net::buffer(sorov));
        }
        ASSERT_TRUE(kut([&] { return app.ilova.ketma_ket->kutmoqda() >= 190; }, 10s))
            << "the reads were not queued: " << app.ilova.ketma_ket->kutmoqda();
        for (auto& s : soketlar) {
            s.set_option(sinov::net::socket_base::linger(true, 0));
            s.close();  // a closing destructor would turn the linger off
        }
    }  // every connection reset, none of the answers read

    EXPECT_TRUE(kut([&] { return app.ilova.ketma_ket->kutmoqda() == 0; }, 10s))
        << "the reset connections' reads still wait: " << app.ilova.ketma_ket->kutmoqda();
    const double oldin = cpu();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(cpu() - oldin, 0.3) << "the processor is still busy with reads nobody will receive";

    const auto oqi = [&] {
        sinov::Javob javob;
        const auto davom = lumivar::test::davomi([&] {
            EXPECT_NO_THROW(javob = sinov::sor(server.port(), {sinov::http::verb::post, yol + "ipc/loyiha_oqi",
                                                               {{"Content-Type", "application/json"}}, tana}));
        });
        EXPECT_EQ(javob.holat, 200u) << javob.tana.substr(0, 200);
        return std::pair{javob, davom};
    };
    const auto [javob, ketdi] = oqi();
    ASSERT_EQ(javob.holat, 200u);
    EXPECT_EQ(json::parse(javob.tana)["kliplar"].size(), 60'000u);
    // The control: the same read again, with nothing before it. A read behind the dropped ones takes
    // as long as a couple of hundred of them.
    const auto nazorat = oqi().second;
    EXPECT_TRUE(lumivar::test::nazoratdan_oshmadi(ketdi, nazorat, 4))
        << "the read waited: " << ketdi / 1ms << " ms against " << nazorat / 1ms << " ms alone";

    server.toxtat();
    while (app.ilova.ketma_ket->kutmoqda() > 0) std::this_thread::sleep_for(10ms);
}

// A call the server handed on: its connection, and whether its command has answered.
struct Uzatilgan {
    std::shared_ptr<lumivar::Chaqiruvchi> chaqiruvchi;
    std::shared_ptr<std::atomic<bool>> javob_berdi = std::make_shared<std::atomic<bool>>(false);
};

// A server on one thread over the program's commands, whose document jobs run only when the test says,
// and the calls it has handed on.
struct QolBilanServer {
    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha";
    std::shared_ptr<lumivar::test::NavbatIjrochi> navbat = std::make_shared<lumivar::test::NavbatIjrochi>();
    lumivar::test::SinovIlova app{navbat};
    std::atomic<int> uzatildi{0};
    std::mutex mu;
    std::vector<Uzatilgan> uzatilganlar;  // in order
    std::unique_ptr<lumivar::host::Server> server;
    std::string yol;  // "/<token>/"

    QolBilanServer() {
        fs::create_directories(papka / "seo");
        lumivar::host::ServerSozlamalari s;
        s.dispatch = [this](lumivar::Chaqiruv c) {
            Uzatilgan u{c.chaqiruvchi};
            c.javobchi = std::make_shared<lumivar::test::JavobQaydi>(std::move(c.javobchi), u.javob_berdi);
            {
                std::lock_guard lock(mu);
                uzatilganlar.push_back(u);
            }
            ASSERT_TRUE(lumivar::dispatch_invoke(app.ilova, std::move(c)));
            ++uzatildi;
        };
        s.buyruq_bormi = [](std::string_view) { return true; };
        s.ruxsat_bormi = [](std::string_view oyna, std::string_view) { return oyna == "main"; };
        s.media = app.media;
        // One thread handles every connection in turn: what reached the server before a request
        // has been dealt with once that request is answered.
        s.iplar = 1;
        server = std::make_unique<lumivar::host::Server>(std::move(s));
        const std::string manzil = server->oyna_qosh("main");
        yol = manzil.substr(manzil.find('/', std::string("http://").size()));
    }
    ~QolBilanServer() {
        server->toxtat();
        navbat->hammasini_bajar();
    }

    // The whole request of a document call; `bosh_qoshimcha` goes among the head's fields.
    std::string sorov(const std::string& nom, const json& args, const std::string& bosh_qoshimcha = "") const {
        const std::string tana = args.dump();
        return "POST " + yol + "ipc/" + nom + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(tana.size()) + "\r\n" +
               bosh_qoshimcha + "\r\n" + tana;
    }

    sinov::tcp::socket ulan(sinov::net::io_context& ioc) const {
        sinov::tcp::socket s(ioc);
        s.connect({sinov::net::ip::make_address_v4("127.0.0.1"), server->port()});
        return s;
    }

    // Every connection that reached the server before this call has been dealt with.
    void navbatdagilar_korildi() const { sinov::ol(server->port(), yol); }

    Uzatilgan songgisi() {
        std::lock_guard lock(mu);
        return uzatilganlar.back();
    }
};

// One answer read from a client's socket; status 0 when the connection ended before a whole answer
// (or nothing came for the socket's receive time-out, which Asio's own reads would wait out).
sinov::Javob javobni_oqi(sinov::tcp::socket& s) {
    sinov::http::response_parser<sinov::http::string_body> javob;
    javob.eager(true);
    std::string baytlar;
    char b[4096];
    while (!javob.is_done()) {
        const ssize_t n = ::recv(s.native_handle(), b, sizeof b, 0);
        if (n <= 0) return {};
        baytlar.append(b, std::size_t(n));
        sinov::beast::error_code ec;
        baytlar.erase(0, javob.put(sinov::net::buffer(baytlar), ec));
        if (ec && ec != sinov::http::error::need_more) return {};
    }
    return {.holat = javob.get().result_int(), .tana = javob.get().body()};
}

// The server has closed the connection, and nothing is left to read.
bool yopilgan(sinov::tcp::socket& s) {
    char b;
    return ::recv(s.native_handle(), &b, 1, MSG_DONTWAIT) == 0;
}

// Sixty scripts each POST one document call, shut their sending side and read to the end, as a
// client that half-closes does; most ask the server to close after the answer, every third keeps
// the connection. The calls wait in the folder's queue until every client has shut its side and
// the server has seen it: every call is answered, every write is stored, and every connection is
// closed once answered.
TEST(HttpChaqiruvchi, AClientThatHalfClosesAfterItsWholeRequestGetsItsAnswerAndItsWriteIsDone) {
    QolBilanServer q;
    constexpr int kMijozlar = 60;
    for (int i = 0; i < kMijozlar; i += 2)
        lumivar::test::write_bytes(q.papka / "seo" / ("o" + std::to_string(i) + ".txt"), "bor " + std::to_string(i));

    sinov::net::io_context ioc;
    std::vector<sinov::tcp::socket> mijozlar;
    for (int i = 0; i < kMijozlar; ++i) {
        const std::string n = std::to_string(i);
        const json args = i % 2 == 0 ? json{{"papka", q.papka.string()}, {"nom", "o" + n + ".txt"}}
                                     : json{{"papka", q.papka.string()}, {"nom", "y" + n + ".txt"}, {"matn", "yangi " + n}};
        mijozlar.push_back(q.ulan(ioc));
        timeval tv{60, 0};  // a missing answer fails the test rather than stalling it
        ::setsockopt(mijozlar.back().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        const std::string sorov = q.sorov(i % 2 == 0 ? "seo_oqi" : "seo_yoz", args, i % 3 == 0 ? "" : "Connection: close\r\n");
        sinov::net::write(mijozlar.back(), sinov::net::buffer(sorov));
        mijozlar.back().shutdown(sinov::tcp::socket::shutdown_send);
    }
    ASSERT_TRUE(kut([&] { return q.uzatildi == kMijozlar; }, 60s)) << q.uzatildi << " calls reached the server";
    q.navbatdagilar_korildi();
    q.navbat->hammasini_bajar();

    int javobsiz = 0, yozilmagan = 0;
    for (int i = 0; i < kMijozlar; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        const sinov::Javob j = javobni_oqi(mijozlar[std::size_t(i)]);
        const fs::path yozilgan = q.papka / "seo" / ("y" + n + ".txt");
        if (j.holat == 0) {
            ++javobsiz;
        } else {
            EXPECT_EQ(j.holat, 200u) << j.tana;
            EXPECT_EQ(json::parse(j.tana), i % 2 == 0 ? json("bor " + n) : json(yozilgan.string()));
        }
        if (i % 2 == 0) continue;
        if (fs::exists(yozilgan)) {
            EXPECT_EQ(lumivar::test::read_bytes(yozilgan), "yangi " + n);
        } else {
            ++yozilmagan;
        }
    }
    EXPECT_EQ(javobsiz, 0) << "calls got no answer";
    EXPECT_EQ(yozilmagan, 0) << "writes received whole were not done";
    q.navbatdagilar_korildi();
    EXPECT_EQ(std::ranges::count_if(mijozlar, yopilgan), kMijozlar) << "answered connections were left open";
}

// Callers that are really gone: one that resets its connection after its request, and one that stops
// sending in the middle of a further request. A read they left queued is dropped and never runs; a
// write received whole is carried out; a write whose body was cut off is never handed on.
TEST(HttpChaqiruvchi, AGoneCallersQueuedReadIsDroppedAndItsWholeWriteIsStored) {
    QolBilanServer q;
    lumivar::test::write_bytes(q.papka / "seo" / "bor.txt", "bor");
    const json oqish{{"papka", q.papka.string()}, {"nom", "bor.txt"}};
    auto yozish = [&](const std::string& nom, const std::string& matn) {
        return json{{"papka", q.papka.string()}, {"nom", nom}, {"matn", matn}};
    };
    const std::string yarim_yozish = [&] {
        const std::string butun = q.sorov("seo_yoz", yozish("yarim.txt", std::string(4000, 'y')));
        return butun.substr(0, butun.size() - 2000);
    }();
    enum class Oxiri { uzildi, yarim_sorov };
    struct Hol {
        const char* nomi;
        std::string oldin;  // sent, then handed on as a call, before the rest
        std::string keyin;
        Oxiri oxiri;
        const char* saqlanadi;  // the write handed on, stored under this name; none for a read
    };
    const Hol hollar[] = {
        {"reset after its whole read", q.sorov("seo_oqi", oqish), "", Oxiri::uzildi, nullptr},
        {"stops inside a further request after a read", q.sorov("seo_oqi", oqish), yarim_yozish, Oxiri::yarim_sorov, nullptr},
        {"stops inside its own body", "", yarim_yozish, Oxiri::yarim_sorov, nullptr},
        {"reset after its whole write", q.sorov("seo_yoz", yozish("uzildi.txt", "saqlandi")), "", Oxiri::uzildi, "uzildi.txt"},
        {"stops inside a further request after a write", q.sorov("seo_yoz", yozish("yarim-keyin.txt", "saqlandi")), yarim_yozish,
         Oxiri::yarim_sorov, "yarim-keyin.txt"},
    };
    std::vector<std::pair<const Hol*, Uzatilgan>> uzatilganlar;
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        sinov::net::io_context ioc;
        auto s = q.ulan(ioc);
        sinov::vaqt_chegarasi(s);
        const int oldin = q.uzatildi;
        const std::size_t navbatda = q.app.ilova.ketma_ket->kutmoqda();
        if (!h.oldin.empty()) {
            sinov::net::write(s, sinov::net::buffer(h.oldin));
            ASSERT_TRUE(kut([&] { return q.uzatildi == oldin + 1; }, 10s));
            ASSERT_EQ(q.app.ilova.ketma_ket->kutmoqda(), navbatda + 1) << "the call waits in its queue";
            uzatilganlar.emplace_back(&h, q.songgisi());
        }
        if (!h.keyin.empty()) sinov::net::write(s, sinov::net::buffer(h.keyin));
        if (h.oxiri == Oxiri::uzildi) {
            s.set_option(sinov::net::socket_base::linger(true, 0));
            s.close();
        } else {
            s.shutdown(sinov::tcp::socket::shutdown_send);
            // A kept write's connection waits for its answer, which comes once the queue runs.
            if (!h.saqlanadi) {
                EXPECT_EQ(javobni_oqi(s).holat, 0u) << "a caller that went is answered nothing";
            }
        }
        if (h.saqlanadi) {
            ASSERT_TRUE(kut([&] { return uzatilganlar.back().second.chaqiruvchi->tugadimi(); }, 10s)) << "the caller never went";
            EXPECT_EQ(q.app.ilova.ketma_ket->kutmoqda(), navbatda + 1) << "the write was dropped";
        } else {
            EXPECT_TRUE(kut([&] { return q.app.ilova.ketma_ket->kutmoqda() == navbatda; }, 10s)) << "the read still waits";
        }
        EXPECT_EQ(q.uzatildi, oldin + (h.oldin.empty() ? 0 : 1)) << "a request cut off is never handed on";
    }
    q.navbatdagilar_korildi();
    q.navbat->hammasini_bajar();
    for (const auto& [h, u] : uzatilganlar) {
        SCOPED_TRACE(h->nomi);
        EXPECT_EQ(*u.javob_berdi, h->saqlanadi != nullptr) << "the call's command ran";
        if (h->saqlanadi) {
            EXPECT_EQ(lumivar::test::read_bytes(q.papka / "seo" / h->saqlanadi), "saqlandi");
        }
    }
    EXPECT_FALSE(fs::exists(q.papka / "seo" / "yarim.txt"));
}

}  // namespace
