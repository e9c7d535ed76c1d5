// Writing packages: what goes in and in which order, refusals, free space, cancel and the final name.
#include "lib/bekor.hpp"
#include "paket/yol.hpp"
#include "paket/yozuvchi.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <map>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test::read_bytes;
using test::write_bytes;

struct ArxivYozuvi {
    std::string nom;
    std::uint16_t usul;
    std::string malumot;
};

// The archive's entries in order, read back with the ZIP library.
std::vector<ArxivYozuvi> arxiv_oqi(const fs::path& yol) {
    std::vector<ArxivYozuvi> out;
    int kod = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so opening the archive here is
    // itself a test of the writer.
    zip_t* z = zip_open(yol.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &kod);
    EXPECT_NE(z, nullptr) << kod;
    if (z == nullptr) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        std::string malumot(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        EXPECT_EQ(zip_fread(f, malumot.data(), st.size), zip_int64_t(st.size));
        zip_fclose(f);
        out.push_back({st.name, st.comp_method, std::move(malumot)});
    }
    // Closes the archive without writing anything back, so reading never alters the package under
    // test.
    zip_discard(z);
    return out;
}

TEST(PaketNomi, EntryRuleAndMapping) {
    struct Hol {
        std::string nom;
        bool ok;
    };
    // The accepted cases show that a space and a trailing dot are fine and that 499 bytes is the
    // longest name. The refused ones cover an empty name, a leading or trailing slash, empty, "."
    // and ".." segments, a backslash and a colon.
    const std::vector<Hol> hollar{
        {"loyiha/loyiha.json", true}, {"tashqi/001-a b.mp3", true}, {"global/logo.", true},
        {"", false},                  {"/etc/x", false},            {"loyiha/", false},
        {"loyiha//x", false},         {"loyiha/./x", false},        {"loyiha/../x", false},
        {"..", false},                {"loyiha\\x", false},         {"C:/x", false},
        {std::string(499, 'a'), true}, {std::string(500, 'a'), false},
    };
    for (const auto& h : hollar) EXPECT_EQ(paket::package_entry_path_ok(h.nom), h.ok) << h.nom;

    // "loyiha/" and "manba/" lose their prefix, "tashqi/" keeps it, and a global image moves under
    // "tashqi/". The two JSON entries map to nothing because they have no place in the project
    // folder, and the prefix match is case sensitive.
    const std::map<std::string, std::optional<std::string>> joylar{
        {"loyiha/rasm/S001.png", "rasm/S001.png"}, {"tashqi/001-x.png", "tashqi/001-x.png"},
        {"manba/rasm/S001.png", "rasm/S001.png"},  {"manba/video/S002.mp4", "video/S002.mp4"},
        {"global/logo.png", "tashqi/logo.png"},    {"global/kanal.json", std::nullopt},
        {"paket.json", std::nullopt},              {"Loyiha/x", std::nullopt},
    };
    for (const auto& [nom, joy] : joylar) EXPECT_EQ(paket::map_package_entry(nom), joy) << nom;

    // The bytes 80 E1 are not valid UTF-8, so each is decoded on its own, to Ç and ß. The next
    // name is already valid UTF-8 and must come back unchanged rather than be decoded a second
    // time.
    EXPECT_EQ(paket::entry_name_text("loyiha/\x80\xE1.txt"), "loyiha/\xC3\x87\xC3\x9F.txt");  // code page 437
    EXPECT_EQ(paket::entry_name_text("loyiha/\xC3\xA7.txt"), "loyiha/\xC3\xA7.txt");
}

class PaketYozish : public test::BuyruqSinovi {
protected:
    fs::path loyiha = d / "Loyiha1";

    PaketYozish() {
        fs::create_directories(loyiha / "rasm");
        // Tests take this file's length from the disk when they add up sizes, so its text can
        // change without breaking their sums. "png" below is counted as a literal 3.
        write_bytes(loyiha / "loyiha.json", R"({"versiya":13,"nom":"Sinov"})");
        write_bytes(loyiha / "rasm" / "S001.png", "png");
    }

    // Arguments for paket_yoz with the export folder left out. The extra files and the ready texts
    // default to empty, so a test passes only the part it is about.
    json sorov(const fs::path& chiqish, json qoshimcha = json::array(), json matnlar = json::array()) {
        return {{"chiqish", chiqish.string()}, {"papka", loyiha.string()}, {"eksport", false},
                {"qoshimcha", qoshimcha},     {"matnlar", matnlar},        {"kanal", {{"__kanal", 1}}}};
    }
};

TEST_F(PaketYozish, ProjectFilesSkipTopLevelExportQismAndLinksAndKeepEntryOrder) {
    fs::create_directories(loyiha / "eksport");
    fs::create_directories(loyiha / "a" / "eksport");
    fs::create_directories(loyiha / "ish.QISM");
    write_bytes(loyiha / "eksport" / "video.mp4", "mp4");
    write_bytes(loyiha / "a" / "eksport" / "x.mp4", "deep");
    write_bytes(loyiha / "ish.QISM" / "ichida.txt", "skip");
    write_bytes(loyiha / "yarim.qism", "skip");
    write_bytes(loyiha / "izoh.txt", std::string(5000, 'z'));
    fs::create_symlink("/etc/passwd", loyiha / "havola.txt");
    write_bytes(d / "tashqi.mp3", "music");

    // Seven entries: two texts, four project files and one extra file. The top-level export
    // folder, names ending in .qism in either letter case, and the link are left out, while the
    // deeper a/eksport is an ordinary folder and stays.
    const json javob = hal("paket_yoz", sorov(d / "P.LUMPAK", json::array({{{"yol", (d / "tashqi.mp3").string()}, {"ichida", "tashqi/001-tashqi.mp3"}}}),
                                              json::array({{{"ichida", "paket.json"}, {"matn", "{}"}}, {{"ichida", "global/kanal.json"}, {"matn", "{\"id\":\"k\"}"}}})));
    EXPECT_EQ(javob["soni"], 7);
    EXPECT_EQ(javob["hajm"], fs::file_size(d / "P.LUMPAK"));
    const auto yozuvlar = arxiv_oqi(d / "P.LUMPAK");
    std::vector<std::string> nomlar;
    for (const auto& y : yozuvlar) nomlar.push_back(y.nom);
    // Texts come first in the order given, then project files sorted by path, then extra files.
    // Having paket.json in front depends on the caller listing it first.
    EXPECT_EQ(nomlar, (std::vector<std::string>{"paket.json", "global/kanal.json", "loyiha/a/eksport/x.mp4",
                                                "loyiha/izoh.txt", "loyiha/loyiha.json", "loyiha/rasm/S001.png",
                                                "tashqi/001-tashqi.mp3"}));
    std::map<std::string, std::uint16_t> usullar;
    for (const auto& y : yozuvlar) usullar[y.nom] = y.usul;
    // The image and the music are stored as they are; the plain text and the JSON are deflated.
    EXPECT_EQ(usullar["loyiha/rasm/S001.png"], ZIP_CM_STORE);
    EXPECT_EQ(usullar["tashqi/001-tashqi.mp3"], ZIP_CM_STORE);
    EXPECT_EQ(usullar["loyiha/izoh.txt"], ZIP_CM_DEFLATE);
    EXPECT_EQ(usullar["paket.json"], ZIP_CM_DEFLATE);
    EXPECT_FALSE(fs::exists(d / "P.LUMPAK.qism"));

    // With the export folder included: video.mp4 3, x.mp4 4, izoh.txt 5000, loyiha.json and
    // S001.png 3, so five files. This sums source sizes, unlike the write answer above, which
    // gives the size of the finished archive.
    EXPECT_EQ(hal("paket_hajm", {{"papka", loyiha.string()}, {"eksport", true}}),
              json({{"hajm", 3 + 4 + 5000 + fs::file_size(loyiha / "loyiha.json") + 3}, {"soni", 5}}));
}

TEST_F(PaketYozish, Refusals) {
    fs::create_directories(loyiha / "eksport");
    write_bytes(d / "bor.lumpak", "old");
    write_bytes(d / "a.png", "a");
    auto qoshimcha = [&](const std::string& ichida) {
        return json::array({{{"yol", (d / "a.png").string()}, {"ichida", ichida}}});
    };
    struct Hol {
        json args;
        std::string xato;
    };
    // Each case breaks one rule and expects its exact message. A bare ".lumpak" has no name before
    // the extension, and "loyiha/a.png" is a well-formed entry name that an extra file still may
    // not take, since that prefix belongs to the project's own files.
    const std::vector<Hol> hollar{
        {sorov(d / "bor.lumpak"), (d / "bor.lumpak").string() + " allaqachon bor, ustiga yozilmaydi."},
        {sorov(d / "p.zip"), "Paket fayli .lumpak bo'lishi kerak."},
        {sorov(d / ".lumpak"), "Paket fayli .lumpak bo'lishi kerak."},
        {sorov(d / "x" / ".."), "Paket fayli .lumpak bo'lishi kerak."},
        {sorov(loyiha / "eksport" / "p.lumpak"), "Paketni loyiha papkasining o'ziga saqlab bo'lmaydi."},
        {sorov(d / "p.lumpak", qoshimcha("loyiha/a.png")), "Noto'g'ri paket yo'li: loyiha/a.png"},
        {sorov(d / "p.lumpak", qoshimcha("tashqi/../a.png")), "Noto'g'ri paket yo'li: tashqi/../a.png"},
        {sorov(d / "p.lumpak", qoshimcha("tashqi//a.png")), "Noto'g'ri paket yo'li: tashqi//a.png"},
        {sorov(d / "p.lumpak", qoshimcha("C:/a.png")), "Noto'g'ri paket yo'li: C:/a.png"},
        {sorov(d / "p.lumpak", qoshimcha("tashqi\\a.png")), "Noto'g'ri paket yo'li: tashqi\\a.png"},
        {sorov(d / "p.lumpak", json::array({{{"yol", (d / "yoq.png").string()}, {"ichida", "tashqi/001-yoq.png"}}})),
         "Fayl topilmadi: " + (d / "yoq.png").string()},
        {sorov(d / "p.lumpak", json::array(), json::array({{{"ichida", "global/../x.json"}, {"matn", "{}"}}})),
         "Noto'g'ri paket yo'li: global/../x.json"},
    };
    for (const auto& h : hollar) EXPECT_EQ(rad("paket_yoz", h.args), h.xato) << h.args.dump();
    // The refusal for an existing output must leave that file's bytes alone.
    EXPECT_EQ(read_bytes(d / "bor.lumpak"), "old");

    // Comes last because the cases above need a valid project; without loyiha.json both the write
    // and the size command refuse the folder.
    fs::remove(loyiha / "loyiha.json");
    EXPECT_EQ(rad("paket_yoz", sorov(d / "p.lumpak")), "Bu papkada loyiha yo'q.");
    EXPECT_EQ(rad("paket_hajm", {{"papka", loyiha.string()}, {"eksport", false}}), "Bu papkada loyiha yo'q.");
    EXPECT_FALSE(fs::exists(d / "p.lumpak"));
}

// A project file whose name the opener would refuse fails the write instead of making a package
// that can never be opened.
TEST_F(PaketYozish, ProjectFileNameTheOpenerRefusesFailsBeforeWriting) {
    const std::string uzun(250, 'n');  // a folder; with "loyiha/", "/" and a name of 241 bytes, 499 in all
    fs::create_directories(loyiha / uzun);
    // The third name is one byte too long: 7 for "loyiha/", 250 for the folder, 1 for the slash
    // and 242 make 500.
    for (const std::string& nom : {std::string("a\\b.txt"), std::string("vaqt 12:00.txt"), uzun + "/" + std::string(242, 'm')}) {
        write_bytes(loyiha / nom, "x");
        EXPECT_EQ(rad("paket_yoz", sorov(d / "p.lumpak")), "Noto'g'ri paket yo'li: loyiha/" + nom);
        EXPECT_FALSE(fs::exists(d / "p.lumpak"));
        EXPECT_FALSE(fs::exists(d / "p.lumpak.qism"));
        // Removed before the next round, so that each refusal can only come from the name being
        // tried.
        fs::remove(loyiha / nom);
    }
    // One byte shorter gives 499, which is accepted. The three entries are this file, loyiha.json
    // and S001.png.
    write_bytes(loyiha / uzun / std::string(241, 'm'), "x");
    EXPECT_EQ(hal("paket_yoz", sorov(d / "p.lumpak"))["soni"], 3);
}

TEST_F(PaketYozish, ProgressEvery8MiBAndTheFinalMessage) {
    // Fills the project up to exactly 20 MiB, with the other two files subtracted. That yields
    // messages after about 8 and 16 MiB and a last one at the full total, three in all.
    write_bytes(loyiha / "katta.bin", std::string((20 << 20) - 3 - fs::file_size(loyiha / "loyiha.json"), 'k'));
    auto j = std::make_shared<test::JavobchiDublyori>();
    ASSERT_TRUE(dispatch_invoke(app.ilova, test::chaqiruv("paket_yoz", sorov(d / "p.lumpak"), j)));
    std::vector<json> xabarlar;
    for (const auto& h : j->hodisalar())
        if (h.tur == test::Hodisa::kanal) xabarlar.push_back(h.qiymat);
    ASSERT_EQ(xabarlar.size(), 3u);
    // A range and not an exact number, because a message goes out once the written amount has
    // passed the 8 MiB step, which need not fall exactly on it.
    EXPECT_GE(xabarlar[0]["yozildi"].get<std::uint64_t>(), 8u << 20);
    EXPECT_LT(xabarlar[0]["yozildi"].get<std::uint64_t>(), 9u << 20);
    EXPECT_EQ(xabarlar[2], json({{"yozildi", 20 << 20}, {"jami", 20 << 20}}));
}

TEST_F(PaketYozish, TooLittleFreeSpace) {
    const fs::path katta = loyiha / "katta.bin";
    write_bytes(katta, "");
    fs::resize_file(katta, (300ull << 20) - 3 - fs::file_size(loyiha / "loyiha.json"));  // sparse: measured, never read
    BekorHisob bekor;
    paket::YozishSorovi s{.chiqish = (d / "p.lumpak").string(), .papka = loyiha.string()};
    // Free space is passed in, so the result does not depend on the machine's disk. The 300 MiB
    // project would fit into 450 by itself, but the writer asks for about 500, so it demands 200
    // more than the content.
    auto r = paket::write_package(bekor, s, 450ull << 20, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Diskda joy yetmaydi: kerak ~500 MB, bo'sh 450 MB.");
    EXPECT_FALSE(fs::exists(d / "p.lumpak.qism"));
}

TEST_F(PaketYozish, CancelInsideALargeFileLeavesNothing) {
    write_bytes(loyiha / "katta.bin", std::string(24 << 20, 'k'));
    BekorHisob bekor;
    paket::YozishSorovi s{.chiqish = (d / "p.lumpak").string(), .papka = loyiha.string()};
    int xabarlar = 0;
    // Cancels from the first progress message, roughly 8 MiB into a 24 MiB file. A count of one
    // shows the writer stopped inside the file, before the 16 MiB step could report again.
    auto r = paket::write_package(bekor, s, std::nullopt, [&](const paket::PackageProgress&) {
        ++xabarlar;
        bekor.bekor();
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "To'xtatildi.");
    EXPECT_EQ(xabarlar, 1);
    EXPECT_FALSE(fs::exists(d / "p.lumpak"));
    EXPECT_FALSE(fs::exists(d / "p.lumpak.qism"));
}

// A file that appears under the output name while the package is written stays as it is.
TEST_F(PaketYozish, FinalRenameNeverReplacesAFileThatAppeared) {
    write_bytes(loyiha / "katta.bin", std::string(9 << 20, 'k'));
    BekorHisob bekor;
    paket::YozishSorovi s{.chiqish = (d / "p.lumpak").string(), .papka = loyiha.string()};
    // The output name is free when the write starts, so the early check for an existing file
    // passes. The 9 MiB file gives one message below the total, and the foreign file appears then,
    // leaving only the final rename to notice it.
    auto r = paket::write_package(bekor, s, std::nullopt, [&](const paket::PackageProgress& p) {
        if (p.yozildi < p.jami) write_bytes(d / "p.lumpak", "begona");
    });
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("Faylni nomlab bo'lmadi: ")) << r.error();
    // The foreign content survives, and the writer still has to clear away its own .qism file.
    EXPECT_EQ(read_bytes(d / "p.lumpak"), "begona");
    EXPECT_FALSE(fs::exists(d / "p.lumpak.qism"));
}

// A listed file that no one can read when the writer reaches it, root included: a folder has taken
// its place.
TEST_F(PaketYozish, UnreadableSourceFile) {
    write_bytes(loyiha / "katta.bin", std::string(9 << 20, 'k'));  // written first; its progress swaps the file
    // Sorts after katta.bin, so it is still waiting to be read when the first progress message
    // arrives.
    write_bytes(loyiha / "yopiq.txt", "x");
    BekorHisob bekor;
    paket::YozishSorovi s{.chiqish = (d / "p.lumpak").string(), .papka = loyiha.string()};
    bool almashdi = false;
    auto r = paket::write_package(bekor, s, std::nullopt, [&](const paket::PackageProgress&) {
        // The swap is done once; later messages must leave the new folder alone.
        if (almashdi) return;
        almashdi = true;
        fs::remove(loyiha / "yopiq.txt");
        fs::create_directory(loyiha / "yopiq.txt");
    });
    // Guards the test itself: without a progress message before yopiq.txt is reached, the swap
    // would not have happened and the checks below would mean nothing.
    ASSERT_TRUE(almashdi);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Faylni o'qib bo'lmadi (" + (loyiha / "yopiq.txt").string() + "): bu fayl emas, papka");
    EXPECT_FALSE(fs::exists(d / "p.lumpak"));
    EXPECT_FALSE(fs::exists(d / "p.lumpak.qism"));
}

}  // namespace
}  // namespace lumivar
