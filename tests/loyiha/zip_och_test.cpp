#include "loyiha/loyiha_sinovi.hpp"
#include "loyiha/zip_och.hpp"
#include "support/yuk_ostida.hpp"

#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;

struct Yozuv {
    std::string nom;
    std::string baytlar;            // the content, unless `nollar` is set
    zip_uint64_t nollar = 0;        // that many zero bytes instead, made as libzip asks for them
    bool siqilgan = true;
    std::optional<mode_t> unix_turi;  // recorded in the external attributes
};

// A source of `n` zero bytes that never holds them in memory.
struct Nollar {
    zip_uint64_t n, berildi = 0;
};
zip_int64_t nollar_manbai(void* u, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* z = static_cast<Nollar*>(u);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: z->berildi = 0; return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t k = std::min(len, z->n - z->berildi);
        std::memset(data, 0, std::size_t(k));
        z->berildi += k;
        return zip_int64_t(k);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = z->n;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete z; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

void zip_yoz(const fs::path& yol, const std::vector<Yozuv>& yozuvlar) {
    int kod = 0;
    zip_t* z = zip_open(yol.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!z) throw std::runtime_error("zip_open");
    for (const Yozuv& y : yozuvlar) {
        zip_source_t* s = y.nollar ? zip_source_function(z, nollar_manbai, new Nollar{y.nollar})
                                   : zip_source_buffer(z, y.baytlar.data(), y.baytlar.size(), 0);
        const zip_int64_t i = zip_file_add(z, y.nom.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) throw std::runtime_error(zip_strerror(z));
        zip_set_file_compression(z, zip_uint64_t(i), y.siqilgan ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (y.unix_turi) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (*y.unix_turi | 0777) << 16);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close");
}

void uint32_yoz(std::string& b, std::size_t joy, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[joy + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// Rewrites a field of entry `n` (from 0) in both its local header and the central directory:
// the checksum (offsets 14 and 16) or the uncompressed size (22 and 24).
void maydon_almashtir(const fs::path& yol, std::size_t mahalliy, std::size_t markaziy, std::uint32_t qiymat,
                      int n = 0) {
    std::string b = read_bytes(yol);
    auto m = b.find("PK\x03\x04");
    auto c = b.find("PK\x01\x02");
    for (int i = 0; i < n; ++i) {
        m = b.find("PK\x03\x04", m + 4);
        c = b.find("PK\x01\x02", c + 4);
    }
    ASSERT_NE(m, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    uint32_yoz(b, m + mahalliy, qiymat);
    uint32_yoz(b, c + markaziy, qiymat);
    write_bytes(yol, b);
}

class ZipOch : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();
    fs::path zip = d / "media.zip";

    json och() { return hal("zip_och", {{"yol", zip.string()}, {"papka", papka.string()}}); }
    std::string rad_et() { return rad("zip_och", {{"yol", zip.string()}, {"papka", papka.string()}}); }
};

TEST_F(ZipOch, PicturesClipsAndSoundsGoToTheirFoldersAndTheRestIsCounted) {
    zip_yoz(zip, {{"a/S001.png", "png-1"},
                  {"__MACOSX/._S001.png", "mac"},
                  {"notes.txt", "x"},
                  {"klip/S002.MP4", "mp4", 0, false},
                  {"papka/", ""},
                  {"ovoz\\hikoya.mp3", "mp3"},
                  {".webp", "w"},
                  {"README", "r"}});
    const json birinchi = och();
    EXPECT_EQ(birinchi["rasm"], 2);
    EXPECT_EQ(birinchi["video"], 1);
    EXPECT_EQ(birinchi["ovoz"], json::array({(papka / "ovoz" / "hikoya.mp3").string()}));
    EXPECT_EQ(birinchi["otkazildi"], 3);
    EXPECT_EQ(read_bytes(papka / "rasm" / "S001.png"), "png-1");
    EXPECT_EQ(read_bytes(papka / "rasm" / "fayl.webp"), "w");
    EXPECT_EQ(read_bytes(papka / "video" / "S002.MP4"), "mp4");

    // A second import never overwrites: the next free name is taken.
    EXPECT_EQ(och()["rasm"], 2);
    EXPECT_EQ(entries(papka / "rasm"), (std::set<std::string>{"S001.png", "S001 (1).png", "fayl.webp", "fayl (1).webp"}));
    EXPECT_EQ(entries(papka / "ovoz"), (std::set<std::string>{"hikoya.mp3", "hikoya (1).mp3"}));
}

TEST_F(ZipOch, NamesLeavingTheArchiveTreeAndLinksAreNotTaken) {
    zip_yoz(zip, {{"../S001.png", "up"},
                  {"a/../../S002.png", "up2"},
                  {"/abs/S003.png", "abs"},
                  {"..\\S004.png", "win"},
                  {"C:\\S005.png", "drive"},
                  {"link.png", "/etc/passwd", 0, false, S_IFLNK},
                  {"ok.png", "ok", 0, true, S_IFREG}});
    const json j = och();
    EXPECT_EQ(j["rasm"], 1);
    EXPECT_EQ(j["otkazildi"], 6);
    EXPECT_EQ(entries(papka / "rasm"), std::set<std::string>{"ok.png"});
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"loyiha", "media.zip"}));
}

TEST_F(ZipOch, AnEntryInflatingPastItsDeclaredSizeIsStoppedAndLeavesNothing) {
    zip_yoz(zip, {{"oldin.png", "birinchi"}, {"bomba.png", "", 256u << 20}});
    // Only the second entry lies: it declares 1 KiB. The first stays, as entries copied before a failure do.
    std::string b = read_bytes(zip);
    const auto ikkinchi_m = b.find("PK\x03\x04", b.find("PK\x03\x04") + 4);
    const auto ikkinchi_c = b.find("PK\x01\x02", b.find("PK\x01\x02") + 4);
    uint32_yoz(b, ikkinchi_m + 22, 1024);
    uint32_yoz(b, ikkinchi_c + 24, 1024);
    write_bytes(zip, b);

    EXPECT_EQ(rad_et(), "bu ZIP fayl emas yoki buzilgan");
    EXPECT_TRUE(entries(papka / "rasm").empty());
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json", "rasm"}));
}

TEST_F(ZipOch, AnArchiveFailingPartWayImportsNothing) {
    // The third entry's checksum fails only once it has been read whole.
    zip_yoz(zip, {{"S001.png", "bir", 0, false}, {"S002.mp4", "ikki", 0, false}, {"S003.png", "uch", 0, false}});
    maydon_almashtir(zip, 14, 16, 0xDEADBEEF, 2);
    EXPECT_EQ(rad_et(), "bu ZIP fayl emas yoki buzilgan");
    EXPECT_TRUE(entries(papka / "rasm").empty());
    EXPECT_TRUE(entries(papka / "video").empty());
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json", "rasm", "video"}));

    // A name longer than a file system takes is told in Uzbek, after nothing was written.
    zip_yoz(zip, {{"S001.png", "bir"}, {"S002.png", "ikki"}, {std::string(300, 'n') + ".png", "uzun"}});
    EXPECT_EQ(rad_et(), "arxivdagi fayl nomi juda uzun");
    EXPECT_TRUE(entries(papka / "rasm").empty());
}

TEST_F(ZipOch, ALinkedKindFolderOrAPipeArchiveIsRefused) {
    fs::create_directories(d / "boshqa");
    fs::create_directory_symlink(d / "boshqa", papka / "rasm");
    zip_yoz(zip, {{"S001.mp4", "klip"}, {"S001.png", "rasm"}});
    EXPECT_EQ(rad_et(), "Papka ochib bo'lmadi: loyihadagi «rasm» papkasi havola (link), unga yozilmaydi");
    EXPECT_TRUE(entries(d / "boshqa").empty());
    EXPECT_FALSE(fs::exists(papka / "video" / "S001.mp4"));

    // A pipe under the archive's name answers at once instead of waiting for a writer.
    fs::remove(zip);
    ASSERT_EQ(::mkfifo(zip.c_str(), 0600), 0);
    EXPECT_EQ(rad_et(), "bu ZIP fayl emas yoki buzilgan");
}

TEST_F(ZipOch, FoldersSwappedForLinksWhileUnpackingSendNothingOutsideTheProject) {
    const fs::path boshqa = d / "boshqa";
    fs::create_directories(boshqa);
    write_bytes(boshqa / "begona.png", "begona");
    struct Hol {
        const char* nom;
        bool buzilgan;  // the third entry fails its checksum once read whole
        bool havola;    // a link, else an empty folder of someone else, is put under the unpacking folder's name
    };
    for (const Hol h : {Hol{"an archive that unpacks whole", false, true}, Hol{"an archive failing after the swap", true, true},
                        Hol{"a folder under the unpacking folder's name", false, false}}) {
        SCOPED_TRACE(h.nom);
        fs::remove_all(papka);
        papka = loyiha();
        fs::create_directories(papka / "rasm");
        zip_yoz(zip, {{"S001.png", "bir", 0, false}, {"S002.png", "ikki", 0, false}, {"S003.png", "uch", 0, false}});
        if (h.buzilgan) maydon_almashtir(zip, 14, 16, 0xDEADBEEF, 2);
        int n = 0;
        std::string begona;
        // After the first entry, rasm/ and the unpacking folder are moved away and links to another
        // folder put in their places.
        auto natija = loyiha::zip_och(zip, papka, [&] {
            if (++n != 1) return;
            fs::rename(papka / "rasm", papka / "rasm.asl");
            fs::create_directory_symlink(boshqa, papka / "rasm");
            for (const std::string& nom : entries(papka))
                if (nom.starts_with(".zip.")) {
                    fs::rename(papka / nom, papka / "oraliq.asl");
                    if (h.havola) fs::create_directory_symlink(boshqa, papka / nom);
                    else fs::create_directory(papka / nom);
                    begona = nom;
                }
        });
        if (h.buzilgan) {
            ASSERT_FALSE(natija);
            EXPECT_EQ(natija.error(), "bu ZIP fayl emas yoki buzilgan");
            EXPECT_TRUE(entries(papka / "rasm.asl").empty());
        } else {
            ASSERT_TRUE(natija) << natija.error();
            EXPECT_EQ(n, 3);
            EXPECT_EQ(entries(papka / "rasm.asl"), (std::set<std::string>{"S001.png", "S002.png", "S003.png"}));
            EXPECT_EQ(read_bytes(papka / "rasm.asl" / "S003.png"), "uch");
        }
        EXPECT_EQ(entries(boshqa), std::set<std::string>{"begona.png"});
        EXPECT_EQ(read_bytes(boshqa / "begona.png"), "begona");
        // The unpacking folder went by what it is, and a link under its name with it; rasm is the
        // user's own, as is a folder under that name.
        std::set<std::string> qolgan{"loyiha.json", "rasm", "rasm.asl"};
        if (!h.havola) qolgan.insert(begona);
        EXPECT_EQ(entries(papka), qolgan);
    }
}

TEST_F(ZipOch, ManyEntriesOfOneNameGetTheNextFreeNamesInOrderQuickly) {
    constexpr int kSoni = 4000;
    std::vector<Yozuv> yozuvlar;
    for (int i = 0; i < kSoni; ++i) yozuvlar.push_back({"k" + std::to_string(i) + "/a.png", std::to_string(i), 0, false});
    zip_yoz(zip, yozuvlar);
    fs::create_directories(papka / "rasm");
    write_bytes(papka / "rasm" / "a.png", "bor edi");
    write_bytes(papka / "rasm" / "a (2).png", "bor edi");

    const auto ketdi = test::davomi([&] {
        EXPECT_EQ(och(), (json{{"rasm", kSoni}, {"video", 0}, {"ovoz", json::array()}, {"otkazildi", 0}}));
    });
    EXPECT_EQ(entries(papka / "rasm").size(), std::size_t(kSoni + 2));
    EXPECT_EQ(read_bytes(papka / "rasm" / "a.png"), "bor edi");
    EXPECT_EQ(read_bytes(papka / "rasm" / "a (1).png"), "0");
    EXPECT_EQ(read_bytes(papka / "rasm" / "a (2).png"), "bor edi");
    EXPECT_EQ(read_bytes(papka / "rasm" / "a (3).png"), "1");
    EXPECT_EQ(read_bytes(papka / "rasm" / "a (4001).png"), "3999");

    // The control: as many entries of names all their own. Trying the taken names one by one for
    // each entry would take some two thousand times as many looks.
    yozuvlar.clear();
    for (int i = 0; i < kSoni; ++i) yozuvlar.push_back({"k" + std::to_string(i) + "/b" + std::to_string(i) + ".png", std::to_string(i), 0, false});
    zip_yoz(zip, yozuvlar);
    const auto nazorat = test::davomi([&] { EXPECT_EQ(och()["rasm"], kSoni); });
    EXPECT_TRUE(test::nazoratdan_oshmadi(ketdi, nazorat, 5))
        << ketdi / std::chrono::milliseconds(1) << " ms against " << nazorat / std::chrono::milliseconds(1) << " ms";
}

TEST_F(ZipOch, AnArchiveOfMoreEntriesThanAPackageMayHoldIsRefusedBeforeAnythingIsWritten) {
    std::vector<Yozuv> yozuvlar(100'000);
    for (std::size_t i = 0; i < yozuvlar.size(); ++i) yozuvlar[i] = {std::to_string(i) + ".txt", "", 0, false};
    zip_yoz(zip, yozuvlar);
    EXPECT_EQ(och()["otkazildi"], 100'000);

    yozuvlar.push_back({"S001.png", "rasm", 0, false});
    zip_yoz(zip, yozuvlar);
    EXPECT_EQ(rad_et(), "Arxivda fayllar juda ko'p.");
    EXPECT_EQ(entries(papka), (std::set<std::string>{"loyiha.json"}));
}

TEST_F(ZipOch, BrokenArchivesAndChecksumsAreRefused) {
    zip_yoz(zip, {{"S001.png", "asl matn", 0, false}});
    maydon_almashtir(zip, 14, 16, 0xDEADBEEF);
    EXPECT_EQ(rad_et(), "bu ZIP fayl emas yoki buzilgan");
    EXPECT_FALSE(fs::exists(papka / "rasm" / "S001.png"));

    zip_yoz(zip, {{"S001.png", "qisqa", 0, false}});
    maydon_almashtir(zip, 22, 24, 3);  // declares fewer bytes than it stores
    EXPECT_EQ(rad_et(), "bu ZIP fayl emas yoki buzilgan");
    EXPECT_FALSE(fs::exists(papka / "rasm" / "S001.png"));

    write_bytes(zip, "not a zip at all");
    EXPECT_EQ(rad_et(), "bu ZIP fayl emas yoki buzilgan");
    EXPECT_EQ(rad("zip_och", {{"yol", (d / "yoq.zip").string()}, {"papka", papka.string()}}), "bunday fayl yoki papka yo'q");
}

}  // namespace
}  // namespace lumivar
