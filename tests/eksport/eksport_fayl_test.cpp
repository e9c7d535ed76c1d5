// The export file sink: open, positional writes, close under the final name, cancel and restart.
#include "eksport/eksport_sinovi.hpp"

#include "eksport/eksport_fayl.hpp"
#include "lib/fd_io.hpp"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>
#include <unistd.h>

namespace lumivar::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class EksportFaylTest : public EksportSinovi {
protected:
    fs::path manzil = d / "eksport" / "Video.mp4";

    // The working file of `manzil`.
    fs::path ishchi() const { return manzil.parent_path() / "Video.mp4.qism"; }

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
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"Video.mp4.qism"}));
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
    EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", yol}})),
              "invalid args `yol` for command `eksport_och`: yol ichida nol bayt bo'lmasligi kerak");
    EXPECT_EQ(read_bytes(d / "a"), "keep me");
    // The export already running is left as it was.
    EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 2);
    EXPECT_EQ(read_bytes(manzil), "xy");
}

TEST_F(EksportFaylTest, AFailedOpenReportsTheSystemTextInUzbek) {
    write_bytes(d / "fayl", "");
    EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", (d / "fayl" / "Video.mp4").string()}})),
              "yo'ldagi nomlardan biri papka emas");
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
    EXPECT_EQ(entries(d / "eksport"), (std::set<std::string>{"Boshqa.mp4.qism"}));
    yozildi("third", "0");
    EXPECT_EQ(qiymat(chaqir("eksport_yop")), (json{{"fayl", boshqa.string()}, {"baytlar", 5}}));
    EXPECT_EQ(entries(d / "eksport"), (std::set<std::string>{"Boshqa.mp4"}));
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
}

TEST_F(EksportFaylTest, AFailedCloseKeepsTheWorkingFileUnderItsNameAndLeavesNothingOpen) {
    fs::create_directories(manzil / "inside");  // a folder where the file should go
    och(manzil);
    yozildi("a whole video", "0");
    EXPECT_EQ(matn(chaqir("eksport_yop")), fd_io::system_text(EISDIR));
    EXPECT_EQ(entries(d / "eksport"), (std::set<std::string>{"Video.mp4", "Video.mp4.qism"}));
    EXPECT_EQ(read_bytes(ishchi()), "a whole video");
    EXPECT_TRUE(fs::is_directory(manzil / "inside"));
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
    EXPECT_EQ(matn(yoz("more", "0")), "eksport boshlanmagan");
}

TEST_F(EksportFaylTest, WhatHoldsTheWorkingNameIsReplacedWithoutFollowingIt) {
    struct Holat {
        const char* nom;
        std::function<void(const fs::path&)> qoy;
    };
    const fs::path boshqa = d / "boshqa.dat", boshqa_papka = d / "boshqa-papka";
    const std::vector<Holat> holatlar{
        {"a killed export's working file", [](const fs::path& p) { write_bytes(p, "half a video"); }},
        {"a link to another file", [&](const fs::path& p) { fs::create_symlink(boshqa, p); }},
        {"a link to a folder", [&](const fs::path& p) { fs::create_directory_symlink(boshqa_papka, p); }},
        {"a dangling link", [&](const fs::path& p) { fs::create_symlink(d / "yoq.mp4", p); }},
        {"an empty folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    fs::create_directories(manzil.parent_path());
    fs::create_directories(boshqa_papka);
    for (const auto& h : holatlar) {
        write_bytes(boshqa, "someone else's file");
        h.qoy(ishchi());
        och(manzil);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ishchi()))) << h.nom;
        EXPECT_EQ(fs::file_size(ishchi()), 0u) << h.nom;
        yozildi("the video", "0");
        EXPECT_EQ(qiymat(chaqir("eksport_yop"))["baytlar"], 9) << h.nom;
        EXPECT_EQ(entries(manzil.parent_path()), (std::set<std::string>{"Video.mp4"})) << h.nom;
        EXPECT_EQ(read_bytes(manzil), "the video") << h.nom;
        EXPECT_EQ(read_bytes(boshqa), "someone else's file") << h.nom;
        EXPECT_TRUE(fs::is_empty(boshqa_papka)) << h.nom;
        EXPECT_FALSE(fs::exists(d / "yoq.mp4")) << h.nom;
    }
}

TEST_F(EksportFaylTest, AFolderWithContentAtTheWorkingNameRefusesTheExportAndStays) {
    fs::create_directories(ishchi());
    write_bytes(ishchi() / "kerakli.txt", "keep me");
    EXPECT_EQ(matn(chaqir("eksport_och", {{"yol", manzil.string()}})),
              "Eksportning ishchi fayli o'rniga boshqa narsa qo'yilgan.");
    EXPECT_EQ(read_bytes(ishchi() / "kerakli.txt"), "keep me");
    EXPECT_EQ(matn(chaqir("eksport_yop")), "eksport boshlanmagan");
}

TEST_F(EksportFaylTest, ALinkPutInPlaceOfTheWorkingFileBeforeClosingNeverTakesTheTargetsName) {
    fs::create_directories(manzil.parent_path());
    write_bytes(d / "boshqa.dat", "someone else's file");
    och(manzil);
    yozildi("the video", "0");
    fs::rename(ishchi(), d / "olingan");
    fs::create_symlink(d / "boshqa.dat", ishchi());
    EXPECT_EQ(matn(chaqir("eksport_yop")), "Eksportning ishchi fayli o'rniga boshqa narsa qo'yilgan.");
    EXPECT_FALSE(fs::exists(fs::symlink_status(manzil)));
    EXPECT_TRUE(fs::is_symlink(ishchi()));
    EXPECT_EQ(read_bytes(d / "boshqa.dat"), "someone else's file");
}

TEST_F(EksportFaylTest, AnExportToATargetAnotherInstanceIsWritingTakesTheWorkingNameAndNeitherTakesTheOthersFile) {
    // Two program instances: each has its own state.
    Eksport birinchi, ikkinchi;
    ASSERT_TRUE(eksport::eksport_och(birinchi, manzil.string()));
    ASSERT_TRUE(eksport::eksport_och(ikkinchi, manzil.string()));
    EXPECT_EQ(entries(manzil.parent_path()), (std::set<std::string>{"Video.mp4.qism"}));
    // The earlier one's file lost its name: neither its close nor its cancel touches the later one's.
    auto yopildi = eksport::eksport_yop(birinchi);
    ASSERT_FALSE(yopildi);
    EXPECT_EQ(yopildi.error(), "Eksportning ishchi fayli o'rniga boshqa narsa qo'yilgan.");
    EXPECT_FALSE(fs::exists(manzil));
    ASSERT_TRUE(eksport::eksport_och(birinchi, manzil.string()));
    ASSERT_TRUE(eksport::eksport_och(ikkinchi, manzil.string()));
    eksport::eksport_bekor(birinchi);
    EXPECT_EQ(entries(manzil.parent_path()), (std::set<std::string>{"Video.mp4.qism"}));

    Baytlar bolak = "later";
    ASSERT_TRUE(eksport::eksport_yoz(ikkinchi, "0", std::ref(bolak)));
    ASSERT_TRUE(eksport::eksport_yop(ikkinchi));
    EXPECT_EQ(read_bytes(manzil), "later");
    EXPECT_EQ(entries(manzil.parent_path()), (std::set<std::string>{"Video.mp4"}));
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
