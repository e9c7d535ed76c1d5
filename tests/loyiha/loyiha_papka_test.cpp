/*
 * Runs the project-folder commands against real files and checks both the answer and what is left
 * on disk. A test lays out files under the fixture's temporary folder d, sends a command through
 * hal when it expects an answer or rad when it expects an error sentence, then compares directory
 * listings and exact bytes. Clearing of leftovers has no command of its own here: it is seen as a
 * side effect of loyiha_oqi. Those tests set file times two hours back before opening, and for a
 * folder this must follow the last change to its entries, because adding one renews its time.
 */
#include "lib/hujjat.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;
using ::testing::StartsWith;

class LoyihaPapka : public test::LoyihaSinovi {};

// A missing folder and a folder without loyiha.json give the same null answer, so null means "no
// project here", while an error sentence means something is there but cannot be used.
TEST_F(LoyihaPapka, ReadingAFolderWithoutADocumentAnswersNullNotAFailure) {
    fs::create_directories(d / "bosh");
    EXPECT_EQ(hal("loyiha_oqi", {{"papka", (d / "bosh").string()}}), nullptr);
    EXPECT_EQ(hal("loyiha_oqi", {{"papka", (d / "yoq").string()}}), nullptr);
}

TEST_F(LoyihaPapka, ReadingGivesTheStoredDocumentOrTheReadersSentence) {
    auto papka = d / "p";
    fs::create_directories(papka);
    write_bytes(papka / "loyiha.json", R"({"versiya": 13, "nom": "Qadimgi Xiva"})");
    EXPECT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), json({{"versiya", 13}, {"nom", "Qadimgi Xiva"}}));

    // JSON cut off after the colon. Only the start of the sentence is compared, so the test does
    // not depend on how the parser words its own part.
    write_bytes(papka / "loyiha.json", "{\"versiya\": ");
    EXPECT_THAT(rad("loyiha_oqi", {{"papka", papka.string()}}), StartsWith("loyiha.json fayli buzilgan: "));

    // The file has to go first, since a folder cannot be made under a name that a file holds.
    fs::remove(papka / "loyiha.json");
    fs::create_directory(papka / "loyiha.json");
    EXPECT_EQ(rad("loyiha_oqi", {{"papka", papka.string()}}), "loyiha.json faylini o'qib bo'lmadi: bu fayl emas, papka");
}

// The path must begin with "/". "~/loyiha" is refused with the others because only a shell expands
// the tilde; to the file system it is an ordinary folder name.
TEST_F(LoyihaPapka, ARelativeFolderIsRefusedRatherThanTakenAgainstTheWorkingFolder) {
    for (const char* papka : {"loyiha", "./loyiha", "../loyiha", "~/loyiha"})
        EXPECT_EQ(rad("loyiha_oqi", {{"papka", papka}}),
                  "invalid args `papka` for command `loyiha_oqi`: papka to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)")
            << papka;
}

TEST_F(LoyihaPapka, OpeningRemovesWhatKilledSavesLeftBehindAndNothingElse) {
    const fs::path papka = loyiha();
    fs::create_directories(papka / "rasm");
    fs::create_directories(papka / "ssenariy");
    // Sets both times two hours back. AT_SYMLINK_NOFOLLOW ages a link itself and not its target;
    // without it the link below would stay fresh and loyiha.json would be aged instead. An ASSERT
    // in here leaves only the lambda, not the test.
    auto eski = [](const fs::path& yol) {
        const timespec t{::time(nullptr) - 7200, 0};
        const timespec ikki[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), ikki, AT_SYMLINK_NOFOLLOW), 0);
    };
    // Leftover names are the final name, twelve hexadecimal digits and a suffix, .yozilmoqda or
    // .qism. They are placed in the project folder and in two subfolders to show that the clearing
    // reaches those too.
    for (const fs::path& yol : {papka / "loyiha.json.0123456789ab.yozilmoqda", papka / "rasm" / "S001.png.00000000abcd.qism",
                               papka / "ssenariy" / "ish.json.ffffffffffff.yozilmoqda"}) {
        write_bytes(yol, "yarim");
        eski(yol);
    }
    fs::create_directories(papka / ".zip.0123456789ab.qism");
    // Written before the folder is aged: a new entry would set the folder's modification time back
    // to now.
    write_bytes(papka / ".zip.0123456789ab.qism" / "0", "yarim");
    eski(papka / ".zip.0123456789ab.qism");
    // Kept: a write that may still run, a name not of the program's making, a link.
    write_bytes(papka / "loyiha.json.abcdefabcdef.yozilmoqda", "hozir yozilmoqda");
    // Has the suffix but no twelve digits. It is aged as well, so its name is the one thing that
    // can keep it.
    write_bytes(papka / "rasm" / "mening.yozilmoqda", "foydalanuvchiniki");
    eski(papka / "rasm" / "mening.yozilmoqda");
    // The name fits the pattern and the link is aged, so it stays because it is a link.
    fs::create_symlink(papka / "loyiha.json", papka / "rasm" / "S002.png.000000000000.qism");
    eski(papka / "rasm" / "S002.png.000000000000.qism");

    ASSERT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), json({{"versiya", 13}}));
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json", "loyiha.json.abcdefabcdef.yozilmoqda", "rasm",
                                                     "ssenariy"}));
    EXPECT_EQ(entries(papka / "rasm"), (std::set<std::string>{"mening.yozilmoqda", "S002.png.000000000000.qism"}));
    // The subfolder is emptied but stays, as the listing of the project folder above shows.
    EXPECT_TRUE(entries(papka / "ssenariy").empty());
}

// The links sit at two depths, video directly in the project and musiqa inside ovoz, so the walk
// has to check for a link at both levels and not just at the top.
TEST_F(LoyihaPapka, OpeningNeverRemovesAnythingThroughALinkedSubfolder) {
    const fs::path papka = loyiha();
    const fs::path boshqa = d / "boshqa";
    fs::create_directories(boshqa / "ichki");
    fs::create_directories(papka / "ovoz");
    fs::create_directory_symlink(boshqa, papka / "video");
    fs::create_directory_symlink(boshqa, papka / "ovoz" / "musiqa");
    // An unpacking folder left behind, with a link inside it to a folder elsewhere.
    fs::create_directories(papka / ".zip.0123456789ab.qism");
    fs::create_directory_symlink(boshqa / "ichki", papka / ".zip.0123456789ab.qism" / "0");
    // These names fit the leftover patterns and are aged below, so they would be removed if the
    // walk entered a link. Their survival therefore proves that it did not.
    const std::vector<fs::path> begona{boshqa / "S1.0123456789ab.qism", boshqa / "ish.json.0123456789ab.yozilmoqda",
                                       boshqa / "m.wav.0123456789ab.wav.yangi", boshqa / "ichki" / "S2.0123456789ab.qism"};
    for (const fs::path& yol : begona) write_bytes(yol, "boshqaniki");
    const timespec t{::time(nullptr) - 7200, 0};
    const timespec ikki[2] = {t, t};
    for (const fs::path& yol : begona) ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), ikki, 0), 0);
    // Aged only after the link was made inside it, since making the link renewed the folder's
    // time.
    ASSERT_EQ(::utimensat(AT_FDCWD, (papka / ".zip.0123456789ab.qism").c_str(), ikki, 0), 0);

    ASSERT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), json({{"versiya", 13}}));
    for (const fs::path& yol : begona) EXPECT_EQ(read_bytes(yol), "boshqaniki") << yol;
    // symlink_status looks at the name itself. The stale folder goes along with the link in it,
    // while the file in the link's target, checked above, keeps its bytes.
    EXPECT_FALSE(fs::exists(fs::symlink_status(papka / ".zip.0123456789ab.qism")));
}

TEST_F(LoyihaPapka, OpeningRemovesAStaleUnpackingFolderHoweverDeepItsChain) {
    const fs::path papka = loyiha();
    const fs::path qism = papka / ".zip.0123456789ab.qism";
    // A side branch with a file, so the removal has to handle siblings as well as one straight
    // chain.
    fs::create_directories(qism / "yon");
    write_bytes(qism / "yon" / "0", "yarim");
    // A chain deeper than the descriptors the walk may hold open at once (as a longer one is deeper
    // than a thread's stack), each level made relative to its parent.
    int ota = ::open(qism.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(ota, 0);
    // Each level adds "/a", so 2,000 levels add 4,000 characters, close to the 4,096 Linux allows
    // in one path even before the folder's own path is counted. Working from the parent's
    // descriptor avoids long paths, and closing the parent once the child is open keeps the test
    // itself at one or two descriptors.
    for (int i = 0; i < 2'000; ++i) {
        ASSERT_EQ(::mkdirat(ota, "a", 0755), 0) << i;
        const int ichki = ::openat(ota, "a", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(ota);
        // Checked after the parent is closed, so a failure here leaves no descriptor open.
        ASSERT_GE(ichki, 0) << i;
        ota = ichki;
    }
    const int fayl = ::openat(ota, "oxiri", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fayl, 0);
    ::close(fayl);
    ::close(ota);
    const timespec t{::time(nullptr) - 7200, 0};
    const timespec ikki[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, qism.c_str(), ikki, 0), 0);

    rlimit oldingi{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &oldingi), 0);
    rlimit past = oldingi;
    // Far below the 2,000 levels: a walk that kept one descriptor open per level would run out.
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    past.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &past), 0);
    // The answer is stored and checked only after the limit is restored. An ASSERT in between
    // could leave the test early, and later tests in the same process would run with 256
    // descriptors.
    const json javob = hal("loyiha_oqi", {{"papka", papka.string()}});
    ::setrlimit(RLIMIT_NOFILE, &oldingi);
    EXPECT_EQ(javob, json({{"versiya", 13}}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(qism)));
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json"}));
}

TEST_F(LoyihaPapka, OpeningRemovesStaleWorkingFilesOfTextsExportsAndRecordedVoices) {
    const fs::path papka = loyiha();
    const timespec t{::time(nullptr) - 7200, 0};
    const timespec ikki[2] = {t, t};
    // Covers the .yangi suffix, a name that repeats its extension after the digits
    // (fon.wav.0123456789ab.wav.yangi), and folders one level below ovoz as well as seo and
    // eksport.
    const std::vector<fs::path> eski{
        papka / "promptlar.txt.0123456789ab.yangi",      papka / "ovoz" / "tts-matn.txt.00000000abcd.yangi",
        papka / "ovoz" / "musiqa" / "fon.wav.0123456789ab.wav.yangi", papka / "ovoz" / "quiz" / "matnlar.txt.0123456789ab.yangi",
        papka / "seo" / "tavsif.md.0123456789ab.yangi", papka / "eksport" / "Video.mp4.0123456789ab.qism"};
    for (const fs::path& yol : eski) {
        fs::create_directories(yol.parent_path());
        write_bytes(yol, "yarim");
        ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), ikki, 0), 0);
    }
    // Kept: a text still being written, and a user's own file of a like name.
    write_bytes(papka / "ovoz" / "tts-matn.txt.abcdefabcdef.yangi", "hozir yozilmoqda");
    write_bytes(papka / "ovoz" / "eski.yangi", "foydalanuvchiniki");
    ASSERT_EQ(::utimensat(AT_FDCWD, (papka / "ovoz" / "eski.yangi").c_str(), ikki, 0), 0);

    ASSERT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), json({{"versiya", 13}}));
    for (const fs::path& yol : eski) EXPECT_FALSE(fs::exists(yol)) << yol;
    // The musiqa and quiz folders remain although their only files were removed: clearing takes
    // working files, not the folders that held them.
    EXPECT_EQ(entries(papka / "ovoz"),
              (std::set<std::string>{"eski.yangi", "musiqa", "quiz", "tts-matn.txt.abcdefabcdef.yangi"}));
}

TEST_F(LoyihaPapka, CreatingMakesTheFourSubfoldersWithParentsAndWritesTheDocument) {
    // None of these three folders exists yet, so the command has to make the parents too.
    auto papka = d / "Yuklamalar" / "Lumivar" / "Xiva";
    json malumot = {{"versiya", 13}, {"nom", "Xiva"}, {"kliplar", json::array()}};
    EXPECT_EQ(hal("loyiha_yarat", {{"papka", papka.string()}, {"malumot", malumot}}), nullptr);
    EXPECT_EQ(entries(papka), (std::set<std::string>{"eksport", "loyiha.json", "ovoz", "rasm", "video"}));
    // Compared byte for byte with json_matni, so a change in how documents are formatted shows up
    // here even when the parsed value stays the same.
    EXPECT_EQ(read_bytes(papka / "loyiha.json"), json_matni(malumot));
    EXPECT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), malumot);
}

TEST_F(LoyihaPapka, CreatingRefusesAFolderThatAlreadyHasAnythingNamedLikeTheDocument) {
    struct Hol {
        const char* nom;
        std::function<void(const fs::path&)> tayyorla;
    };
    // The dangling link is the subtle case: a check that follows links would report that nothing
    // exists there. The command has to look at the name itself to refuse it.
    const std::vector<Hol> hollar{
        {"a file", [](const fs::path& p) { write_bytes(p, "{\"eski\": true}"); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("yoq.json", p); }},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        auto papka = d / h.nom;
        fs::create_directories(papka);
        h.tayyorla(papka / "loyiha.json");
        EXPECT_EQ(rad("loyiha_yarat", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}}}}),
                  "Bu papkada loyiha allaqachon bor.");
        // No rasm, video, ovoz or eksport appeared, so the refusal comes before any subfolder is
        // made.
        EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});
    }
    EXPECT_EQ(read_bytes(d / "a file" / "loyiha.json"), "{\"eski\": true}");
}

TEST_F(LoyihaPapka, CreatingStopsAtTheFirstSubfolderThatCannotBeMadeAndKeepsTheEarlierOnes) {
    auto papka = d / "p";
    fs::create_directories(papka);
    write_bytes(papka / "ovoz", "fayl, papka emas");
    EXPECT_EQ(rad("loyiha_yarat", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}}}}),
              "Papka ochib bo'lmadi: yo'ldagi nomlardan biri papka emas");
    // The listing fixes the order of work: rasm and video are made before ovoz fails, and neither
    // eksport nor loyiha.json is reached. Nothing already made is rolled back.
    EXPECT_EQ(entries(papka), (std::set<std::string>{"ovoz", "rasm", "video"}));
}

TEST_F(LoyihaPapka, SavingKeepsThePreviousDocumentAsThePlainBackup) {
    auto papka = d / "p";
    ASSERT_EQ(hal("loyiha_yarat", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}, {"n", 1}}}}), nullptr);
    const std::string birinchi = read_bytes(papka / "loyiha.json");
    ASSERT_EQ(hal("loyiha_saqla", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}, {"n", 2}}}}), nullptr);
    const std::string ikkinchi = read_bytes(papka / "loyiha.json");
    // After this save the document holds n = 2 and the backup n = 1; the next save moves them to 3
    // and 2.
    EXPECT_EQ(read_bytes(papka / "loyiha.zaxira.json"), birinchi);
    ASSERT_EQ(hal("loyiha_saqla", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}, {"n", 3}}}}), nullptr);

    // The backup is the document as it was before the second save, not the first.
    EXPECT_EQ(read_bytes(papka / "loyiha.zaxira.json"), ikkinchi);
    EXPECT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), json({{"versiya", 13}, {"n", 3}}));
    // One backup only, and no loyiha.v13.bak.json, because the version was 13 before and after
    // each save.
    EXPECT_EQ(entries(papka), (std::set<std::string>{"eksport", "loyiha.json", "loyiha.zaxira.json", "ovoz", "rasm", "video"}));
}

TEST_F(LoyihaPapka, SavingAHigherVersionAlsoKeepsTheOlderVersionOnce) {
    auto papka = d / "p";
    fs::create_directories(papka);
    write_bytes(papka / "loyiha.json", R"({"versiya": 12, "eski": true})");
    ASSERT_EQ(hal("loyiha_saqla", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}}}}), nullptr);
    // The copy is named after the stored version, 12, not the one being saved. Both copies keep
    // the exact bytes of the old file, including its spacing.
    EXPECT_EQ(read_bytes(papka / "loyiha.v12.bak.json"), R"({"versiya": 12, "eski": true})");
    EXPECT_EQ(read_bytes(papka / "loyiha.zaxira.json"), R"({"versiya": 12, "eski": true})");
}

TEST_F(LoyihaPapka, SavingWithoutAStoredDocumentIsRefusedAndWritesNothing) {
    auto bosh = d / "bosh";
    fs::create_directories(bosh);
    auto papkali = d / "papkali";
    fs::create_directories(papkali / "loyiha.json");
    // An empty folder, a folder where loyiha.json is itself a folder, and a missing folder get the
    // same refusal. Saving never stands in for creating, so the missing one must not appear
    // afterwards.
    for (const auto& papka : {bosh, papkali, d / "yoq"}) {
        SCOPED_TRACE(papka.string());
        EXPECT_EQ(rad("loyiha_saqla", {{"papka", papka.string()}, {"malumot", {{"versiya", 13}}}}),
                  "Bu papkada loyiha topilmadi.");
    }
    EXPECT_TRUE(entries(bosh).empty());
    EXPECT_EQ(entries(papkali), std::set<std::string>{"loyiha.json"});
    EXPECT_FALSE(fs::exists(d / "yoq"));
}

TEST_F(LoyihaPapka, AFailedBackupLeavesTheDocumentUnchanged) {
    auto papka = loyiha();
    // A folder holding the backup's name makes the backup fail. The backup has to come before the
    // document is replaced, or the old text would be lost at this point. The saved version is
    // higher, 14 over 13, yet the listing shows no version copy left behind either.
    fs::create_directory(papka / "loyiha.zaxira.json");
    EXPECT_EQ(rad("loyiha_saqla", {{"papka", papka.string()}, {"malumot", {{"versiya", 14}}}}),
              "Zaxira yozib bo'lmadi: bu fayl emas, papka");
    EXPECT_EQ(read_bytes(papka / "loyiha.json"), R"({"versiya": 13})");
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json", "loyiha.zaxira.json"}));
}

TEST_F(LoyihaPapka, StatusOfAMissingFolderIsAllEmpty) {
    // Every key is present even when the folder is missing: an absent prompt text is null, whereas
    // the file lists are empty arrays.
    json kutilgan = {{"bor", false},   {"loyihaBor", false},   {"promptlar", nullptr}, {"rasm", json::array()},
                     {"video", json::array()}, {"ovoz", json::array()}, {"eksport", json::array()}, {"prevyu", json::array()}};
    EXPECT_EQ(hal("papka_holati", {{"papka", (d / "yoq").string()}}), kutilgan);
}

TEST_F(LoyihaPapka, StatusListsOnlyFilesWithUnicodeNamesInByteOrder) {
    auto papka = loyiha();
    fs::create_directories(papka / "rasm" / "S002.png");
    write_bytes(papka / "rasm" / "s001.png", "a");
    write_bytes(papka / "rasm" / "S010.png", "b");
    write_bytes(papka / "rasm" / "S003.abc123.qism", "yarim");
    // The byte FF cannot occur in UTF-8, so this name could not be carried in a JSON string; it is
    // left out and the rest of the list still comes back.
    write_bytes(papka / "rasm" / "S004\xFF.png", "nomi UTF-8 emas");
    fs::create_symlink(papka / "rasm" / "S010.png", papka / "rasm" / "S011.png");
    // A link is judged by what it leads to: S011.png points at a file and is listed, S012.png
    // points at a folder and is not.
    fs::create_symlink(papka / "rasm" / "S002.png", papka / "rasm" / "S012.png");
    fs::create_directories(papka / "ovoz");
    write_bytes(papka / "ovoz" / "hikoya.mp3", "c");
    write_bytes(papka / "promptlar.txt", "#TIZMOR 3\nS001 | tong\n");

    json holat = hal("papka_holati", {{"papka", papka.string()}});
    EXPECT_EQ(holat["bor"], true);
    EXPECT_EQ(holat["loyihaBor"], true);
    EXPECT_EQ(holat["promptlar"], "#TIZMOR 3\nS001 | tong\n");
    // Byte order puts capital S (0x53) before small s (0x73), so S010.png comes ahead of s001.png,
    // which a case-blind order would reverse.
    EXPECT_EQ(holat["rasm"], json({"S010.png", "S011.png", "s001.png"}));
    EXPECT_EQ(holat["ovoz"], json({"hikoya.mp3"}));
    for (const char* ichki : {"video", "eksport", "prevyu"}) EXPECT_EQ(holat[ichki], json::array()) << ichki;
}

TEST_F(LoyihaPapka, StatusFailsOnlyWhenThePromptFileCannotBeRead) {
    auto papka = loyiha();
    // C3 opens a two-byte UTF-8 character, but "(" is not a valid second byte, so the text is
    // refused instead of being repaired.
    write_bytes(papka / "promptlar.txt", "S001 \xC3(");
    EXPECT_EQ(rad("papka_holati", {{"papka", papka.string()}}), "promptlar.txt faylini o'qib bo'lmadi: not valid UTF-8 text");
    fs::remove(papka / "promptlar.txt");
    fs::create_directory(papka / "promptlar.txt");
    EXPECT_EQ(rad("papka_holati", {{"papka", papka.string()}}), "promptlar.txt faylini o'qib bo'lmadi: bu fayl emas, papka");

    // An unreadable subfolder only lists nothing.
    fs::remove(papka / "promptlar.txt");
    write_bytes(papka / "video", "fayl, papka emas");
    EXPECT_EQ(hal("papka_holati", {{"papka", papka.string()}})["video"], json::array());
    // A document that is a folder is no project.
    auto boshqa = d / "boshqa";
    fs::create_directories(boshqa / "loyiha.json");
    EXPECT_EQ(hal("papka_holati", {{"papka", boshqa.string()}})["loyihaBor"], false);
}

TEST_F(LoyihaPapka, DefaultPlaceIsLumivarInDownloadsAndIsNotCreated) {
    EXPECT_EQ(rad("standart_joy", json::object()), kUyPapkasiTopilmadi);
    // Set between two calls on the same app: the second answer follows the new value, so the
    // command reads it at the time of the call.
    app.papkalar->yuklamalar_papkasi = d / "Yuklamalar";
    EXPECT_EQ(hal("standart_joy", json::object()), (d / "Yuklamalar" / "Lumivar").string());
    // The answer is only a suggested path; neither Yuklamalar nor Lumivar is made on disk.
    EXPECT_TRUE(entries(d.path()).empty());
}

TEST_F(LoyihaPapka, FileFactsGiveSizeAndLastWriteInUnixMilliseconds) {
    auto yol = d / "klip.mp4";
    write_bytes(yol, std::string(12345, 'x'));
    struct Hol {
        timespec vaqt;
        std::uint64_t ozgargan;
    };
    // Seconds count 1,000 ms each and nanoseconds are cut, not rounded: 1 s and 500,000,000 ns
    // give 1500, while 999,999,999 ns give 999. Nanoseconds count forward even before 1970, so -1
    // s with 500,000,000 ns is -500 ms. Times before 1970 are answered as 0, since the field is
    // unsigned.
    const std::vector<Hol> hollar{
        {{1, 500'000'000}, 1500},
        {{1'700'000'000, 999'999'999}, 1'700'000'000'999ull},
        {{0, 0}, 0},
        {{-1, 500'000'000}, 0},  // half a second before 1970
        {{-86400, 0}, 0},
    };
    for (const auto& h : hollar) {
        timespec ikki[2] = {h.vaqt, h.vaqt};
        ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), ikki, 0), 0);
        EXPECT_EQ(hal("fayl_izi", {{"yol", yol.string()}}), json({{"hajm", 12345}, {"ozgargan", h.ozgargan}}))
            << h.vaqt.tv_sec;
    }
    EXPECT_EQ(rad("fayl_izi", {{"yol", (d / "yoq.mp4").string()}}), "bunday fayl yoki papka yo'q");
}

}  // namespace
}  // namespace lumivar
