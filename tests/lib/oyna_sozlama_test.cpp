#include "lib/oyna_sozlama.hpp"

#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

namespace lumivar {
namespace {

class OynaSozlama : public ::testing::Test {
protected:
    test::TempDir d;
    test::SinovIlova app;
    fs::path papka = d / "uz.lumivar.app";

    OynaSozlama() { app.papkalar->ildiz = d.path(); }

    test::Hodisa chaqir(const std::string& buyruq, json args) { return test::bir_javob(app.ilova, buyruq, std::move(args)); }
    void oyna_json(const std::string& matn) {
        fs::create_directories(papka);
        test::write_bytes(papka / "oyna.json", matn);
    }
};

TEST_F(OynaSozlama, OnlyTheBooleanTrueInAnObjectTurnsTheStrongCardOn) {
    struct Hol {
        std::optional<std::string> fayl;
        bool kutilgan;
    };
    for (const Hol& h : {Hol{std::nullopt, false}, Hol{R"({"kuchliKarta": true})", true},
                         Hol{R"({"kuchliKarta": true, "boshqa": 1})", true}, Hol{R"({"kuchliKarta": false})", false},
                         Hol{R"({"kuchliKarta": "true"})", false}, Hol{R"({"kuchliKarta": 1})", false},
                         Hol{R"({"kuchliKarta": null})", false}, Hol{R"({})", false}, Hol{R"([true])", false},
                         Hol{"true", false}, Hol{"", false}, Hol{R"({"kuchliKarta": tr)", false}}) {
        fs::remove_all(papka);
        if (h.fayl) oyna_json(*h.fayl);
        EXPECT_EQ(read_strong_gpu_flag(*app.papkalar), h.kutilgan) << h.fayl.value_or("<fayl yo'q>");
        auto javob = chaqir("karta_oqi", json::object());
        EXPECT_EQ(javob.tur, test::Hodisa::hal);
        EXPECT_EQ(javob.qiymat, json(h.kutilgan)) << h.fayl.value_or("<fayl yo'q>");
    }
}

TEST_F(OynaSozlama, AnUnknownDataFolderReadsAsFalse) {
    app.papkalar->ildiz.reset();
    EXPECT_FALSE(read_strong_gpu_flag(*app.papkalar));
    EXPECT_EQ(chaqir("karta_oqi", json::object()).qiymat, json(false));
}

TEST_F(OynaSozlama, WritingKeepsOnlyTheFlagAndTheNextReadSeesIt) {
    oyna_json(R"({"kuchliKarta": false, "eski": [1, 2]})");
    auto javob = chaqir("karta_yoz", {{"kuchli", true}});
    EXPECT_EQ(javob.tur, test::Hodisa::hal);
    EXPECT_EQ(javob.qiymat, json(nullptr));
    EXPECT_EQ(json::parse(test::read_bytes(papka / "oyna.json")), (json{{"kuchliKarta", true}}));
    EXPECT_EQ(chaqir("karta_oqi", json::object()).qiymat, json(true));

    chaqir("karta_yoz", {{"kuchli", false}});
    EXPECT_EQ(test::read_bytes(papka / "oyna.json"), "{\n  \"kuchliKarta\": false\n}");
}

TEST_F(OynaSozlama, WritingCreatesTheDataFolderAndReportsAnUnknownOne) {
    EXPECT_EQ(chaqir("karta_yoz", {{"kuchli", true}}).tur, test::Hodisa::hal);
    EXPECT_TRUE(fs::exists(papka / "oyna.json"));

    app.papkalar->ildiz.reset();
    auto javob = chaqir("karta_yoz", {{"kuchli", true}});
    EXPECT_EQ(javob.tur, test::Hodisa::rad);
    EXPECT_EQ(javob.qiymat, json(kUyPapkasiTopilmadi));
}

TEST_F(OynaSozlama, TheFlagArgumentIsChecked) {
    EXPECT_EQ(chaqir("karta_yoz", json::object()).qiymat,
              json("invalid args `kuchli` for command `karta_yoz`: missing required key kuchli"));
    EXPECT_EQ(chaqir("karta_yoz", {{"kuchli", "true"}}).qiymat,
              json("invalid args `kuchli` for command `karta_yoz`: invalid type: string, expected a boolean"));
    EXPECT_FALSE(fs::exists(papka / "oyna.json"));
}

TEST_F(OynaSozlama, VersionIsTheContextsTextExactly) {
    EXPECT_EQ(chaqir("versiya", json::object()).qiymat, json("0.10.3"));
}

TEST(BrauzerArgumentlari, TheSwitchFollowsTheEntrysOwnArgumentsOrTheDefault) {
    const std::string standart = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";
    EXPECT_EQ(brauzer_argumentlari(std::nullopt, false), std::nullopt);
    EXPECT_EQ(brauzer_argumentlari(std::nullopt, true), standart + " --force_high_performance_gpu");
    EXPECT_EQ(brauzer_argumentlari("--lang=uz", true), "--lang=uz --force_high_performance_gpu");
    EXPECT_EQ(brauzer_argumentlari("--lang=uz", false), "--lang=uz");
}

}  // namespace
}  // namespace lumivar
