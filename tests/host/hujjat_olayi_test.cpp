// Two pages of one program over real sockets, with the program's own command table: a write of the
// project in one page reaches the other page as an event with the new version, and that page's
// write based on what it read earlier is refused.
#include "host/oyna.hpp"
#include "host/oynalar.hpp"
#include "host/server.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/dispatcher.hpp"
#include "lib/hujjat_versiya.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The windows layer is not used by these commands.
class OynasizQatlam final : public lumivar::host::OynaQatlami {
public:
    lumivar::Natija<> och(const lumivar::host::OynaSozlamasi&, const std::string&) override { return {}; }
    bool bormi(const std::string&) override { return false; }
    void korsat(const std::string&) override {}
    std::optional<lumivar::host::Monitor> monitor(const std::string&) override { return std::nullopt; }
    void ipida(const std::function<void()>& ish) override { ish(); }
    void buyruq(const std::string&, const std::string&, bool, std::shared_ptr<lumivar::Javobchi> j) override {
        j->hal(nullptr);
    }
};

TEST(HujjatOlayi, AWriteInOnePageReachesEveryPageAndTheOtherPagesOlderBaseIsRefused) {
    lumivar::test::TempDir d;
    lumivar::test::SinovIlova app;
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka);
    lumivar::test::write_bytes(papka / "loyiha.json", R"({"versiya": 13, "nom": "Xiva"})");

    lumivar::host::ServerSozlamalari s;
    s.dispatch = [&app](lumivar::Chaqiruv c) { ASSERT_TRUE(lumivar::dispatch_invoke(app.ilova, std::move(c))); };
    s.buyruq_bormi = [](std::string_view) { return true; };
    s.ruxsat_bormi = [](std::string_view oyna, std::string_view) { return oyna == "main"; };
    s.media = app.media;
    lumivar::host::Server server(std::move(s));
    OynasizQatlam qatlam;
    app.ilova.oynalar = std::make_shared<lumivar::host::ServerOynalar>(server, qatlam);
    const std::string manzil = server.oyna_qosh("main");
    const std::string yol = manzil.substr(manzil.find('/', std::string("http://").size()));

    sinov::Soket a(server.port(), yol), b(server.port(), yol);
    for (auto* s : {&a, &b}) ASSERT_TRUE(s->chaqir(1, "olay:tingla", {{"olay", lumivar::kHujjatYozildi}}).contains("javob"));

    const json oqildi_a = a.chaqir(2, "loyiha_oqi", {{"papka", papka.string()}, {"versiya", true}})["javob"];
    const json oqildi_b = b.chaqir(2, "loyiha_oqi", {{"papka", papka.string()}, {"versiya", true}})["javob"];
    ASSERT_EQ(oqildi_a, oqildi_b);
    const std::string v0 = oqildi_a["versiya"];

    // Page a picks a channel on the card.
    const json yozildi = a.chaqir(3, "loyiha_saqla",
                                  {{"papka", papka.string()},
                                   {"malumot", {{"versiya", 13}, {"nom", "Xiva"}, {"kanal", "k1"}}},
                                   {"asos", v0}})["javob"];
    const std::string v1 = yozildi["versiya"];
    const json olay = {{"olay", lumivar::kHujjatYozildi},
                       {"yuk", {{"yol", (papka / "loyiha.json").string()}, {"versiya", v1}}}};
    ASSERT_EQ(a.oldin.size(), 1u) << "the writing page hears its own write too";
    EXPECT_EQ(a.oldin[0], olay);
    EXPECT_EQ(b.oqi_json(), olay);

    // Page b saves the copy it read before: refused, and the channel stays.
    EXPECT_EQ(b.chaqir(4, "loyiha_saqla", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}, {"nom", "Xiva 2"}}}, {"asos", v0}}),
              json({{"id", 4}, {"xato", lumivar::kEskiAsos}}));
    EXPECT_EQ(a.chaqir(5, "loyiha_oqi", {{"papka", papka.string()}})["javob"]["kanal"], "k1");
    server.toxtat();
}

}  // namespace
