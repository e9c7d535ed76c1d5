#include "loyiha/loyiha_sinovi.hpp"

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;

class PromptlarYoz : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();
    json yoz(const std::string& matn, std::optional<bool> ustiga = std::nullopt) {
        json args = {{"papka", papka.string()}, {"matn", matn}};
        if (ustiga) args["ustiga"] = *ustiga;
        return hal("promptlar_yoz", args);
    }
};

TEST_F(PromptlarYoz, AnExistingQueueIsKeptUnlessReplacedAndThenBackedUp) {
    EXPECT_EQ(yoz("#TIZMOR 1\n\n[S001]\nbir\n"), true);
    EXPECT_EQ(read_bytes(papka / "promptlar.txt"), "#TIZMOR 1\n\n[S001]\nbir\n");

    EXPECT_EQ(yoz("ikki\n"), false);
    EXPECT_EQ(yoz("ikki\n", false), false);
    EXPECT_EQ(read_bytes(papka / "promptlar.txt"), "#TIZMOR 1\n\n[S001]\nbir\n");
    EXPECT_FALSE(fs::exists(papka / "promptlar.bak.txt"));

    EXPECT_EQ(yoz("ikki\n", true), true);
    EXPECT_EQ(read_bytes(papka / "promptlar.txt"), "ikki\n");
    EXPECT_EQ(read_bytes(papka / "promptlar.bak.txt"), "#TIZMOR 1\n\n[S001]\nbir\n");
    EXPECT_EQ(yoz("uch\n", true), true);
    EXPECT_EQ(read_bytes(papka / "promptlar.bak.txt"), "ikki\n");
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json", "promptlar.txt", "promptlar.bak.txt"}));
}

TEST_F(PromptlarYoz, AFolderNamedLikeTheQueueCountsAsOneAndIsNeverReplaced) {
    fs::create_directories(papka / "promptlar.txt");
    EXPECT_EQ(yoz("x\n"), false);
    EXPECT_EQ(rad("promptlar_yoz", {{"papka", papka.string()}, {"matn", "x"}, {"ustiga", true}}).rfind("promptlar.txt zaxirasini yozib bo'lmadi: ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(papka / "promptlar.txt"));
    EXPECT_EQ(rad("promptlar_yoz", {{"papka", (d / "yoq").string()}, {"matn", "x"}}).rfind("promptlar.txt faylini yozib bo'lmadi: ", 0), 0u);
}

class PaketOqi : public test::LoyihaSinovi {
protected:
    fs::path paket = d / "paket";
    PaketOqi() { fs::create_directories(paket); }
};

TEST_F(PaketOqi, ReadsTheTableChaptersScriptAndPromptFilesByName) {
    write_bytes(paket / "montaj.csv", "id,bob\nS001,Kirish\n");
    write_bytes(paket / "boblar.txt", "0:00 Kirish\n");
    fs::create_directories(paket / "rasm");
    fs::create_directories(paket / "video");
    write_bytes(paket / "rasm" / "S002.txt", "ikki");
    write_bytes(paket / "rasm" / "S001.txt", "bir");
    write_bytes(paket / "rasm" / "S001.png", "png");
    write_bytes(paket / "rasm" / "eslatma.TXT", "katta harf");
    fs::create_directories(paket / "rasm" / "papka.txt");
    write_bytes(paket / "video" / "S001.txt", "harakat");

    const json p = hal("paket_oqi", {{"papka", paket.string()}});
    EXPECT_EQ(p["montaj"], "id,bob\nS001,Kirish\n");
    EXPECT_EQ(p["boblar"], "0:00 Kirish\n");
    EXPECT_EQ(p["skript"], nullptr);
    EXPECT_EQ(p["rasmPromptlari"], (json{{"S001.txt", "bir"}, {"S002.txt", "ikki"}}));
    EXPECT_EQ(p["videoPromptlari"], (json{{"S001.txt", "harakat"}}));
}

TEST_F(PaketOqi, TextThatIsNotUtf8IsNotReadAsText) {
    write_bytes(paket / "montaj.csv", "id\n");
    write_bytes(paket / "boblar.txt", "0:00 Kiri\xFE\n");
    fs::create_directories(paket / "video");
    write_bytes(paket / "video" / "S001.txt", "harakat \xFF");
    EXPECT_EQ(rad("paket_oqi", {{"papka", paket.string()}}), "S001.txt faylini o'qib bo'lmadi: matn UTF-8 emas");

    fs::remove(paket / "video" / "S001.txt");
    EXPECT_EQ(hal("paket_oqi", {{"papka", paket.string()}})["boblar"], nullptr);

    write_bytes(paket / "montaj.csv", "id,bob\nS001,Kiri\xFE\n");
    EXPECT_EQ(rad("paket_oqi", {{"papka", paket.string()}}), "montaj.csv faylini o'qib bo'lmadi: matn UTF-8 emas");
}

TEST_F(PaketOqi, AFolderWithoutTheTableIsNoPackage) {
    EXPECT_EQ(rad("paket_oqi", {{"papka", paket.string()}}), "Bu papkada montaj.csv yo'q: stickman paketi emas.");
    fs::create_directories(paket / "montaj.csv");
    EXPECT_EQ(rad("paket_oqi", {{"papka", paket.string()}}).rfind("montaj.csv faylini o'qib bo'lmadi: ", 0), 0u);
}

TEST_F(PaketOqi, AFileOverSixteenMegabytesIsRefusedByName) {
    write_bytes(paket / "montaj.csv", "id\n");
    fs::create_directories(paket / "rasm");
    write_bytes(paket / "rasm" / "S001.txt", std::string((16u << 20) + 1, 'x'));
    EXPECT_EQ(rad("paket_oqi", {{"papka", paket.string()}}), "S001.txt faylini o'qib bo'lmadi: fayl 16 MB dan katta");
}

TEST_F(PaketOqi, TheWholeAnswerStaysWithinSixtyFourMegabytes) {
    write_bytes(paket / "montaj.csv", "id\n");
    fs::create_directories(paket / "rasm");
    for (int i = 1; i <= 5; ++i) write_bytes(paket / "rasm" / ("S00" + std::to_string(i) + ".txt"), std::string(14u << 20, 'x'));
    EXPECT_EQ(rad("paket_oqi", {{"papka", paket.string()}}), "S005.txt faylini o'qib bo'lmadi: paket 64 MB dan katta");
}

TEST_F(PaketOqi, AMissingPromptFolderGivesNoPromptsAndSkriptIsRead) {
    write_bytes(paket / "montaj.csv", "x");
    write_bytes(paket / "01-skript.md", "# Skript\n");
    const json p = hal("paket_oqi", {{"papka", paket.string()}});
    EXPECT_EQ(p["rasmPromptlari"], json::object());
    EXPECT_EQ(p["boblar"], nullptr);
    EXPECT_EQ(p["skript"], "# Skript\n");
}

TEST_F(PaketOqi, PickersAnswerPathsOrNothingWhenCancelled) {
    app.dialoglar->fayllar_javoblari.push_back(std::vector<std::string>{"/a/b.zip", "file:///c/d%20e.png"});
    EXPECT_EQ(hal("fayllar_tanla", {{"sarlavha", "Media"}}), json::array({"/a/b.zip", "/c/d e.png"}));
    EXPECT_EQ(hal("fayllar_tanla", {{"sarlavha", "Media"}}), json::array());
    app.dialoglar->papka_javoblari.push_back(std::string("file:///x/y"));
    EXPECT_EQ(hal("papka_tanla", {{"sarlavha", "Papka"}}), "/x/y");
    EXPECT_EQ(hal("papka_tanla", {{"sarlavha", "Papka"}}), nullptr);
    EXPECT_EQ(app.dialoglar->sarlavhalar, (std::vector<std::string>{"Media", "Media", "Papka", "Papka"}));
}

TEST_F(PaketOqi, TheTopicsDocumentIsKeptWhole) {
    EXPECT_EQ(hal("mavzular_oqi", json::object()), nullptr);
    const json doc = {{"versiya", 1}, {"oz", json::array()}, {"tarix", json::array()}, {"quiz", json::array()}};
    EXPECT_EQ(hal("mavzular_yoz", {{"malumot", doc}}), nullptr);
    EXPECT_EQ(hal("mavzular_oqi", json::object()), doc);
}

}  // namespace
}  // namespace lumivar
