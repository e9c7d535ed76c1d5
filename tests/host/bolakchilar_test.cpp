// The export's hidden helper views through a real server: each under a token of its own, served
// only through it and the same Host/Origin checks, granted no command, and forgotten once closed.
#include "host/bolakchilar.hpp"
#include "host/server.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/ruxsatlar.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using lumivar::json;
using lumivar::host::Bolakchilar;
using lumivar::host::Monitor;
using lumivar::host::OynaSozlamasi;
using sinov::http::verb;

// Records the hidden views it is asked to open and close.
class YashirinYozuvi final : public lumivar::host::OynaQatlami {
public:
    std::vector<std::string> ochilgan, kalitlar, yopilgan;
    lumivar::Natija<> och(const OynaSozlamasi&, const std::string&) override { return {}; }
    bool bormi(const std::string&) override { return false; }
    void korsat(const std::string&) override {}
    std::optional<Monitor> monitor(const std::string&) override { return std::nullopt; }
    void ipida(const std::function<void()>& ish) override { ish(); }
    void buyruq(const std::string&, const std::string&, bool, std::shared_ptr<lumivar::Javobchi> j) override {
        j->hal(nullptr);
    }
    lumivar::Natija<> yashirin_och(const std::string& kalit, const std::string& manzil) override {
        EXPECT_TRUE(manzil.starts_with(kalit)) << manzil;
        ochilgan.push_back(manzil);
        kalitlar.push_back(kalit);
        return {};
    }
    void yashirin_yop(const std::string& kalit) override { yopilgan.push_back(kalit); }
};

class BolakchiTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumivar::host::ServerSozlamalari s;
        s.dispatch = [](lumivar::Chaqiruv c) { c.javobchi->hal("1.0"); };
        s.buyruq_bormi = [](std::string_view b) { return b == "versiya"; };
        s.ruxsat_bormi = lumivar::ruxsat_bormi;
        s.media = std::make_shared<lumivar::test::MediaDoirasiDublyori>();
        server = std::make_unique<lumivar::host::Server>(std::move(s));
        port = server->port();
        bolakchilar = std::make_unique<Bolakchilar>(*server, oynalar);
        server->bolakchi_buyrugi_ornat([this](const std::string&, unsigned soni, const std::string& kanal, auto javobchi) {
            javobchi->hal(bolakchilar->och(soni, kanal));
        });
        main = yol(server->oyna_qosh("main"));
    }
    void TearDown() override { server->toxtat(); }

    // "/<token>/..." of an address "http://127.0.0.1:<port>/<token>/...".
    std::string yol(const std::string& manzil) const {
        return manzil.substr(std::string("http://127.0.0.1:").size() + std::to_string(port).size());
    }
    sinov::Javob post(const std::string& token_yoli, const std::string& buyruq, const json& args) {
        return sinov::sor(port, {verb::post, token_yoli + "ipc/" + buyruq, {{"Content-Type", "application/json"}}, args.dump()});
    }

    YashirinYozuvi oynalar;
    std::unique_ptr<lumivar::host::Server> server;
    std::unique_ptr<Bolakchilar> bolakchilar;
    std::uint16_t port = 0;
    std::string main;
};

TEST_F(BolakchiTest, EachHelperViewGetsATokenOfItsOwnAndIsServedOnlyThroughIt) {
    auto j = post(main, "oyna:bolakchilar", {{"soni", 3}, {"kanal", "eksport-0a1b2c3d"}});
    ASSERT_EQ(j.holat, 200) << j.tana;
    EXPECT_EQ(j.tana, "3");
    ASSERT_EQ(oynalar.ochilgan.size(), 3u);

    const std::regex shakl("^http://127\\.0\\.0\\.1:" + std::to_string(port) + "/([0-9a-f]{64})/bolakchi\\.html#eksport-0a1b2c3d$");
    std::set<std::string> tokenlar{main.substr(1, 64)};
    for (const std::string& manzil : oynalar.ochilgan) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(manzil, m, shakl)) << manzil;
        EXPECT_TRUE(tokenlar.insert(m[1]).second) << "a token used twice: " << manzil;
        const std::string sahifa = "/" + m[1].str() + "/bolakchi.html";
        EXPECT_EQ(sinov::ol(port, sahifa).holat, 200);
        // The same checks as every window's: a foreign Host or Origin is refused.
        EXPECT_EQ(sinov::ol(port, sahifa, {{"Host", "localhost:" + std::to_string(port)}}).holat, 403);
        EXPECT_EQ(sinov::ol(port, sahifa, {{"Origin", "http://127.0.0.1:1"}}).holat, 403);
        // Its page may call nothing, not even for more helpers.
        const std::string tok = "/" + m[1].str() + "/";
        EXPECT_EQ(post(tok, "versiya", json::object()).holat, 403);
        EXPECT_EQ(post(tok, "oyna:bolakchilar", {{"soni", 1}, {"kanal", "eksport-0a1b2c3d"}}).holat, 403);
    }
    // Without a token, or with one the host did not give, there is no page.
    EXPECT_EQ(sinov::ol(port, "/bolakchi.html").holat, 404);
    EXPECT_EQ(sinov::ol(port, "/" + std::string(64, 'a') + "/bolakchi.html").holat, 404);
}

TEST_F(BolakchiTest, OpeningAgainOrZeroClosesTheEarlierViewsAndTheirTokens) {
    ASSERT_EQ(post(main, "oyna:bolakchilar", {{"soni", 2}, {"kanal", "eksport-11111111"}}).tana, "2");
    const auto birinchi = oynalar.ochilgan;
    ASSERT_EQ(post(main, "oyna:bolakchilar", {{"soni", 1}, {"kanal", "eksport-22222222"}}).tana, "1");
    ASSERT_EQ(post(main, "oyna:bolakchilar", {{"soni", 0}, {"kanal", ""}}).tana, "0");
    ASSERT_EQ(oynalar.ochilgan.size(), 3u);
    EXPECT_EQ(oynalar.yopilgan, oynalar.kalitlar) << "each closed once, in order";
    for (const std::string& manzil : oynalar.ochilgan)
        EXPECT_EQ(sinov::ol(port, yol(manzil).substr(0, 66) + "bolakchi.html").holat, 404) << manzil;
    EXPECT_EQ(sinov::ol(port, main + "bolakchi.html").holat, 200) << "the main window keeps its token";
}

TEST_F(BolakchiTest, TheCountAndTheChannelNameAreChecked) {
    struct Hol {
        json args;
        std::string xato;
    };
    for (const Hol& h : {
             Hol{{{"soni", 9}, {"kanal", "eksport-0a1b2c3d"}}, "invalid args `soni` for command `oyna:bolakchilar`: more than 8"},
             Hol{{{"soni", 2}, {"kanal", "eksport/../x1"}}, "invalid args `kanal` for command `oyna:bolakchilar`: not a channel name"},
             Hol{{{"soni", 2}, {"kanal", "qisqa"}}, "invalid args `kanal` for command `oyna:bolakchilar`: not a channel name"},
             Hol{{{"soni", 2}, {"kanal", "eksport-0a1b2c3d#x"}}, "invalid args `kanal` for command `oyna:bolakchilar`: not a channel name"},
             Hol{{{"kanal", "eksport-0a1b2c3d"}}, "invalid args `soni` for command `oyna:bolakchilar`: missing required key soni"},
         }) {
        auto j = post(main, "oyna:bolakchilar", h.args);
        EXPECT_EQ(j.holat, 400) << h.args;
        EXPECT_EQ(json::parse(j.tana), h.xato) << h.args;
    }
    EXPECT_TRUE(oynalar.ochilgan.empty());
}

}  // namespace
