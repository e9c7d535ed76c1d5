// The commands around an export: a free name, free space, the save dialog and showing the file.
#include "eksport/eksport_sinovi.hpp"

#include "lib/fayl.hpp"

#include <filesystem>

namespace lumivar::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class EksportJoyTest : public EksportSinovi {};

TEST_F(EksportJoyTest, EksportNomAnswersTheFirstFreeNumberedName) {
    EXPECT_EQ(qiymat(chaqir("eksport_nom", {{"papka", d.path().string()}, {"nom", "Dars"}})), (d / "Dars.mp4").string());

    write_bytes(d / "Dars.mp4", "");
    write_bytes(d / "Dars (1).mp4", "");
    EXPECT_EQ(qiymat(chaqir("eksport_nom", {{"papka", d.path().string()}, {"nom", "Dars"}})),
              (d / "Dars (2).mp4").string());

    // Any entry takes the name: a folder, or a link to nothing.
    fs::create_directory(d / "Dars (2).mp4");
    fs::create_symlink(d / "yoq", d / "Dars (3).mp4");
    EXPECT_EQ(qiymat(chaqir("eksport_nom", {{"papka", d.path().string()}, {"nom", "Dars"}})),
              (d / "Dars (4).mp4").string());

    // A folder that does not exist yet has every name free.
    EXPECT_EQ(qiymat(chaqir("eksport_nom", {{"papka", (d / "eksport").string()}, {"nom", "Dars"}})),
              (d / "eksport" / "Dars.mp4").string());
}

TEST_F(EksportJoyTest, EksportNomRefusesNamesThatReachIntoOtherFolders) {
    for (std::string nom : {std::string("a/b"), std::string("../Dars"), std::string("a\\b"), std::string("a\0b", 3)})
        EXPECT_EQ(matn(chaqir("eksport_nom", {{"papka", d.path().string()}, {"nom", nom}})), "fayl nomi noto'g'ri");
}

TEST_F(EksportJoyTest, EksportNomGivesUpAfterNineThousandNineHundredAndNinetyNine) {
    write_bytes(d / "V.mp4", "");
    for (int n = 1; n <= 9999; ++n) write_bytes(d / ("V (" + std::to_string(n) + ").mp4"), "");
    EXPECT_EQ(matn(chaqir("eksport_nom", {{"papka", d.path().string()}, {"nom", "V"}})), "bo'sh nom topilmadi");
}

TEST_F(EksportJoyTest, EksportDiskMeasuresTheNearestExistingFolder) {
    auto javob = qiymat(chaqir("eksport_disk", {{"yol", (d / "eksport" / "yangi" / "Video.mp4").string()}}));
    ASSERT_TRUE(javob.is_number_unsigned()) << javob.dump();
    auto bevosita = free_disk_space(d.path());
    ASSERT_TRUE(bevosita);
    // Same volume; other programs may write meanwhile.
    EXPECT_NEAR(double(javob.get<std::uint64_t>()), double(*bevosita), 256.0 * 1024 * 1024);

    EXPECT_EQ(qiymat(chaqir("eksport_disk", {{"yol", (d / "hech-qayerda-yoq" / "Video.mp4").string()}})).is_number(), true);
    // A relative path is refused like every path argument, rather than measured in the working folder.
    EXPECT_EQ(matn(chaqir("eksport_disk", {{"yol", "hech-qayerda-yoq/Video.mp4"}})),
              "invalid args `yol` for command `eksport_disk`: yol to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)");
}

// Records what the save dialog was asked with.
class SaqlashDublyori : public DialoglarDublyori {
public:
    struct Sorov {
        std::string sarlavha, papka, nom;
        std::vector<FaylFiltri> filtrlar;
    };
    std::vector<Sorov> sorovlar;
    std::optional<std::string> xato_matni;

    Natija<std::optional<std::string>> saqlash(const std::string& sarlavha, const std::string& papka,
                                               const std::string& nom,
                                               const std::vector<FaylFiltri>& filtrlar) override {
        sorovlar.push_back({sarlavha, papka, nom, filtrlar});
        if (xato_matni) return xato(*xato_matni);
        return DialoglarDublyori::saqlash(sarlavha, papka, nom, filtrlar);
    }
};

class EksportJoyTanla : public EksportJoyTest {
protected:
    std::shared_ptr<SaqlashDublyori> dialog = std::make_shared<SaqlashDublyori>();
    EksportJoyTanla() { app.ilova.dialoglar = dialog; }

    Hodisa tanla(const std::string& papka) {
        return chaqir("eksport_joy_tanla",
                      {{"sarlavha", "Videoni qayerga saqlash"}, {"papka", papka}, {"nom", "Kurs 12.mp4"}});
    }
};

TEST_F(EksportJoyTanla, CancellingAnswersNullAfterAskingWithTheTitleFolderNameAndMp4Filter) {
    EXPECT_EQ(qiymat(tanla(d.path().string())), nullptr);
    ASSERT_EQ(dialog->sorovlar.size(), 1u);
    const auto& s = dialog->sorovlar[0];
    EXPECT_EQ(s.sarlavha, "Videoni qayerga saqlash");
    EXPECT_EQ(s.papka, d.path().string());
    EXPECT_EQ(s.nom, "Kurs 12.mp4");
    ASSERT_EQ(s.filtrlar.size(), 1u);
    EXPECT_EQ(s.filtrlar[0].nom, "MP4");
    EXPECT_EQ(s.filtrlar[0].kengaytmalar, std::vector<std::string>{"mp4"});
}

TEST_F(EksportJoyTanla, AStartFolderThatIsNotAnExistingFolderIsLeftOut) {
    write_bytes(d / "fayl.mp4", "");
    for (const fs::path& papka : {d / "yoq", d / "fayl.mp4"}) tanla(papka.string());
    ASSERT_EQ(dialog->sorovlar.size(), 2u);
    EXPECT_EQ(dialog->sorovlar[0].papka, "");
    EXPECT_EQ(dialog->sorovlar[1].papka, "");
}

TEST_F(EksportJoyTanla, TheChosenEntryIsAnsweredAsAPath) {
    dialog->saqlash_javoblari = {"/home/u/Videolar/Kurs 12.mp4", "file:///home/u/a%20b", "file://uzoq/x.mp4"};
    EXPECT_EQ(qiymat(tanla(d.path().string())), "/home/u/Videolar/Kurs 12.mp4");
    EXPECT_EQ(qiymat(tanla(d.path().string())), "/home/u/a b");  // the page adds ".mp4"
    EXPECT_EQ(matn(tanla(d.path().string())), "file://uzoq/x.mp4 manzilini fayl yo'liga aylantirib bo'lmadi");
}

TEST_F(EksportJoyTanla, ADialogFailurePassesThroughUnchanged) {
    dialog->xato_matni = "dialog ochilmadi";
    EXPECT_EQ(matn(tanla(d.path().string())), "dialog ochilmadi");
}

TEST_F(EksportJoyTest, EksportKorsatShowsOnlyAnExistingMp4File) {
    write_bytes(d / "Video.MP4", "");
    EXPECT_EQ(qiymat(chaqir("eksport_korsat", {{"yol", (d / "Video.MP4").string()}})), nullptr);
    EXPECT_EQ(app.ochuvchi->korsatilgan, std::vector<fs::path>{d / "Video.MP4"});

    write_bytes(d / "video.mov", "");
    write_bytes(d / ".mp4", "");
    fs::create_directory(d / "papka.mp4");
    for (const fs::path& yol : {d / "yoq.mp4", d / "video.mov", d / ".mp4", d / "papka.mp4"})
        EXPECT_EQ(matn(chaqir("eksport_korsat", {{"yol", yol.string()}})), "fayl topilmadi") << yol;
    EXPECT_EQ(matn(chaqir("eksport_korsat", {{"yol", (d / "Video.MP4").string() + std::string(1, '\0') + ".mp4"}})),
              "invalid args `yol` for command `eksport_korsat`: yol ichida nol bayt bo'lmasligi kerak");
    EXPECT_EQ(app.ochuvchi->korsatilgan.size(), 1u);

    app.ochuvchi->xato_matni = "fayl boshqaruvchisi ishga tushmadi";
    EXPECT_EQ(matn(chaqir("eksport_korsat", {{"yol", (d / "Video.MP4").string()}})),
              "fayl boshqaruvchisi ishga tushmadi");
}

}  // namespace
}  // namespace lumivar::test
