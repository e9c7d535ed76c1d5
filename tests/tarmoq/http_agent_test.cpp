#include "tarmoq/http_agent.hpp"

#include "support/sinov_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarmoq = lumivar::tarmoq;

namespace {

using namespace std::chrono_literals;
using tarmoq::HttpSorov;
using tarmoq::new_http_agent;
using lumivar::sinov::Javob;
using lumivar::sinov::SinovServer;
using lumivar::sinov::yonaltir;
using Soat = std::chrono::steady_clock;

constexpr std::string_view rad_etildi = "Refused to follow a redirect to a non-HTTPS address";

TEST(HttpAgent, EveryStatusComesBackWithItsBodyAndHeaders) {
    SinovServer server;
    struct Holat {
        unsigned status;
        std::string tana;
    };
    const std::vector<Holat> holatlar = {
        {200, R"({"ok":true})"},
        {429, R"({"error":{"message":"Resource has been exhausted"}})"},
        {503, "The model is overloaded. Please try again later."},
        {404, ""},
    };
    for (const auto& h : holatlar) {
        const std::string yol = "/s/" + std::to_string(h.status);
        server.yol(yol, Javob{.status = h.status, .sarlavhalar = {{"Retry-After", "7"}}, .tana = h.tana});
        const auto javob = tarmoq::new_http_agent(10).sorov({.url = server.manzil(yol)});
        ASSERT_TRUE(javob.has_value()) << h.status << ": " << javob.error();
        EXPECT_EQ(javob->status, h.status);
        EXPECT_EQ(javob->tana, h.tana);
        EXPECT_EQ(javob->sarlavha("retry-after"), "7");
        EXPECT_EQ(javob->sarlavha("X-Yoq"), std::nullopt);
    }
}

TEST(HttpAgent, SendsTheCallersMethodHeadersAndBodyAndNoHeadersOfItsOwn) {
    SinovServer server;
    server.yol("/v1/chat", Javob{.tana = "ok"});
    const std::string katta(2 << 20, 'x');  // big enough for curl to consider "Expect: 100-continue"
    const std::vector<tarmoq::HttpSorov> sorovlar = {
        {.usul = "POST",
         .url = server.manzil("/v1/chat?alt=sse"),
         .sarlavhalar = {{"Content-Type", "application/json"}, {"x-goog-api-key", "kalit-1"}},
         .tana = R"({"contents":[]})"},
        {.usul = "POST", .url = server.manzil("/v1/chat"), .tana = katta},
        {.usul = "PUT", .url = server.manzil("/v1/chat"), .tana = "yangi"},
        {.usul = "DELETE", .url = server.manzil("/v1/chat")},
        {.usul = "GET", .url = server.manzil("/v1/chat"), .sarlavhalar = {{"xi-api-key", "kalit-2"}}},
    };
    for (const auto& s : sorovlar) {
        const auto javob = tarmoq::new_http_agent(10).sorov(s);
        ASSERT_TRUE(javob.has_value()) << s.usul << ": " << javob.error();
        EXPECT_EQ(javob->tana, "ok");
    }
    const auto kelgan = server.sorovlar();
    ASSERT_EQ(kelgan.size(), sorovlar.size());
    for (std::size_t i = 0; i < kelgan.size(); ++i) {
        EXPECT_EQ(kelgan[i].usul, sorovlar[i].usul);
        EXPECT_EQ(kelgan[i].tana, sorovlar[i].tana);
        EXPECT_EQ(kelgan[i].sarlavha("expect"), std::nullopt);
        EXPECT_EQ(kelgan[i].sarlavha("user-agent"), std::nullopt);
        for (const auto& [nom, qiymat] : sorovlar[i].sarlavhalar) EXPECT_EQ(kelgan[i].sarlavha(nom), qiymat);
    }
    EXPECT_EQ(kelgan[0].yol, "/v1/chat?alt=sse");
    EXPECT_EQ(kelgan[1].sarlavha("content-type"), std::nullopt);  // not curl's form type
}

TEST(HttpAgent, TheOverallTimeOutBoundsASlowBodyEvenWhenEveryReadIsQuick) {
    SinovServer server;
    server.yol("/sekin", Javob{.tana = std::string(100, 'a'), .bolak_oraligi = 100ms});  // ten seconds
    const auto boshlanish = Soat::now();
    const auto javob = tarmoq::new_http_agent(1).sorov({.url = server.manzil("/sekin")});
    const auto otdi = Soat::now() - boshlanish;
    ASSERT_FALSE(javob.has_value());
    EXPECT_NE(javob.error().find("timed out"), std::string::npos) << javob.error();
    EXPECT_GE(otdi, 900ms);
    EXPECT_LT(otdi, 5s) << "half the body's own time";
}

TEST(HttpAgent, TheOverallTimeOutSpansTheWholeRedirectChain) {
    SinovServer server;
    Javob birinchi = yonaltir(302, "/ikki");
    birinchi.kechikish = 600ms;
    server.yol("/bir", birinchi);
    server.yol("/ikki", Javob{.tana = "kech", .kechikish = 600ms});
    const auto boshlanish = Soat::now();
    const auto javob = tarmoq::new_http_agent(1).sorov({.url = server.manzil("/bir")});
    ASSERT_FALSE(javob.has_value()) << "each hop alone fits in the time-out, the chain does not";
    EXPECT_NE(javob.error().find("timed out"), std::string::npos) << javob.error();
    // Only a hang: the chain ends within 1.2 s either way.
    EXPECT_LT(Soat::now() - boshlanish, 10s);
}

TEST(HttpAgent, FollowsTenRedirectsInARowButNotEleven) {
    SinovServer server;
    for (int i = 1; i <= 11; ++i) server.yol("/y/" + std::to_string(i), yonaltir(302, "/y/" + std::to_string(i - 1)));
    server.yol("/y/0", Javob{.tana = "oxiri"});

    const auto onta = tarmoq::new_http_agent(10).sorov({.url = server.manzil("/y/10")});
    ASSERT_TRUE(onta.has_value()) << onta.error();
    EXPECT_EQ(onta->status, 200);
    EXPECT_EQ(onta->tana, "oxiri");

    const auto onbirta = tarmoq::new_http_agent(10).sorov({.url = server.manzil("/y/11")});
    ASSERT_FALSE(onbirta.has_value());
    EXPECT_EQ(onbirta.error(), "Maximum (10) redirects followed");
}

TEST(HttpAgent, RedirectsCarryCredentialsOnlyWithinTheSameOrigin) {
    SinovServer bosh;
    SinovServer boshqa;
    boshqa.yol("/keyin", Javob{.tana = "boshqa"});
    bosh.yol("/keyin", Javob{.tana = "bosh"});
    struct Holat {
        std::string manzil;
        const SinovServer* qabul_qiluvchi;
        bool kalitlar_qoladi;
    };
    const std::vector<Holat> holatlar = {
        {bosh.manzil("/keyin"), &bosh, true},
        {boshqa.manzil("/keyin"), &boshqa, false},                                     // another port
        {"http://localhost:" + std::to_string(bosh.port()) + "/keyin", &bosh, false},  // another host name
    };
    for (std::size_t i = 0; i < holatlar.size(); ++i) {
        const auto& h = holatlar[i];
        const std::string yol = "/oldin/" + std::to_string(i);
        bosh.yol(yol, yonaltir(307, h.manzil));
        const auto oldin = h.qabul_qiluvchi->sorovlar().size();
        const auto javob = tarmoq::new_http_agent(10).sorov({.url = bosh.manzil(yol),
                                                     .sarlavhalar = {{"Authorization", "Bearer sir"},
                                                                     {"x-goog-api-key", "sir"},
                                                                     {"xi-api-key", "sir"},
                                                                     {"Cookie", "s=sir"},
                                                                     {"anthropic-version", "2023-06-01"}}});
        ASSERT_TRUE(javob.has_value()) << h.manzil << ": " << javob.error();
        const auto kelgan = h.qabul_qiluvchi->sorovlar();
        ASSERT_EQ(kelgan.size(), oldin + (h.qabul_qiluvchi == &bosh ? 2 : 1)) << h.manzil;
        const auto& oxirgi = kelgan.back();
        EXPECT_EQ(oxirgi.yol, "/keyin");
        EXPECT_EQ(oxirgi.sarlavha("anthropic-version"), "2023-06-01") << h.manzil;
        for (const char* nom : {"authorization", "x-goog-api-key", "xi-api-key", "cookie"})
            EXPECT_EQ(oxirgi.sarlavha(nom).has_value(), h.kalitlar_qoladi) << h.manzil << " " << nom;
    }
}

TEST(HttpAgent, RefusesARedirectFromLoopbackToPlainHttpElsewhere) {
    SinovServer bosh;
    SinovServer nishon;
    nishon.yol("/", Javob{.tana = "yetib keldi"});
    // 0.0.0.0 reaches this machine if it were ever connected to, yet it is no loopback address.
    bosh.yol("/", yonaltir(302, "http://0.0.0.0:" + std::to_string(nishon.port()) + "/"));
    const auto javob = tarmoq::new_http_agent(10).sorov({.url = bosh.manzil("/")});
    ASSERT_FALSE(javob.has_value());
    EXPECT_EQ(javob.error(), rad_etildi);
    EXPECT_TRUE(nishon.sorovlar().empty());
}

TEST(HttpAgent, RedirectsChangeTheMethodAsBrowsersDo) {
    SinovServer server;
    server.yol("/oxiri", Javob{.tana = "ok"});
    struct Holat {
        unsigned status;
        std::string usul;
        std::string keyingi_usul;
        bool tana_qoladi;
    };
    const std::vector<Holat> holatlar = {
        {301, "POST", "GET", false}, {302, "POST", "GET", false}, {303, "POST", "GET", false},
        {303, "PUT", "GET", false},  {302, "PUT", "PUT", true},   {307, "POST", "POST", true},
        {308, "POST", "POST", true},
    };
    for (const auto& h : holatlar) {
        const std::string yol = "/" + std::to_string(h.status) + h.usul;
        server.yol(yol, yonaltir(h.status, "/oxiri"));
        const auto javob = tarmoq::new_http_agent(10).sorov({.usul = h.usul,
                                                     .url = server.manzil(yol),
                                                     .sarlavhalar = {{"Content-Type", "application/json"}},
                                                     .tana = "{}"});
        ASSERT_TRUE(javob.has_value()) << yol << ": " << javob.error();
        const auto oxirgi = server.sorovlar().back();
        EXPECT_EQ(oxirgi.usul, h.keyingi_usul) << yol;
        EXPECT_EQ(oxirgi.tana, h.tana_qoladi ? "{}" : "") << yol;
        EXPECT_EQ(oxirgi.sarlavha("content-type").has_value(), h.tana_qoladi) << yol;
    }
}

TEST(HttpAgent, TransportFailuresCarryCurlsDescription) {
    std::string yopiq;
    {
        SinovServer server;
        yopiq = server.manzil("/");
    }
    const auto ulanmadi = tarmoq::new_http_agent(10).sorov({.url = yopiq});
    ASSERT_FALSE(ulanmadi.has_value());
    EXPECT_NE(ulanmadi.error().find("Failed to connect"), std::string::npos) << ulanmadi.error();

    const auto protokol = tarmoq::new_http_agent(10).sorov({.url = "file:///etc/passwd"});
    ASSERT_FALSE(protokol.has_value());
    EXPECT_NE(protokol.error().find("file"), std::string::npos) << protokol.error();

    SinovServer server;
    server.yol("/", Javob{.tana = "ok"});
    const auto kiritma = tarmoq::new_http_agent(10).sorov(
        {.url = server.manzil("/"), .sarlavhalar = {{"xi-api-key", "sir\r\nX-Boshqa: 1"}}});
    ASSERT_FALSE(kiritma.has_value());
    EXPECT_EQ(kiritma.error(), "Invalid header \"xi-api-key\"");
    EXPECT_TRUE(server.sorovlar().empty());
}

TEST(HttpAgent, StreamsOnlyTheFinalBodyInPieces) {
    // The server sends each chunk only once the caller has been handed the one before, so no two
    // chunks can reach the caller in one read however loaded the machine.
    struct Olingan {
        std::mutex mu;
        std::condition_variable cv;
        std::size_t baytlar = 0;
    };
    auto olingan = std::make_shared<Olingan>();
    SinovServer server;
    Javob yonaltirish = yonaltir(302, "/fayl");
    yonaltirish.tana = "bu yonaltirishning o'z tanasi";
    server.yol("/eski", yonaltirish);
    server.yol("/fayl", Javob{.tana = "0123456789", .bolak_hajmi = 3, .bolak_yuborildi = [olingan](std::size_t yuborilgan) {
                                  std::unique_lock lock(olingan->mu);
                                  // The bound only keeps a fault from holding the server forever.
                                  olingan->cv.wait_for(lock, 1min, [&] { return olingan->baytlar >= yuborilgan; });
                              }});
    server.yol("/uzun", Javob{.tana = "0123456789", .bolak_oraligi = 5ms, .bolak_hajmi = 3});

    std::string yigilgan;
    int bolaklar = 0;
    const auto javob = tarmoq::new_http_agent(10).sorov({.url = server.manzil("/eski")}, [&](std::string_view bolak) {
        std::lock_guard lock(olingan->mu);
        yigilgan.append(bolak);
        ++bolaklar;
        olingan->baytlar += bolak.size();
        olingan->cv.notify_all();
        return true;
    });
    ASSERT_TRUE(javob.has_value()) << javob.error();
    EXPECT_EQ(javob->status, 200);
    EXPECT_EQ(javob->tana, "");
    EXPECT_EQ(yigilgan, "0123456789");
    EXPECT_GE(bolaklar, 4) << "the four chunks the server sent one by one";

    const auto toxtatildi =
        tarmoq::new_http_agent(10).sorov({.url = server.manzil("/uzun")}, [](std::string_view) { return false; });
    EXPECT_FALSE(toxtatildi.has_value());
}

TEST(HttpAgent, TheFinalAnswersHeadIsShownBeforeItsBodyAndMayDeclineIt) {
    SinovServer server;
    server.yol("/eski", yonaltir(302, "/fayl"));
    server.yol("/fayl", Javob{.sarlavhalar = {{"X-Tur", "video"}}, .tana = "0123456789"});
    server.yol("/band", Javob{.status = 503, .sarlavhalar = {{"Retry-After", "7"}}, .tana = "band"});

    // Each case: the path, whether the head is accepted, and what the call answers.
    struct Holat {
        std::string yol;
        bool qabul;
        long status;
        std::string tana;
    };
    for (const Holat& h : std::vector<Holat>{
             {"/eski", true, 200, "0123456789"},  // the redirect's head is never shown
             {"/eski", false, 200, ""},
             {"/band", false, 503, ""},
             {"/band", true, 503, "band"},
         }) {
        std::vector<std::string> izlar;
        const auto javob = tarmoq::new_http_agent(10).sorov(
            {.url = server.manzil(h.yol)},
            [&](const tarmoq::HttpJavob& bosh) {
                izlar.push_back("bosh " + std::to_string(bosh.status) + " " + bosh.sarlavha("x-tur").value_or("-") +
                                " " + bosh.sarlavha("retry-after").value_or("-"));
                return h.qabul;
            },
            [&](std::string_view bolak) {
                izlar.push_back("tana " + std::string(bolak));
                return true;
            });
        ASSERT_TRUE(javob.has_value()) << h.yol << ": " << javob.error();
        EXPECT_EQ(javob->status, h.status) << h.yol;
        EXPECT_EQ(javob->tana, "");
        std::vector<std::string> kutilgan = {h.status == 200 ? "bosh 200 video -" : "bosh 503 - 7"};
        if (h.qabul) kutilgan.push_back("tana " + h.tana);
        EXPECT_EQ(izlar, kutilgan) << h.yol;
    }
}

TEST(HttpAgent, ReachesAHostByNameThroughItsOwnResolver) {
    SinovServer server;
    server.yol("/", Javob{.tana = "salom"});
    const auto javob =
        tarmoq::new_http_agent(10).sorov({.url = "http://localhost:" + std::to_string(server.port()) + "/"});
    ASSERT_TRUE(javob.has_value()) << javob.error();
    EXPECT_EQ(javob->tana, "salom");
}

}  // namespace
