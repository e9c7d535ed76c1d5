#include "lib/fsize_limit.hpp"
#include "loyiha/loyiha_sinovi.hpp"
#include "loyiha/sahna_nusxa.hpp"

#include <fcntl.h>
#include <random>
#include <sys/statvfs.h>
#include <unistd.h>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;

// A source as large as the free space of `papka`'s volume and a gibibyte more, though it takes no
// room: a sparse file.
void sahnani_siyrak_qil(const fs::path& manba, const fs::path& papka) {
    struct statvfs joy {};
    ASSERT_EQ(::statvfs(papka.c_str(), &joy), 0);
    const int fd = ::open(manba.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(joy.f_bavail * joy.f_frsize + (std::uint64_t{1} << 30))), 0);
    ::close(fd);
}

class LoyihaSahnaNusxa : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();
    fs::path manba = d / "Yuklamalar" / "flow-1.png";

    LoyihaSahnaNusxa() {
        fs::create_directories(manba.parent_path());
        write_bytes(manba, "\x89PNG\r\n\x1A\n rasm");
    }
    json args(const std::string& ichki, const std::string& nom) {
        return {{"papka", papka.string()}, {"manba", manba.string()}, {"ichki", ichki}, {"nom", nom}};
    }
};

TEST_F(LoyihaSahnaNusxa, NamesFollowTheSubfoldersRule) {
    struct Hol {
        const char* ichki;
        std::string nom;
        bool qabul;
    };
    const std::vector<Hol> hollar{
        {"rasm", "S001.png", true},
        {"rasm", "s001.PNG", true},
        {"rasm", "T7.jpeg", true},
        {"rasm", "t12345-67890.webp", true},
        {"video", "S001-2.MOV", true},
        {"video", "S001.webm", true},
        {"video", "S9.mp4", true},
        {"rasm", "S001 (2).png", false},
        {"rasm", "S123456.png", false},
        {"rasm", "S.png", false},
        {"rasm", "S001-.png", false},
        {"rasm", "S001-123456.png", false},
        {"rasm", "S001-2-3.png", false},
        {"rasm", "Q01.png", false},
        {"rasm", "S001.gif", false},
        {"rasm", "S001", false},
        {"rasm", "S001.png.", false},
        {"rasm", "../S001.png", false},
        {"video", "S001.wav", false},
        {"ovoz", "hikoya.mp3", true},
        {"ovoz", "Bob 1 — o'qish.M4A", true},
        {"ovoz", "a.flac", true},
        {"ovoz", std::string(146, 'a') + ".wav", true},  // 150 characters
        {"ovoz", "ü" + std::string(145, 'a') + ".wav", true},  // 150 characters, 151 bytes
        {"ovoz", std::string(147, 'a') + ".wav", false},
        {"ovoz", ".yashirin.mp3", false},
        {"ovoz", "a..b.mp3", false},
        {"ovoz", "../ovoz.mp3", false},
        {"ovoz", "bob/ovoz.mp3", false},
        {"ovoz", "bob\\ovoz.mp3", false},
        {"ovoz", "a:b.mp3", false},
        {"ovoz", "a\"b.mp3", false},
        {"ovoz", "a*b.mp3", false},
        {"ovoz", "a?b.mp3", false},
        {"ovoz", "a<b>.mp3", false},
        {"ovoz", "a|b.mp3", false},
        {"ovoz", "a\tb.mp3", false},
        {"ovoz", "a\x7F" "b.mp3", false},
        {"ovoz", "a\xC2\x85" "b.mp3", false},  // U+0085, a C1 control
        {"ovoz", "a\xC2\xA0" "b.mp3", true},   // U+00A0 is not one
        {"ovoz", "hikoya.mp4", false},
        {"ovoz", "hikoya", false},
        {"ovoz", "", false},
        {"rasm", "", false},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(std::string(h.ichki) + " " + h.nom);
        if (h.qabul) {
            EXPECT_EQ(hal("sahna_nusxa", args(h.ichki, h.nom)), (papka / h.ichki / h.nom).string());
            EXPECT_EQ(read_bytes(papka / h.ichki / h.nom), read_bytes(manba));
        } else {
            EXPECT_EQ(rad("sahna_nusxa", args(h.ichki, h.nom)), "Noto'g'ri fayl nomi: " + h.nom);
        }
    }
    // Nothing landed outside the three subfolders.
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"Yuklamalar", "loyiha"}));
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json", "ovoz", "rasm", "video"}));
}

TEST_F(LoyihaSahnaNusxa, OnlyTheThreeMediaSubfoldersAreAccepted) {
    for (std::string ichki : {"eksport", "prevyu", "aqlli", "", "Rasm", "../rasm", "rasm/"}) {
        EXPECT_EQ(rad("sahna_nusxa", args(ichki, "S001.png")), "Noto'g'ri papka: " + ichki);
    }
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});
}

TEST_F(LoyihaSahnaNusxa, RefusesWithoutAProjectOrASourceFile) {
    fs::create_directories(d / "bosh");
    auto bosh = args("rasm", "S001.png");
    bosh["papka"] = (d / "bosh").string();
    EXPECT_EQ(rad("sahna_nusxa", bosh), "Bu papkada loyiha yo'q.");
    EXPECT_TRUE(entries(d / "bosh").empty());

    for (const auto& yol : {d / "yoq.png", manba.parent_path()}) {
        auto a = args("rasm", "S001.png");
        a["manba"] = yol.string();
        EXPECT_EQ(rad("sahna_nusxa", a), "Fayl topilmadi: " + yol.string());
    }
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});
}

TEST_F(LoyihaSahnaNusxa, ASecondCopyNeverOverwritesTheFirst) {
    ASSERT_EQ(hal("sahna_nusxa", args("rasm", "S001.png")), (papka / "rasm" / "S001.png").string());
    write_bytes(manba, "boshqa rasm");
    EXPECT_EQ(rad("sahna_nusxa", args("rasm", "S001.png")), "S001.png allaqachon bor, ustiga yozilmadi.");
    EXPECT_EQ(read_bytes(papka / "rasm" / "S001.png"), "\x89PNG\r\n\x1A\n rasm");

    // A link under the name counts as taken too, and its target is never written.
    fs::create_symlink(d / "tashqarida.png", papka / "rasm" / "S002.png");
    EXPECT_EQ(rad("sahna_nusxa", args("rasm", "S002.png")), "S002.png allaqachon bor, ustiga yozilmadi.");
    EXPECT_FALSE(fs::exists(d / "tashqarida.png"));
}

TEST_F(LoyihaSahnaNusxa, CopiesLargeFilesWholeIntoANewSubfolder) {
    std::string baytlar(300'001, '\0');
    std::mt19937 tasodif(7);
    for (char& c : baytlar) c = static_cast<char>(tasodif());
    write_bytes(manba, baytlar);
    EXPECT_EQ(hal("sahna_nusxa", args("video", "S003.mp4")), (papka / "video" / "S003.mp4").string());
    EXPECT_EQ(read_bytes(papka / "video" / "S003.mp4"), baytlar);
}

TEST_F(LoyihaSahnaNusxa, AFailedCopyLeavesNoPartialFile) {
    write_bytes(manba, std::string(100'000, 'v'));
    fs::create_directories(papka / "video");
    {
        test::FileSizeLimit chegara(20'000);
        EXPECT_EQ(rad("sahna_nusxa", args("video", "S004.mp4")), "Nusxalab bo'lmadi: fayl juda katta");
    }
    EXPECT_TRUE(entries(papka / "video").empty());
}

TEST_F(LoyihaSahnaNusxa, ASparseSourceLargerThanTheFreeSpaceIsRefusedBeforeAnyByteIsCopied) {
    sahnani_siyrak_qil(manba, papka);
    fs::create_directories(papka / "video");
    {
        // Were the space not checked, the copy would stop here rather than fill the disk.
        test::FileSizeLimit chegara(1 << 20);
        EXPECT_EQ(rad("sahna_nusxa", args("video", "S005.mp4")), "Nusxalab bo'lmadi: diskda joy yetmaydi");
    }
    EXPECT_TRUE(entries(papka / "video").empty());
}

TEST_F(LoyihaSahnaNusxa, AProgramKilledWhileCopyingLeavesNoTornFile) {
    write_bytes(manba, std::string(300'000, 'v'));
    fs::create_directories(papka / "video");
    ASSERT_TRUE(test::killed_while_writing(64 * 1024, [&] {
        (void)loyiha::sahna_nusxa(papka, manba.string(), "video", "S004.mp4");
    }));
    for (const auto& nom : entries(papka / "video")) EXPECT_TRUE(nom.ends_with(".qism")) << nom;
    EXPECT_EQ(hal("sahna_nusxa", args("video", "S004.mp4")), (papka / "video" / "S004.mp4").string());
    EXPECT_EQ(read_bytes(papka / "video" / "S004.mp4"), std::string(300'000, 'v'));
}

TEST_F(LoyihaSahnaNusxa, ALinkedSubfolderOrAPipeSourceIsRefused) {
    fs::create_directories(d / "boshqa");
    fs::create_directory_symlink(d / "boshqa", papka / "rasm");
    EXPECT_EQ(rad("sahna_nusxa", args("rasm", "S001.png")),
              "Papka ochib bo'lmadi: loyihadagi «rasm» papkasi havola (link), unga yozilmaydi");
    EXPECT_TRUE(entries(d / "boshqa").empty());

    // A pipe under the source's name answers at once instead of waiting for a writer.
    const fs::path quvur = d / "Yuklamalar" / "quvur.png";
    ASSERT_EQ(::mkfifo(quvur.c_str(), 0600), 0);
    json a = args("video", "S001.mp4");
    a["manba"] = quvur.string();
    EXPECT_EQ(rad("sahna_nusxa", a), quvur.string() + " oddiy fayl emas.");
}

TEST_F(LoyihaSahnaNusxa, ASubfolderThatCannotBeMadeIsReported) {
    write_bytes(papka / "ovoz", "fayl, papka emas");
    EXPECT_EQ(rad("sahna_nusxa", args("ovoz", "hikoya.mp3")), "Papka ochib bo'lmadi: yo'ldagi nomlardan biri papka emas");
}

}  // namespace
}  // namespace lumivar
