#include "lib/hujjat.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <gmock/gmock.h>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;
using ::testing::StartsWith;

class SonggilarVaArxiv : public test::LoyihaSinovi {
protected:
    fs::path ilova_papkasi = d / "ildiz" / "uz.lumivar.app";
};

TEST_F(SonggilarVaArxiv, DocumentsReadAsNullUntilWrittenThenComeBackWhole) {
    EXPECT_EQ(hal("songgilar_oqi", json::object()), nullptr);
    EXPECT_EQ(hal("arxiv_oqi", json::object()), nullptr);

    json songgilar = {{"versiya", 1},
                      {"loyihalar", {{{"yol", "/home/u/Yuklamalar/Lumivar/Xiva"}, {"nom", "Xiva"}, {"ochilgan", "2025-03-01T10:00:00.000Z"}}}}};
    EXPECT_EQ(hal("songgilar_yoz", {{"malumot", songgilar}}), nullptr);
    EXPECT_EQ(read_bytes(ilova_papkasi / "songgi-loyihalar.json"), json_matni(songgilar));
    EXPECT_EQ(hal("songgilar_oqi", json::object()), songgilar);

    // The page's own normalisation decides what a list holds; any value is kept as it came.
    EXPECT_EQ(hal("songgilar_yoz", {{"malumot", json::array({1, "x"})}}), nullptr);
    EXPECT_EQ(hal("songgilar_oqi", json::object()), json::array({1, "x"}));
}

TEST_F(SonggilarVaArxiv, ArchiveWriteStoresTheDocumentThenReplacesTheMarkdown) {
    json arxiv = {{"versiya", 1}, {"keyingiId", 2}, {"yozuvlar", {{{"id", 1}, {"loyiha", "/p/a"}, {"mavzu", "Xiva"}}}}};
    const std::string md = "# Video arxivi\n\nJami: 1 ta video.\n";
    EXPECT_EQ(hal("arxiv_yoz", {{"malumot", arxiv}, {"md", md}}), (ilova_papkasi / "video-arxiv.md").string());
    EXPECT_EQ(hal("arxiv_oqi", json::object()), arxiv);
    EXPECT_EQ(read_bytes(ilova_papkasi / "video-arxiv.md"), md);

    EXPECT_EQ(hal("arxiv_yoz", {{"malumot", arxiv}, {"md", "# Video arxivi\n"}}), (ilova_papkasi / "video-arxiv.md").string());
    EXPECT_EQ(read_bytes(ilova_papkasi / "video-arxiv.md"), "# Video arxivi\n");
    EXPECT_EQ(entries(ilova_papkasi), (std::set<std::string>{"video-arxiv.json", "video-arxiv.md", "qulflar"}));
    EXPECT_TRUE(entries(ilova_papkasi / "qulflar").empty()) << "a write left its lock file";
}

TEST_F(SonggilarVaArxiv, AMarkdownThatCannotBeWrittenIsReportedAfterTheDocumentIsStored) {
    fs::create_directories(ilova_papkasi / "video-arxiv.md" / "ichida");
    json arxiv = {{"versiya", 1}, {"keyingiId", 1}, {"yozuvlar", json::array()}};
    EXPECT_EQ(rad("arxiv_yoz", {{"malumot", arxiv}, {"md", "# Video arxivi\n"}}),
              "video-arxiv.md faylini yozib bo'lmadi: bu fayl emas, papka");
    EXPECT_EQ(hal("arxiv_oqi", json::object()), arxiv);
    EXPECT_EQ(entries(ilova_papkasi), (std::set<std::string>{"video-arxiv.json", "video-arxiv.md", "qulflar"}));
    EXPECT_TRUE(entries(ilova_papkasi / "qulflar").empty()) << "a write left its lock file";
}

TEST_F(SonggilarVaArxiv, ReadersPassOnTheDocumentReadersSentences) {
    fs::create_directories(ilova_papkasi);
    write_bytes(ilova_papkasi / "video-arxiv.json", "{\"versiya\": 1,");
    EXPECT_THAT(rad("arxiv_oqi", json::object()), StartsWith("video-arxiv.json fayli buzilgan: "));
    fs::create_directories(ilova_papkasi / "songgi-loyihalar.json");
    EXPECT_EQ(rad("songgilar_oqi", json::object()), "songgi-loyihalar.json faylini o'qib bo'lmadi: bu fayl emas, papka");
}

// Text in a three-byte script (Devanagari, a narration language) at a field's limit.
std::string harflar(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += "\u0915";
    return out;
}

// A project folder named at the file system's 255-byte limit.
std::string loyiha_yoli(int i) {
    return "/home/foydalanuvchi/Downloads/Lumivar/" + std::to_string(i) + harflar(83);
}

TEST_F(SonggilarVaArxiv, TheLargestArchiveAndTopicsDocumentTheirOwnersKeepAreWrittenAndReadBack) {
    // Every text at its limit: the 20,000 archive entries of exported videos...
    json yozuvlar = json::array();
    for (int i = 1; i <= 20000; ++i)
        yozuvlar.push_back({{"id", i},
                            {"loyiha", loyiha_yoli(i)},
                            {"sana", "2026-12-15"},
                            {"kanalId", "k-miq3x0ab-4fz9qk"},
                            {"kanal", harflar(60)},
                            {"til", "hi"},
                            {"format", "16:9"},
                            {"uzunlik", 734},
                            {"tur", "oddiy"},
                            {"sarlavha", harflar(150)},
                            {"mavzu", harflar(150)},
                            {"kalitlar", json::array({harflar(40), harflar(40), harflar(40), harflar(40), harflar(40),
                                                      harflar(40), harflar(40), harflar(40)})},
                            {"mazmun", harflar(220)},
                            {"muqova", "prevyu-12.png"},
                            {"seo", true}});
    const json arxiv = {{"versiya", 1}, {"keyingiId", 20001}, {"yozuvlar", std::move(yozuvlar)}};
    ASSERT_EQ(hal("arxiv_yoz", {{"malumot", arxiv}, {"md", "# Video arxivi\n"}}), (ilova_papkasi / "video-arxiv.md").string());
    EXPECT_EQ(hal("arxiv_oqi", json::object()), arxiv);

    // ...and the topics: 500 own topics, 2,000 used topics and 2,000 quiz questions.
    json oz = json::array(), tarix = json::array(), quiz = json::array();
    for (int i = 0; i < 500; ++i)
        oz.push_back({{"id", "oz-miq3x0ab-" + std::to_string(i)},
                      {"sarlavha", harflar(150)},
                      {"ilgak", harflar(200)},
                      {"toifa", "sivilizatsiya"},
                      {"shablonlar", json::array({"o-miq3x0ab-4fz9qk", "o-miq3x0ab-4fz9ql", "o-miq3x0ab-4fz9qm",
                                                  "o-miq3x0ab-4fz9qn", "o-miq3x0ab-4fz9qo", "o-miq3x0ab-4fz9qp",
                                                  "o-miq3x0ab-4fz9qq", "o-miq3x0ab-4fz9qr", "o-miq3x0ab-4fz9qs",
                                                  "o-miq3x0ab-4fz9qt"})},
                      {"kanalId", "k-miq3x0ab-4fz9qk"},
                      {"yaratildi", "2026-12-15T10:00:00.000Z"}});
    for (int i = 0; i < 2000; ++i) {
        tarix.push_back({{"kanalId", "k-miq3x0ab-4fz9qk"},
                         {"mavzu", harflar(500)},
                         {"sarlavha", harflar(150)},
                         {"katalogId", "tar-01"},
                         {"loyiha", loyiha_yoli(i)},
                         {"sana", "2026-12-15T10:00:00.000Z"}});
        quiz.push_back({{"kanalId", "k-miq3x0ab-4fz9qk"},
                        {"savol", harflar(700)},
                        {"javob", harflar(120)},
                        {"loyiha", loyiha_yoli(i)},
                        {"sana", "2026-12-15T10:00:00.000Z"}});
    }
    const json mavzular = {{"versiya", 1}, {"oz", std::move(oz)}, {"tarix", std::move(tarix)}, {"quiz", std::move(quiz)}};
    ASSERT_EQ(hal("mavzular_yoz", {{"malumot", mavzular}}), nullptr);
    EXPECT_EQ(hal("mavzular_oqi", json::object()), mavzular);
}

TEST_F(SonggilarVaArxiv, WithoutADataFolderEveryCommandGivesTheResolversText) {
    app.papkalar->ildiz.reset();
    EXPECT_EQ(rad("songgilar_oqi", json::object()), kUyPapkasiTopilmadi);
    EXPECT_EQ(rad("songgilar_yoz", {{"malumot", json::object()}}), kUyPapkasiTopilmadi);
    EXPECT_EQ(rad("arxiv_oqi", json::object()), kUyPapkasiTopilmadi);
    EXPECT_EQ(rad("arxiv_yoz", {{"malumot", json::object()}, {"md", ""}}), kUyPapkasiTopilmadi);
    EXPECT_EQ(rad("arxiv_korsat", json::object()), kUyPapkasiTopilmadi);
}

TEST_F(SonggilarVaArxiv, ShowingTheArchiveNeedsItsMarkdownFile) {
    EXPECT_EQ(rad("arxiv_korsat", json::object()), "video-arxiv.md topilmadi.");
    fs::create_directories(ilova_papkasi / "video-arxiv.md");
    EXPECT_EQ(rad("arxiv_korsat", json::object()), "video-arxiv.md topilmadi.");
    EXPECT_TRUE(app.ochuvchi->korsatilgan.empty());

    fs::remove(ilova_papkasi / "video-arxiv.md");
    ASSERT_EQ(hal("arxiv_yoz", {{"malumot", {{"versiya", 1}}}, {"md", "# Video arxivi\n"}}), (ilova_papkasi / "video-arxiv.md").string());
    EXPECT_EQ(hal("arxiv_korsat", json::object()), nullptr);
    EXPECT_EQ(app.ochuvchi->korsatilgan, std::vector<fs::path>{ilova_papkasi / "video-arxiv.md"});

    app.ochuvchi->xato_matni = "bunday fayl yoki papka yo'q";
    EXPECT_EQ(rad("arxiv_korsat", json::object()), "bunday fayl yoki papka yo'q");
}

}  // namespace
}  // namespace lumivar
