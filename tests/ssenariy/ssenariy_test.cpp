#include "lib/hujjat.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gmock/gmock.h>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;
using ::testing::StartsWith;

class Ssenariy : public test::BuyruqSinovi {
protected:
    Ssenariy() { app.papkalar->ildiz = d / "ildiz"; }
    fs::path loyiha = d / "loyiha";
    fs::path ish = loyiha / "ssenariy" / "ish.json";

    json yoz(const json& malumot, const std::string& manbalar = "") {
        return chaqir("ssenariy_yoz", {{"papka", loyiha.string()}, {"malumot", malumot}, {"manbalar", manbalar}}).qiymat;
    }
};

TEST_F(Ssenariy, TheDocumentReadsAsNullUntilWrittenAndTheSourcesGoBesideIt) {
    EXPECT_EQ(hal("ssenariy_oqi", {{"papka", loyiha.string()}}), nullptr);
    const json hujjat = {{"versiya", 3}, {"mavzu", "Uyqu ✓"}};
    EXPECT_EQ(yoz(hujjat, "# Uyqu\n\n## Reja\n\n- [a](https://a.uz)\n"), nullptr);
    EXPECT_EQ(read_bytes(ish), json_matni(hujjat));
    EXPECT_EQ(read_bytes(loyiha / "ssenariy" / "manbalar.md"), "# Uyqu\n\n## Reja\n\n- [a](https://a.uz)\n");
    EXPECT_EQ(hal("ssenariy_oqi", {{"papka", loyiha.string()}}), hujjat);

    // Blank sources leave the earlier file as it was.
    EXPECT_EQ(yoz({{"versiya", 3}, {"mavzu", "Boshqa"}}, " \n\t "), nullptr);
    EXPECT_EQ(read_bytes(loyiha / "ssenariy" / "manbalar.md"), "# Uyqu\n\n## Reja\n\n- [a](https://a.uz)\n");
    EXPECT_EQ(entries(loyiha / "ssenariy"), (std::set<std::string>{"ish.json", "manbalar.md"}));
}

TEST_F(Ssenariy, BlankSourcesWriteNoSourcesFile) {
    EXPECT_EQ(yoz({{"versiya", 3}}, "   \n"), nullptr);
    EXPECT_EQ(entries(loyiha / "ssenariy"), (std::set<std::string>{"ish.json"}));
}

TEST_F(Ssenariy, ANewerStoredDocumentIsNeverWrittenOverAndAnOlderOneKeepsOneBackup) {
    fs::create_directories(ish.parent_path());
    const std::string yangiroq = R"({"versiya": 4, "mavzu": "kelajak"})";
    write_bytes(ish, yangiroq);
    for (const json& yangi : {json{{"versiya", 3}}, json{{"versiya", "5"}}, json{{"mavzu", "x"}}, json::array()}) {
        SCOPED_TRACE(yangi.dump());
        EXPECT_EQ(chaqir("ssenariy_yoz", {{"papka", loyiha.string()}, {"malumot", yangi}, {"manbalar", "- x"}}).qiymat,
                  "ssenariy/ish.json dasturning yangiroq versiyasida yozilgan: dasturni yangilang.");
    }
    EXPECT_EQ(read_bytes(ish), yangiroq);
    EXPECT_EQ(entries(ish.parent_path()), (std::set<std::string>{"ish.json"}));

    write_bytes(ish, R"({"versiya": 2, "mavzu": "eski"})");
    EXPECT_EQ(yoz({{"versiya", 3}, {"mavzu", "yangi"}}), nullptr);
    EXPECT_EQ(yoz({{"versiya", 3}, {"mavzu", "yana"}}), nullptr);
    EXPECT_EQ(read_bytes(ish.parent_path() / "ish.v2.bak.json"), R"({"versiya": 2, "mavzu": "eski"})");
    EXPECT_EQ(entries(ish.parent_path()), (std::set<std::string>{"ish.json", "ish.v2.bak.json"}));
}

TEST_F(Ssenariy, ABrokenOrUnreadableStoredDocumentFailsTheReadButNotTheWrite) {
    fs::create_directories(ish.parent_path());
    write_bytes(ish, "{\"versiya\": 9,");
    EXPECT_THAT(rad("ssenariy_oqi", {{"papka", loyiha.string()}}), StartsWith("ish.json fayli buzilgan: "));
    EXPECT_EQ(yoz({{"versiya", 3}}), nullptr);
    EXPECT_EQ(hal("ssenariy_oqi", {{"papka", loyiha.string()}}), (json{{"versiya", 3}}));

    fs::remove(ish);
    fs::create_directories(ish);
    EXPECT_EQ(rad("ssenariy_oqi", {{"papka", loyiha.string()}}), "ish.json faylini o'qib bo'lmadi: bu fayl emas, papka");
}

TEST_F(Ssenariy, TheOutsideWorkFolderIsMadeWithItsAnswerCache) {
    const fs::path kutilgan = d / "ildiz" / "uz.lumivar.app" / "usta-ai";
    EXPECT_EQ(hal("usta_ai_papka", json::object()), kutilgan.string());
    EXPECT_TRUE(fs::is_directory(kutilgan / "ssenariy" / "kesh"));
    EXPECT_EQ(hal("usta_ai_papka", json::object()), kutilgan.string());
}

TEST_F(Ssenariy, ScriptFilesAreReadAsBytesOnlyWhenTextAndSmall) {
    fs::create_directories(d / "f");
    write_bytes(d / "f" / "1-qism.MD", "## Hook\n\xEF\xBB\xBFmatn");
    const test::Hodisa h = chaqir("skript_oqi", {{"yol", (d / "f" / "1-qism.MD").string()}});
    EXPECT_EQ(h.tur, test::Hodisa::baytlar);
    EXPECT_EQ(h.xom, "## Hook\n\xEF\xBB\xBFmatn");
    write_bytes(d / "f" / "rasm.png", "x");
    EXPECT_EQ(rad("skript_oqi", {{"yol", (d / "f" / "rasm.png").string()}}), "Skript .txt yoki .md fayl bo'lishi kerak");
    write_bytes(d / "f" / "katta.txt", "");
    fs::resize_file(d / "f" / "katta.txt", 16 * 1024 * 1024 + 1);
    EXPECT_EQ(rad("skript_oqi", {{"yol", (d / "f" / "katta.txt").string()}}), "Skript fayli juda katta (16 MB dan ortiq)");
}

TEST_F(Ssenariy, TheScriptDialogOffersTextFilesAndAnswersPaths) {
    app.dialoglar->fayllar_javoblari.push_back(std::vector<std::string>{"/a/1.txt", "file:///a/%D0%B1.md"});
    EXPECT_EQ(hal("skript_tanla", {{"sarlavha", "Skript fayllari"}}), (json{"/a/1.txt", "/a/б.md"}));
    EXPECT_EQ(hal("skript_tanla", {{"sarlavha", "Yana"}}), json::array());
    EXPECT_EQ(app.dialoglar->sarlavhalar, (std::vector<std::string>{"Skript fayllari", "Yana"}));
}

}  // namespace
}  // namespace lumivar
