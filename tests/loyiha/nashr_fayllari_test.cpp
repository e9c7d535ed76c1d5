#include "loyiha/loyiha_sinovi.hpp"

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::Hodisa;

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR...";
const std::string kJpg = "\xFF\xD8\xFF\xE0jfif";

class NashrFayllari : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();

    json args(const std::string& nom, std::optional<std::string> matn = std::nullopt) {
        json a = {{"papka", papka.string()}, {"nom", nom}};
        if (matn) a["matn"] = *matn;
        return a;
    }
    Hodisa rasm(const std::string& nom, const std::string& baytlar) {
        return yukla("prevyu_rasm_yoz", baytlar, {{"papka", papka.string()}, {"nom", nom}});
    }
};

TEST_F(NashrFayllari, TextsGoToTheirOwnSubfolderAndReadBack) {
    for (const std::string ichki : {"seo", "prevyu"}) {
        SCOPED_TRACE(ichki);
        EXPECT_EQ(hal(ichki + "_oqi", args("seo.json")), nullptr);
        EXPECT_EQ(hal(ichki + "_yoz", args("seo.txt", "SARLAVHA\nOʻzbek\n")), (papka / ichki / "seo.txt").string());
        EXPECT_EQ(hal(ichki + "_oqi", args("seo.txt")), "SARLAVHA\nOʻzbek\n");
        EXPECT_EQ(rad(ichki + "_yoz", args("../loyiha.json", "{}")), "Fayl nomi noto'g'ri.");
        EXPECT_EQ(rad(ichki + "_oqi", args("rasm.png")), "Fayl nomi noto'g'ri.");
    }
    EXPECT_EQ(read_bytes(papka / "loyiha.json"), R"({"versiya": 13})");
}

TEST_F(NashrFayllari, ThumbnailBytesMustMatchTheirName) {
    EXPECT_EQ(qiymat(rasm("prevyu-1.png", kPng)), (papka / "prevyu" / "prevyu-1.png").string());
    EXPECT_EQ(qiymat(rasm("prevyu-2.jpg", kJpg)), (papka / "prevyu" / "prevyu-2.jpg").string());
    EXPECT_EQ(read_bytes(papka / "prevyu" / "prevyu-1.png"), kPng);
    EXPECT_EQ(matn(rasm("prevyu-3.png", kJpg)), "Rasm turi nomiga mos emas.");
    EXPECT_EQ(matn(rasm("prevyu-3.jpg", kPng)), "Rasm turi nomiga mos emas.");
    EXPECT_EQ(matn(rasm("prevyu-3.json", kPng)), "Fayl nomi noto'g'ri.");
    EXPECT_EQ(matn(rasm("../rasm/S001.png", kPng)), "Fayl nomi noto'g'ri.");
    EXPECT_EQ(entries(papka / "prevyu"), (std::set<std::string>{"prevyu-1.png", "prevyu-2.jpg"}));
}

TEST_F(NashrFayllari, CutOutsAreWrittenIntoTheSizeFolderUnderTheWorkFileRules) {
    auto cut = [&](const std::string& nom, const std::string& baytlar) {
        return yukla("olcham_rasm_yoz", baytlar, {{"papka", papka.string()}, {"nom", nom}});
    };
    EXPECT_EQ(qiymat(cut("s001.png", kPng)), (papka / "olcham" / "s001.png").string());
    EXPECT_EQ(qiymat(cut("s001-soya.png", kPng)), (papka / "olcham" / "s001-soya.png").string());
    EXPECT_EQ(read_bytes(papka / "olcham" / "s001-soya.png"), kPng);
    EXPECT_EQ(matn(cut("s002.png", kJpg)), "Rasm turi nomiga mos emas.");
    EXPECT_EQ(matn(cut("../loyiha.png", kPng)), "Fayl nomi noto'g'ri.");
    EXPECT_EQ(matn(cut("S003.png", kPng)), "Fayl nomi noto'g'ri.");
    EXPECT_EQ(matn(cut("s004.png", kPng + std::string(32u << 20, 'x'))), "Fayl juda katta.");
    EXPECT_EQ(matn(yukla("olcham_rasm_yoz", kPng, {{"papka", papka.string()}})), "nom yo'q");
    EXPECT_EQ(entries(papka / "olcham"), (std::set<std::string>{"s001.png", "s001-soya.png"}));
    EXPECT_EQ(read_bytes(papka / "loyiha.json"), R"({"versiya": 13})");
}

TEST_F(NashrFayllari, ShowingAThumbnailNeedsAFile) {
    EXPECT_EQ(rad("prevyu_korsat", args("prevyu-1.png")), "prevyu-1.png topilmadi.");
    fs::create_directories(papka / "prevyu" / "prevyu-2.png");
    EXPECT_EQ(rad("prevyu_korsat", args("prevyu-2.png")), "prevyu-2.png topilmadi.");
    EXPECT_EQ(rad("prevyu_korsat", args("prevyu.json")), "Fayl nomi noto'g'ri.");
    ASSERT_TRUE(rasm("prevyu-1.png", kPng).tur == Hodisa::hal);
    EXPECT_EQ(hal("prevyu_korsat", args("prevyu-1.png")), nullptr);
    ASSERT_EQ(app.ochuvchi->korsatilgan.size(), 1u);
    EXPECT_EQ(app.ochuvchi->korsatilgan[0], fs::absolute(papka / "prevyu" / "prevyu-1.png"));
}

TEST_F(NashrFayllari, TheSamplesFolderIsMadeAndGrantedToTheWindow) {
    const fs::path namuna = d / "ildiz" / "uz.lumivar.app" / "ovoz-namunalar";
    EXPECT_EQ(hal("namuna_papka", json::object()), namuna.string());
    EXPECT_TRUE(fs::is_directory(namuna));
    ASSERT_EQ(app.media->papkalar.size(), 1u);
    EXPECT_EQ(app.media->papkalar[0], namuna);

    app.media->rad_etiladi.insert(namuna);
    EXPECT_EQ(rad("namuna_papka", json::object()), "scope refused " + namuna.string());
}

}  // namespace
}  // namespace lumivar
