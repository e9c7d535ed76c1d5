// The export file sink: open, positional writes, close under the final name, cancel and restart.
#include "eksport/eksport_sinovi.hpp"

#include "eksport/eksport_fayl.hpp"
#include "lib/fd_io.hpp"

#include <cerrno>
#include <filesystem>
#include <regex>
#include <unistd.h>

namespace lumivar::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class EksportFaylTest : public EksportSinovi {
protected:
    fs::path manzil = d / "eksport" / "Video.mp4";

    // The names in `papka`, with a working file's random part shown as "<r>".
    std::set<std::string> nomlar(const fs::path& papka) {
        std::set<std::string> out;
        for (const std::string& nom : entries(papka)) out.insert(std::regex_replace(nom, kTasodif, ".<r>.qism"));
        return out;
    }
    // The one working file in the target's folder.
    fs::path ishchi() {
        for (const std::string& nom : entries(manzil.parent_path()))
            if (std::regex_match(nom, std::regex(R"(Video\.mp4\.[0-9a-f]{12}\.qism)"))) return manzil.parent_path() / nom;
        return manzil.parent_path() / "<no working file>";
    }
    const std::regex kTasodif{R"(\.[0-9a-f]{12}\.qism$)"};

    void och(const fs::path& yol) { EXPECT_EQ(qiymat(chaqir("eksport_och", {{"yol", yol.string()}})), nullptr); }
    void yozildi(const std::string& bolak, const std::string& pozitsiya) {
        EXPECT_EQ(qiymat(yoz(bolak, pozitsiya)), nullptr) << "at " << pozitsiya;
    }
};

TEST_F(EksportFaylTest, ChunksWrittenOutOfOrderGiveTheExactFileUnderTheFinalNameOnlyAfterClosing) {
    och(manzil);  // the folder does not exist yet
    EXPECT_TRUE(fs::is_regular_file(ishchi()));
    EXPECT_FALSE(fs::exists(manzil));

    // As the muxer does: the body in chunks, then back to the start to finish the header.
    yozildi("CCCC", "8");
    yozildi("DDDD", "12");
    yozildi("00000000", "0");
    yozildi("hd", "+2");
    EXPECT_FALSE(fs::exists(manzil));

    json javob = qiymat(chaqir("eksport_yop"));
    EXPECT_EQ(javob, (json{{"fayl", manzil.string()}, {"baytlar", 16}}));
    EXPECT_EQ(read_bytes(manzil), "00hd0000CCCCDDDD");
    EXPECT_EQ(entries(d / "eksport"), (std::set<std::string>{"Video.mp4"}));
}

TEST_F(EksportFaylTest, AnUpperCaseTargetIsWrittenAsLowerCaseMp4Qism) {
    och(d / "Video.MP4");
    EXPECT_EQ(nomlar(d.path()), (std::set<std::string>{"Video.mp4.<r>.qism"}));
    yozildi("x", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop")), (json{{"fayl", (d / "Video.MP4").string()}, {"baytlar", 1}}));
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"Video.MP4"}));
}

TEST_F(EksportFaylTest, ClosingReplacesAnEarlierFileOfTheSameName) {
    fs::create_directories(manzil.parent_path());
    write_bytes(manzil, "an older, longer export");
    och(manzil);
    yozildi("new", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop")), (json{{"fayl", manzil.string()}, {"baytlar", 3}}));
    EXPECT_EQ(read_bytes(manzil), "new");
}

TEST_F(EksportFaylTest, AWriteBeyondTheEndExtendsTheFileWithZeros) {
    och(manzil);
    yozildi("end", "1048576");
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 1048579);
    EXPECT_EQ(read_bytes(manzil), std::string(1048576, '\0') + "end");
}

TEST_F(EksportFaylTest, TargetsThatAreNotMp4NamesAreRefusedAndNothingIsCreated) {
    for (std::string yol : {(d / "video.mov").string(), (d / ".mp4").string(), (d / "Video.mp4.bak").string(),
                            (d / "sub" / "").string(), (d / "..").string()}) {
        EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", yol}})), "fayl .mp4 bo'lishi kerak") << yol;
    }
    EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", ""}})),
              "invalid args `yol` for command `eksport_och`: yol to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)");
    EXPECT_TRUE(entries(d.path()).empty());
}

TEST_F(EksportFaylTest, ATargetWithANulByteIsRefusedRatherThanCutShortOntoAnotherFile) {
    write_bytes(d / "a", "keep me");
    och(manzil);
    yozildi("xy", "0");
    std::string yol = (d / "a").string() + std::string(1, '\0') + "b.mp4";
    EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", yol}})), fd_io::system_text(EINVAL));
    EXPECT_EQ(read_bytes(d / "a"), "keep me");
    // The export already running is left as it was.
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 2);
    EXPECT_EQ(read_bytes(manzil), "xy");
}

TEST_F(EksportFaylTest, AFailedOpenReportsTheSystemText) {
    write_bytes(d / "fayl", "");
    EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", (d / "fayl" / "Video.mp4").string()}})),
              std::make_error_code(std::errc::not_a_directory).message());
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
}

TEST_F(EksportFaylTest, PozitsiyaIsPlainDecimalWithAnOptionalPlus) {
    och(manzil);
    yozildi("+", "+3");
    yozildi("0", "0000");
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 4);
    EXPECT_EQ(read_bytes(manzil), std::string("0\0\0+", 4));
}

TEST_F(EksportFaylTest, AMissingOrUnreadablePozitsiyaWritesNothing) {
    och(manzil);
    yozildi("ok", "0");
    for (std::optional<std::string> pozitsiya :
         {std::optional<std::string>(), std::optional<std::string>("-1"), std::optional<std::string>("12a"),
          std::optional<std::string>(""), std::optional<std::string>("+"), std::optional<std::string>("++1"),
          std::optional<std::string>(" 1"), std::optional<std::string>("1\t"), std::optional<std::string>("0x10"),
          std::optional<std::string>("1.5"), std::optional<std::string>("18446744073709551616"),
          std::optional<std::string>("\xd9\xa1")}) {
        EXPECT_EQ(matn(yoz("bad", pozitsiya)), "pozitsiya yo'q") << pozitsiya.value_or("<none>");
    }
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 2);
    EXPECT_EQ(read_bytes(manzil), "ok");
}

TEST_F(EksportFaylTest, AWriteChecksItsHeaderThenTheOpenExportThenThePayload) {
    EXPECT_EQ(matn(yoz_json({})), "pozitsiya yo'q");
    EXPECT_EQ(matn(yoz_json({{"pozitsiya", "0"}})), "eksport boshlanmagan");
    EXPECT_EQ(matn(yoz("bytes", "0")), "eksport boshlanmagan");

    och(manzil);
    EXPECT_EQ(matn(yoz_json({})), "pozitsiya yo'q");
    EXPECT_EQ(matn(yoz_json({{"pozitsiya", "0"}})), "fayl bo'lagi kelmadi");
    // A refused write leaves the export open.
    yozildi("still open", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 10);
}

TEST_F(EksportFaylTest, AnOffsetBeyondWhatTheFileSystemAddressesFailsAndLeavesTheExportOpen) {
    och(manzil);
    EXPECT_EQ(matn(yoz("x", "18446744073709551615")), fd_io::system_text(EINVAL));
    EXPECT_EQ(matn(yoz("xy", "9223372036854775807")), fd_io::system_text(EFBIG));
    yozildi("ok", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 2);
}

TEST_F(EksportFaylTest, CancellingDeletesTheWorkingFileAndEmptiesTheState) {
    och(manzil);
    yozildi("half a video", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_bekor")), nullptr);
    EXPECT_TRUE(entries(d / "eksport").empty());
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
    EXPECT_EQ(matn(yoz("more", "0")), "eksport boshlanmagan");
    // Nothing open: still harmless.
    EXPECT_EQ(qiymat(chaqir("eksport_bekor")), nullptr);
}

TEST_F(EksportFaylTest, OpeningAgainDropsTheOpenExportAndItsWorkingFile) {
    fs::path boshqa = d / "eksport" / "Boshqa.mp4";
    och(manzil);
    yozildi("first try", "0");
    och(manzil);  // the runner's restart after a failed encoder path: afresh and empty
    EXPECT_EQ(fs::file_size(ishchi()), 0u);
    EXPECT_EQ(entries(d / "eksport").size(), 1u);
    yozildi("second", "0");

    och(boshqa);
    EXPECT_EQ(nomlar(d / "eksport"), (std::set<std::string>{"Boshqa.mp4.<r>.qism"}));
    yozildi("third", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop")), (json{{"fayl", boshqa.string()}, {"baytlar", 5}}));
    EXPECT_EQ(entries(d / "eksport"), (std::set<std::string>{"Boshqa.mp4"}));
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
}

TEST_F(EksportFaylTest, AFailedCloseDeletesTheWorkingFileAndLeavesNothingOpen) {
    fs::create_directories(manzil / "inside");  // a folder where the file should go
    och(manzil);
    yozildi("a whole video", "0");
    EXPECT_EQ(matn(chaqir("eksport_yop")), fd_io::system_text(EISDIR));
    EXPECT_EQ(entries(d / "eksport"), (std::set<std::string>{"Video.mp4"}));
    EXPECT_TRUE(fs::is_directory(manzil / "inside"));
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
}

TEST_F(EksportFaylTest, ALinkPlantedAtTheWorkingNameIsNeverWrittenThroughNorLeftAsTheTarget) {
    // Today's predictable names and the new form alike: nothing reaches the link's target.
    fs::create_directories(manzil.parent_path());
    write_bytes(d / "boshqa.dat", "someone else's file");
    fs::create_symlink(d / "boshqa.dat", manzil.parent_path() / "Video.mp4.qism");
    och(manzil);
    yozildi("the video", "0");
    EXPECT_EQ(read_bytes(d / "boshqa.dat"), "someone else's file");

    // A link put in place of the working file before closing does not take the target's name.
    const fs::path ish = ishchi();
    fs::rename(ish, d / "olingan");
    fs::create_symlink(d / "boshqa.dat", ish);
    EXPECT_EQ(matn(chaqir("eksport_yop")), "Eksportning ishchi fayli o'rniga boshqa narsa qo'yilgan.");
    EXPECT_FALSE(fs::exists(fs::symlink_status(manzil)));
    EXPECT_EQ(read_bytes(d / "boshqa.dat"), "someone else's file");

    fs::remove(ish);
    och(manzil);
    yozildi("the video", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 9);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(manzil)));
    EXPECT_EQ(read_bytes(manzil), "the video");
    EXPECT_EQ(read_bytes(d / "boshqa.dat"), "someone else's file");
}

TEST_F(EksportFaylTest, TwoExportsToOneTargetNeverShareAWorkingFile) {
    // Two program instances: each has its own state.
    Eksport birinchi, ikkinchi;
    ASSERT_TRUE(eksport::eksport_och(birinchi, manzil.string()));
    ASSERT_TRUE(eksport::eksport_och(ikkinchi, manzil.string()));
    EXPECT_EQ(nomlar(manzil.parent_path()), (std::set<std::string>{"Video.mp4.<r>.qism"}));
    EXPECT_EQ(entries(manzil.parent_path()).size(), 2u);
    eksport::eksport_bekor(ikkinchi);
    EXPECT_EQ(entries(manzil.parent_path()), (std::set<std::string>{birinchi.ochiq->ishchi}));
    eksport::eksport_bekor(birinchi);
    EXPECT_TRUE(entries(manzil.parent_path()).empty());
}

TEST_F(EksportFaylTest, TheFileCommandsRunAsTasksAndTheNameAndSpaceQueriesAtOnce) {
    auto ijrochi = std::make_shared<NavbatIjrochi>();
    app.ilova.ijrochi = ijrochi;
    for (const char* buyruq :
         {"eksport_och", "eksport_yop", "eksport_bekor", "eksport_korsat", "eksport_joy_tanla", "eksport_yoz"}) {
        auto j = std::make_shared<JavobchiDublyori>();
        auto ch = std::string(buyruq) == "eksport_yoz" ? yuklama(buyruq, "x", {{"pozitsiya", "0"}}, j)
                                                      : chaqiruv(buyruq, json::object(), j);
        EXPECT_TRUE(dispatch_invoke(app.ilova, std::move(ch)));
        EXPECT_FALSE(j->javob_berildimi()) << buyruq;
    }
    EXPECT_EQ(ijrochi->kutmoqda(), 6u);
    ijrochi->hammasini_bajar();

    for (const char* buyruq : {"eksport_nom", "eksport_disk"}) {
        auto j = std::make_shared<JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(app.ilova, chaqiruv(buyruq, json::object(), j)));
        EXPECT_TRUE(j->javob_berildimi()) << buyruq;
    }
    EXPECT_EQ(ijrochi->kutmoqda(), 0u);
}

}  // namespace
}  // namespace lumivar::test
