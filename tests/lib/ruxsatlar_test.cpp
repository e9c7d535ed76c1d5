#include "lib/ruxsatlar.hpp"

#include "host/qismlar.hpp"
#include "lib/buyruqlar.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumivar {
namespace {

std::set<std::string> dastur_buyruqlari(std::string_view oyna) {
    std::set<std::string> out;
    for (const Ruxsat& r : ruxsat_jadvali())
        if (r.buyruq.find(':') == std::string_view::npos && ruxsat_bormi(oyna, r.buyruq)) out.emplace(r.buyruq);
    return out;
}

TEST(Ruxsatlar, MainMayCallEveryOneOfTheProgramsCommands) {
    auto main = dastur_buyruqlari("main");
    EXPECT_EQ(main.size(), 119u);
    EXPECT_EQ(ruxsat_jadvali().size(), 124u);
    for (const char* nom : {"loyiha_saqla", "aqlli_och", "yordamchi_och", "versiya", "zip_och", "kalit_ochir_n", "montaj_tut"})
        EXPECT_TRUE(main.contains(nom)) << nom;
}

TEST(Ruxsatlar, TheAssistantWindowGetsExactlyItsFifteen) {
    const std::set<std::string> kutilgan{
        "ai_sozlama_oqi", "ai_yoz",         "aqlli_oqi",      "aqlli_yoz",    "fayllar_tanla",
        "flow_och",       "kalit_holati",   "media_ruxsat",   "nusxa_yoz",    "papka_holati",
        "personajlar_oqi", "sahna_nusxa",   "shablonlar_oqi", "ssenariy_oqi", "yuklamalar_yangi",
    };
    EXPECT_EQ(dastur_buyruqlari("yordamchi"), kutilgan);
    for (const char* nom : {"loyiha_saqla", "aqlli_och", "yordamchi_och", "kalit_saqla", "paket_korsat", "montaj_ber"})
        EXPECT_FALSE(ruxsat_bormi("yordamchi", nom)) << nom;
}

TEST(Ruxsatlar, HostCommandsGoToTheWindowThatNeedsThem) {
    struct Hol {
        const char* buyruq;
        bool main, yordamchi;
    };
    for (const Hol& h : {Hol{"olay:tingla", true, true}, Hol{"olay:bekor", true, true},
                         Hol{"oyna:toliq_ekran", true, false}, Hol{"oyna:ustida", false, true},
                         Hol{"oyna:yopishga_tayyor", true, true},
                         Hol{"olay:yubor", false, false}, Hol{"dialog:och", false, false}}) {
        EXPECT_EQ(ruxsat_bormi("main", h.buyruq), h.main) << h.buyruq;
        EXPECT_EQ(ruxsat_bormi("yordamchi", h.buyruq), h.yordamchi) << h.buyruq;
    }
}

TEST(Ruxsatlar, AnyOtherWindowLabelCanCallNothing) {
    for (std::string_view oyna : {"", "Main", "main ", "yordamchi2", "boshqa"})
        for (const Ruxsat& r : ruxsat_jadvali()) EXPECT_FALSE(ruxsat_bormi(oyna, r.buyruq)) << oyna << " " << r.buyruq;
}

TEST(Ruxsatlar, NamesMatchExactly) {
    EXPECT_FALSE(ruxsat_bormi("main", "Versiya"));
    EXPECT_FALSE(ruxsat_bormi("main", "versiya "));
    EXPECT_FALSE(ruxsat_bormi("main", "kalit_ochir_"));
}

TEST(Ruxsatlar, EveryCommandInTheDispatchersTableIsGrantedToMain) {
    for (std::string_view nom : host::buyruq_jadvali().nomlar()) EXPECT_TRUE(ruxsat_bormi("main", nom)) << nom;
}

TEST(Ruxsatlar, RefusalNamesTheCommand) {
    EXPECT_EQ(ruxsat_rad_matni("loyiha_saqla"), "Command loyiha_saqla not allowed by ACL");
}

}  // namespace
}  // namespace lumivar
