// Opening packages: a round trip through the writer, and hostile packages refused without leaving
// anything behind.
#include "lib/bekor.hpp"
#include "paket/ochuvchi.hpp"
#include "paket/sinov_zip.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

namespace lumivar {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test::read_bytes;
using test::SinovYozuv;
using test::write_bytes;
using test::zip_yoz;

// Every file below a folder, relative, with its bytes.
std::map<std::string, std::string> fayllar(const fs::path& papka) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(papka))
        if (e.is_regular_file()) out[e.path().lexically_relative(papka).string()] = read_bytes(e.path());
    return out;
}

class PaketOchish : public test::BuyruqSinovi {
protected:
    fs::path paket = d / "kelgan" / "p.lumpak";
    fs::path joy = d / "ochiq";
    fs::path manzil = joy / "Yangi";

    PaketOchish() { fs::create_directories(d / "kelgan"); }

    json och_args() const {
        return {{"yol", paket.string()}, {"manzil", manzil.string()}, {"kanal", {{"__kanal", 2}}}};
    }
    void yoz(const std::vector<SinovYozuv>& yozuvlar) { write_bytes(paket, zip_yoz(yozuvlar)); }
    // A package that opens: the manifest, the project document and `boshqa`.
    void yoz_asosli(std::vector<SinovYozuv> boshqa) {
        boshqa.insert(boshqa.begin(), {SinovYozuv{.nom = "paket.json", .malumot = "{\"format\":\"lumivar-paket\"}"},
                                       SinovYozuv{.nom = "loyiha/loyiha.json", .malumot = "{}"}});
        yoz(boshqa);
    }
    // Nothing of the attempt is left: no target and nothing else beside the package.
    void izsiz() {
        EXPECT_FALSE(fs::exists(manzil));
        std::set<std::string> bor;
        for (const auto& e : fs::recursive_directory_iterator(d.path())) bor.insert(e.path().lexically_relative(d.path()).string());
        bor.erase("kelgan");
        bor.erase("kelgan/p.lumpak");
        bor.erase("ochiq");
        EXPECT_TRUE(bor.empty()) << *bor.begin();
    }
};

TEST_F(PaketOchish, RoundTripKeepsEveryByteAndMapsEveryEntry) {
    const fs::path loyiha = d / "eski" / "Loyiha1";
    fs::create_directories(loyiha / "rasm");
    fs::create_directories(loyiha / "ovoz" / "musiqa");
    fs::create_directories(d / "eski" / "manba" / "rasm");
    std::string ikkilik(3 << 20, '\0');
    for (std::size_t i = 0; i < ikkilik.size(); ++i) ikkilik[i] = char((i * 7919) >> 3);
    write_bytes(loyiha / "loyiha.json", R"({"versiya":13,"nom":"Sinov","manba":{"papka":"/eski/manba"}})");
    write_bytes(loyiha / "rasm" / "S001.png", ikkilik);
    write_bytes(loyiha / "ovoz" / "musiqa" / "fon.wav", std::string(1000, 'w'));
    write_bytes(loyiha / "ssenariy.txt", std::string(100000, 's'));
    write_bytes(d / "eski" / "manba" / "rasm" / "S001.png", "manbadagi");
    write_bytes(d / "eski" / "manba" / "rasm" / "S002.png", "ikkinchi");
    write_bytes(d / "eski" / "x.mp3", "tashqi fayl");
    write_bytes(d / "eski" / "logo", "logo baytlari");

    const json manifest = {{"format", "lumivar-paket"}, {"versiya", 1}, {"nom", "Sinov"}};
    const json yozildi = hal("paket_yoz",
                             {{"chiqish", paket.string()},
                              {"papka", loyiha.string()},
                              {"eksport", false},
                              {"qoshimcha", json::array({
                                                {{"yol", (d / "eski" / "x.mp3").string()}, {"ichida", "tashqi/001-x.mp3"}},
                                                {{"yol", (d / "eski" / "manba" / "rasm" / "S001.png").string()}, {"ichida", "manba/rasm/S001.png"}},
                                                {{"yol", (d / "eski" / "manba" / "rasm" / "S002.png").string()}, {"ichida", "manba/rasm/S002.png"}},
                                                {{"yol", (d / "eski" / "logo").string()}, {"ichida", "global/logo.png"}},
                                            })},
                              {"matnlar", json::array({{{"ichida", "paket.json"}, {"matn", manifest.dump(1)}},
                                                       {{"ichida", "global/kanal.json"}, {"matn", "{\"id\": \"k1\"}"}},
                                                       {{"ichida", "global/personajlar.json"}, {"matn", "[]"}}})},
                              {"kanal", {{"__kanal", 1}}}});
    EXPECT_EQ(yozildi["soni"], 11);

    const json tekshirildi = hal("paket_tekshir", {{"yol", paket.string()}});
    EXPECT_EQ(tekshirildi["manifest"], manifest.dump(1));
    EXPECT_EQ(tekshirildi["soni"], 11);
    EXPECT_FALSE(fs::exists(manzil));

    const json ochildi = hal("paket_och", och_args());
    EXPECT_EQ(ochildi["manifest"], manifest.dump(1));
    EXPECT_EQ(ochildi["global"], json::parse(R"([["global/kanal.json","{\"id\": \"k1\"}"],["global/personajlar.json","[]"]])"));
    EXPECT_EQ(ochildi["logo"], (manzil / "tashqi" / "logo.png").string());
    EXPECT_EQ(ochildi["soni"], 7);
    EXPECT_EQ(ochildi["otkazildi"], json::array({"rasm/S001.png"}));

    std::map<std::string, std::string> kutilgan = fayllar(loyiha);
    kutilgan["tashqi/001-x.mp3"] = "tashqi fayl";
    kutilgan["rasm/S002.png"] = "ikkinchi";
    kutilgan["tashqi/logo.png"] = "logo baytlari";
    EXPECT_EQ(fayllar(manzil), kutilgan);  // rasm/S001.png is the project's own picture, not the source's

    EXPECT_EQ(rad("paket_och", och_args()), manzil.string() + " allaqachon bor.");
}

TEST_F(PaketOchish, HostilePackagesAreRefusedAndLeaveNothing) {
    const std::string png = "\x89PNG....";
    const std::string nol(10 << 20, '\0');
    std::vector<SinovYozuv> kop;
    kop.push_back({.nom = "paket.json", .malumot = "{}"});
    kop.push_back({.nom = "loyiha/loyiha.json", .malumot = "{}"});
    for (int i = 0; i < 100'000; ++i) kop.push_back({.nom = "loyiha/f" + std::to_string(i)});

    struct Hol {
        std::string nomi;
        std::vector<SinovYozuv> yozuvlar;
        std::string xato;  // a prefix of the message
    };
    auto ruxsatsiz = [](const std::string& nom) { return "Paketda ruxsat etilmagan fayl: " + nom; };
    std::vector<Hol> hollar;
    for (const std::string& nom : std::vector<std::string>{"../x", "loyiha/../../x", "loyiha/./x", "loyiha//x", "loyiha\\..\\..\\x",
                                  "tashqi/..", "./loyiha/x", "/tmp/x", "C:/x", "C:\\x", "\\\\server\\x", "readme.txt",
                                  "manba/ovoz/x.wav", "Loyiha/x"})
        hollar.push_back({"name " + nom, {{.nom = nom, .malumot = "x"}}, ruxsatsiz(nom)});
    hollar.push_back({"link entry", {{.nom = "loyiha/havola", .malumot = "/etc/passwd", .unix_rejim = S_IFLNK | 0777}},
                      ruxsatsiz("loyiha/havola")});
    hollar.push_back({"same outside entry twice",
                      {{.nom = "tashqi/001-a.png", .malumot = png}, {.nom = "tashqi/001-a.png", .malumot = png}},
                      "Faylni yozib bo'lmadi (tashqi/001-a.png): "});
    hollar.push_back({"checksum mismatch", {{.nom = "loyiha/x.txt", .malumot = "data", .crc = 1234}},
                      "Paket buzilgan (loyiha/x.txt): ZIP arxivdagi fayl buzilgan (CRC mos emas)"});
    hollar.push_back({"entry inflating past its declared size",
                      {{.nom = "loyiha/bomba.bin", .malumot = nol, .siqilgan = true, .hajm = 1024}},
                      "Paket buzilgan (loyiha/bomba.bin): "});
    hollar.push_back({"stored entry longer than declared",
                      {{.nom = "loyiha/x.bin", .malumot = std::string(4096, 'x'), .crc = 0, .hajm = 10}},
                      "Paket buzilgan (loyiha/x.bin): "});
    hollar.push_back({"ZIP64 size beyond the free space",
                      {{.nom = "loyiha/ulkan.bin", .malumot = "x", .hajm = 1ull << 60, .zip64 = true}},
                      "Diskda joy yetmaydi: kerak ~"});
    hollar.push_back({"sizes that add up past 64 bits",
                      {{.nom = "loyiha/a.bin", .malumot = "x", .hajm = ~0ull, .zip64 = true},
                       {.nom = "loyiha/b.bin", .malumot = "x", .hajm = ~0ull, .zip64 = true}},
                      "Diskda joy yetmaydi: kerak ~17592186044415 MB"});
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.nomi);
        yoz_asosli(h.yozuvlar);
        const std::string xato = rad("paket_och", och_args());
        EXPECT_TRUE(xato.starts_with(h.xato)) << xato;
        izsiz();
    }

    // Packages refused by their directory or manifest alone, by the check as well.
    const std::string katta_manifest(6 << 20, ' ');
    const std::vector<Hol> tekshiruvda{
        {"too many entries", kop, "Paketda fayllar juda ko'p."},
        {"empty archive", {}, "Paketda loyiha.json yo'q."},
        {"no project document", {{.nom = "paket.json", .malumot = "{}"}}, "Paketda loyiha.json yo'q."},
        {"no manifest", {{.nom = "loyiha/loyiha.json", .malumot = "{}"}}, "Paketda paket.json yo'q."},
        {"manifest over 5 MiB",
         {{.nom = "paket.json", .malumot = katta_manifest, .siqilgan = true}, {.nom = "loyiha/loyiha.json", .malumot = "{}"}},
         "paket.json juda katta."},
        {"manifest inflating past its declared size",
         {{.nom = "paket.json", .malumot = nol, .siqilgan = true, .hajm = 100}, {.nom = "loyiha/loyiha.json", .malumot = "{}"}},
         "Paket buzilgan (paket.json): "},
        {"manifest not UTF-8",
         {{.nom = "paket.json", .malumot = "{\"nom\":\"\xFF\"}"}, {.nom = "loyiha/loyiha.json", .malumot = "{}"}},
         "paket.json o'qilmadi: "},
        // The project's documents are bounded as their readers bound them (32 MiB).
        {"project document inflating to a gibibyte",
         {{.nom = "paket.json", .malumot = "{}"},
          {.nom = "loyiha/loyiha.json", .malumot = "{}", .hajm = 1ull << 30, .zip64 = true}},
         "loyiha/loyiha.json juda katta."},
        {"script work just over 32 MiB",
         {{.nom = "paket.json", .malumot = "{}"}, {.nom = "loyiha/loyiha.json", .malumot = "{}"},
          {.nom = "loyiha/ssenariy/ish.json", .malumot = std::string((32 << 20) + 1, ' '), .siqilgan = true}},
         "loyiha/ssenariy/ish.json juda katta."},
        {"work file over 32 MiB",
         {{.nom = "paket.json", .malumot = "{}"}, {.nom = "loyiha/loyiha.json", .malumot = "{}"},
          {.nom = "loyiha/aqlli/sahifa.html", .malumot = "x", .hajm = 40ull << 20, .zip64 = true}},
         "loyiha/aqlli/sahifa.html juda katta."},
    };
    for (const Hol& h : tekshiruvda) {
        SCOPED_TRACE(h.nomi);
        yoz(h.yozuvlar);
        EXPECT_TRUE(rad("paket_tekshir", {{"yol", paket.string()}}).starts_with(h.xato));
        EXPECT_TRUE(rad("paket_och", och_args()).starts_with(h.xato));
        izsiz();
    }

    // Media are no documents: a large picture passes the check.
    yoz({{.nom = "paket.json", .malumot = "{}"}, {.nom = "loyiha/loyiha.json", .malumot = "{}"},
         {.nom = "loyiha/rasm/S1.png", .malumot = "x", .hajm = 40ull << 20, .zip64 = true}});
    EXPECT_EQ(hal("paket_tekshir", {{"yol", paket.string()}})["hajm"], (40ull << 20) + 4);

    write_bytes(paket, "bu ZIP emas");
    EXPECT_EQ(rad("paket_och", och_args()), "Bu fayl Lumivar paketi emas (ZIP o'qilmadi).");
    fs::remove(paket);
    EXPECT_TRUE(rad("paket_tekshir", {{"yol", paket.string()}}).starts_with("Paketni ochib bo'lmadi: "));
    izsiz();
}

TEST_F(PaketOchish, NonUtf8NamesAreReadAsCodePage437) {
    yoz_asosli({{.nom = "loyiha/\x80-\xE1.txt", .malumot = "cp437"}});
    EXPECT_EQ(hal("paket_och", och_args())["soni"], 2);
    EXPECT_EQ(read_bytes(manzil / "\xC3\x87-\xC3\x9F.txt"), "cp437");
}

// Only the four documents the page restores are read; other global JSON is passed over unread.
TEST_F(PaketOchish, OnlyTheFourGlobalDocumentsAreRead) {
    std::vector<SinovYozuv> yozuvlar;
    for (int i = 0; i < 12; ++i)
        yozuvlar.push_back({.nom = "global/boshqa-" + std::to_string(i) + ".json", .malumot = std::string(5 << 20, '1'), .siqilgan = true});
    yozuvlar.push_back({.nom = "global/uslub.json", .malumot = std::string(6 << 20, ' '), .siqilgan = true});  // over 5 MiB
    yozuvlar.push_back({.nom = "global/shablon.json", .malumot = "{\"id\":\"o-1\"}"});
    yoz_asosli(yozuvlar);
    const json javob = hal("paket_och", och_args());
    EXPECT_EQ(javob["global"], json::parse(R"([["global/shablon.json","{\"id\":\"o-1\"}"]])"));
    EXPECT_EQ(fayllar(manzil), (std::map<std::string, std::string>{{"loyiha.json", "{}"}}));
}

TEST_F(PaketOchish, CancelInTheMiddleOfAnEntryRemovesTheNewFolder) {
    yoz_asosli({{.nom = "loyiha/katta.bin", .malumot = std::string(24 << 20, 'k')}});
    BekorHisob bekor;
    int xabarlar = 0;
    auto r = paket::extract_package(bekor, paket, manzil, std::nullopt, [&](const paket::PackageProgress&) {
        ++xabarlar;
        bekor.bekor();
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "To'xtatildi.");
    EXPECT_EQ(xabarlar, 1);
    izsiz();
}

TEST_F(PaketOchish, FreeSpaceAndAnExistingTargetAreCheckedBeforeWriting) {
    yoz_asosli({{.nom = "loyiha/a.bin", .malumot = std::string(1 << 20, 'a')}});
    BekorHisob bekor;
    auto r = paket::extract_package(bekor, paket, manzil, 100ull << 20, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Diskda joy yetmaydi: kerak ~201 MB, bo'sh 100 MB.");
    izsiz();

    fs::create_directories(manzil);
    write_bytes(manzil / "meniki.txt", "user data");
    EXPECT_EQ(rad("paket_och", och_args()), manzil.string() + " allaqachon bor.");
    EXPECT_EQ(read_bytes(manzil / "meniki.txt"), "user data");
}

}  // namespace
}  // namespace lumivar
