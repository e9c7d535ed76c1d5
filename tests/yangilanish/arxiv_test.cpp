// Installing an update archive over the program's folder.
#include "yangilanish/arxiv.hpp"

#include "lib/temp_dir.hpp"
#include "yangilanish/yangilanish_sinovi.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lumivar::yangilanish {
namespace {

namespace fs = std::filesystem;
using test::entries;
using test::read_bytes;
using test::ruxsatlar;
using test::write_bytes;
using test::ZipYozuv;

// Every file below `papka`: its path inside and its bytes.
std::map<std::string, std::string> fayllar(const fs::path& papka) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(papka))
        if (e.is_regular_file()) out[fs::relative(e.path(), papka).string()] = read_bytes(e.path());
    return out;
}

class Arxiv : public ::testing::Test {
protected:
    test::TempDir d;
    fs::path dastur = d / "lumivar";  // the program's folder
    fs::path arxiv = d / "yangilanish.qism";

    Arxiv() {
        fs::create_directories(dastur / "resources");
        write_bytes(dastur / "lumivar", "eski dastur");
        fs::permissions(dastur / "lumivar", fs::perms(0755));
        write_bytes(dastur / "resources" / "whisper-cli", "eski tanuvchi");
        fs::permissions(dastur / "resources" / "whisper-cli", fs::perms(0755));
        write_bytes(dastur / "resources" / "ovozlar.json", "eski ovozlar");
        write_bytes(dastur / "resources" / "foydalanuvchi.txt", "arxivda yo'q");
    }

    void yoz(const std::vector<ZipYozuv>& yozuvlar) { test::zip_yoz(arxiv, yozuvlar); }
};

TEST_F(Arxiv, EachFileReplacesTheInstalledOneAndExecutablesStayExecutable) {
    yoz({
        {"lumivar", "yangi dastur", 0100644},  // the program runs whatever the archive says
        {"resources/", "", 040755},
        {"resources/whisper-cli", "yangi tanuvchi"},  // no Unix attributes: keeps the installed bit
        {"resources/ovozlar.json", "yangi ovozlar", 0100644},
        {"resources/yangi/", ""},
        {"resources/yangi/vosita", "yangi vosita", 0100755},
        {"resources/yangi/matn.txt", "yangi matn"},
    });

    const auto r = arxivni_ornat(arxiv, dastur);
    ASSERT_TRUE(r) << r.error();

    EXPECT_EQ(fayllar(dastur), (std::map<std::string, std::string>{
                                   {"lumivar", "yangi dastur"},
                                   {"resources/whisper-cli", "yangi tanuvchi"},
                                   {"resources/ovozlar.json", "yangi ovozlar"},
                                   {"resources/foydalanuvchi.txt", "arxivda yo'q"},
                                   {"resources/yangi/vosita", "yangi vosita"},
                                   {"resources/yangi/matn.txt", "yangi matn"},
                               }));
    EXPECT_EQ(ruxsatlar(dastur / "lumivar"), 0755u);
    EXPECT_EQ(ruxsatlar(dastur / "resources" / "whisper-cli"), 0755u);
    EXPECT_EQ(ruxsatlar(dastur / "resources" / "ovozlar.json"), 0644u);
    EXPECT_EQ(ruxsatlar(dastur / "resources" / "yangi" / "vosita"), 0755u);
    EXPECT_EQ(ruxsatlar(dastur / "resources" / "yangi" / "matn.txt"), 0644u);
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"lumivar", "yangilanish.qism"}))
        << "the staging folder is gone";
}

TEST_F(Arxiv, AnUnsafeOrIncompleteArchiveTouchesNothing) {
    const auto oldin = fayllar(dastur);
    struct Holat {
        std::vector<ZipYozuv> yozuvlar;
        std::string xato;
    };
    for (const Holat& h : std::vector<Holat>{
             {{{"lumivar", "x"}, {"../tashqarida", "x"}}, "The update archive has an unsafe entry: ../tashqarida"},
             {{{"lumivar", "x"}, {"resources/../../tashqarida", "x"}},
              "The update archive has an unsafe entry: resources/../../tashqarida"},
             {{{"lumivar", "x"}, {"/etc/tashqarida", "x"}}, "The update archive has an unsafe entry: /etc/tashqarida"},
             {{{"lumivar", "x"}, {"resources//ikki", "x"}}, "The update archive has an unsafe entry: resources//ikki"},
             {{{"./lumivar", "x"}}, "The update archive has an unsafe entry: ./lumivar"},
             {{{"lumivar", "x"}, {"resources/havola", "/etc/passwd", 0120777}},
              "The update archive has an unsafe entry: resources/havola"},
             {{{"lumivar", "x"}, {"resources/quvur", "", 010644}},
              "The update archive has an unsafe entry: resources/quvur"},
             {{{"resources/ovozlar.json", "x"}}, "The update archive has no lumivar"},
             {{{"lumivar/", ""}}, "The update archive has no lumivar"},
         }) {
        SCOPED_TRACE(h.xato);
        yoz(h.yozuvlar);
        const auto r = arxivni_ornat(arxiv, dastur);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), h.xato);
        EXPECT_EQ(fayllar(dastur), oldin);
        EXPECT_EQ(entries(d.path()), (std::set<std::string>{"lumivar", "yangilanish.qism"}));
    }
}

TEST_F(Arxiv, DamagedBytesFailTheExtractionBeforeAnyFileIsReplaced) {
    const auto oldin = fayllar(dastur);
    ASSERT_GE(sodium_init(), 0);
    std::string tasodifiy(4000, '\0');  // bytes that do not compress, so the damage lands in them
    randombytes_buf(tasodifiy.data(), tasodifiy.size());
    yoz({{"lumivar", tasodifiy}, {"resources/ovozlar.json", tasodifiy}});
    std::string baytlar = read_bytes(arxiv);
    const auto i = baytlar.find("resources/ovozlar.json");  // the second entry's local header
    ASSERT_NE(i, std::string::npos);
    baytlar[i + 1000] ^= 0x55;
    write_bytes(arxiv, baytlar);

    const auto r = arxivni_ornat(arxiv, dastur);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("Yangilanish arxivini ochib chiqarib bo'lmadi: resources/ovozlar.json: "))
        << r.error();
    EXPECT_EQ(fayllar(dastur), oldin);
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"lumivar", "yangilanish.qism"}));

    write_bytes(arxiv, "bu ZIP emas");
    const auto emas = arxivni_ornat(arxiv, dastur);
    ASSERT_FALSE(emas);
    EXPECT_EQ(emas.error(), "Yangilanish arxivini ochib bo'lmadi: bu ZIP arxiv emas");
}

TEST_F(Arxiv, AFailureWhileMovingPutsBackWhatWasAlreadyReplaced) {
    fs::remove(dastur / "resources" / "ovozlar.json");
    fs::create_directories(dastur / "resources" / "ovozlar.json");  // a folder where the archive has a file
    const auto oldin = fayllar(dastur);
    yoz({{"lumivar", "yangi dastur"}, {"resources/yangi.txt", "yangi"}, {"resources/ovozlar.json", "yangi ovozlar"}});

    const auto r = arxivni_ornat(arxiv, dastur);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "resources/ovozlar.json faylini almashtirib bo'lmadi: uning o'rnida papka bor");
    EXPECT_EQ(fayllar(dastur), oldin);
    EXPECT_EQ(ruxsatlar(dastur / "lumivar"), 0755u);
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"lumivar", "yangilanish.qism"}));
}

TEST_F(Arxiv, ALinkInTheProgramsFolderIsNeverFollowed) {
    // A folder of the program replaced by a link to elsewhere, at any depth, and a link to a file
    // where a folder belongs: nothing of the archive may land outside the program's folder.
    fs::create_directories(d / "tashqi");
    write_bytes(d / "tashqi" / "fayl", "tashqi");
    struct Hol {
        std::string nom;     // the link inside the program's folder
        std::string nishon;  // what it points at
        std::vector<ZipYozuv> arxiv;
        std::string xato;
    } hollar[] = {
        {"kutubxona", (d / "tashqi").string(), {{"lumivar", "yangi"}, {"kutubxona/sfx.wav", "yangi"}},
         "kutubxona/sfx.wav uchun papka yaratib bo'lmadi: kutubxona papka emas"},
        {"resources/modellar", (d / "tashqi").string(), {{"lumivar", "yangi"}, {"resources/modellar/", ""}},
         "resources/modellar uchun papka yaratib bo'lmadi: resources/modellar papka emas"},
        {"resources/ichki", (d / "tashqi" / "fayl").string(), {{"lumivar", "yangi"}, {"resources/ichki/a/b", "yangi"}},
         "resources/ichki/a/b uchun papka yaratib bo'lmadi: resources/ichki papka emas"},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        fs::create_directory_symlink(h.nishon, dastur / h.nom);
        const auto oldin = fayllar(dastur);
        yoz(h.arxiv);
        EXPECT_EQ(arxivni_ornat(arxiv, dastur), xato(h.xato));
        EXPECT_EQ(fayllar(d / "tashqi"), (std::map<std::string, std::string>{{"fayl", "tashqi"}}));
        EXPECT_EQ(fayllar(dastur), oldin) << "what was replaced is put back";
        fs::remove(dastur / h.nom);
    }
}

}  // namespace
}  // namespace lumivar::yangilanish
