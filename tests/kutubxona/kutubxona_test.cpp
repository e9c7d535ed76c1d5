#include "kutubxona/kutubxona.hpp"
#include "lib/hujjat.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gmock/gmock.h>

#include <regex>

namespace lumivar {
namespace {

using namespace std::chrono_literals;
using test::entries;
using test::read_bytes;
using test::write_bytes;
using ::testing::StartsWith;

class Kutubxona : public test::BuyruqSinovi {
protected:
    Kutubxona() { app.papkalar->ildiz = d / "ildiz"; }
    fs::path ilova_papkasi = d / "ildiz" / "uz.lumivar.app";
    fs::path logolar = ilova_papkasi / "logolar";

    // A source picture of `hajm` bytes.
    fs::path rasm(const std::string& nom, std::size_t hajm = 4) {
        fs::create_directories(d / "tanlangan");
        write_bytes(d / "tanlangan" / nom, std::string(hajm, 'x'));
        return d / "tanlangan" / nom;
    }
};

struct Hujjat {
    const char* oqish;
    const char* yozish;
    const char* fayl;
    int versiya;
    const char* royxat;
};
constexpr Hujjat kHujjatlar[] = {
    {"kanallar_oqi", "kanallar_yoz", "kanallar.json", 4, "kanallar"},
    {"shablonlar_oqi", "shablonlar_yoz", "shablonlar.json", 2, "shablonlar"},
    {"uslublar_oqi", "uslublar_yoz", "uslublar.json", 1, "uslublar"},
    {"personajlar_oqi", "personajlar_yoz", "personajlar.json", 1, "personajlar"},
};

TEST_F(Kutubxona, EachDocumentReadsAsNullUntilWrittenThenComesBackWhole) {
    for (const Hujjat& h : kHujjatlar) {
        SCOPED_TRACE(h.fayl);
        EXPECT_EQ(hal(h.oqish, json::object()), nullptr);
        json qiymat = {{"versiya", h.versiya}, {h.royxat, {{{"id", "o-1"}, {"nom", "Tarix ✓"}}}}};
        EXPECT_EQ(hal(h.yozish, {{"malumot", qiymat}}), nullptr);
        EXPECT_EQ(read_bytes(ilova_papkasi / h.fayl), json_matni(qiymat));
        EXPECT_EQ(hal(h.oqish, json::object()), qiymat);
        // No command checks the content: a value the page would not write is kept as it came.
        EXPECT_EQ(hal(h.yozish, {{"malumot", json::array({1, "x"})}}), nullptr);
        EXPECT_EQ(hal(h.oqish, json::object()), json::array({1, "x"}));
    }
    EXPECT_EQ(entries(ilova_papkasi),
              (std::set<std::string>{"kanallar.json", "shablonlar.json", "uslublar.json", "personajlar.json", "qulflar"}));
    EXPECT_TRUE(entries(ilova_papkasi / "qulflar").empty()) << "a write left its lock file";
}

TEST_F(Kutubxona, BrokenOrUnreadableDocumentsGiveTheReadersSentencesWithTheFileName) {
    fs::create_directories(ilova_papkasi);
    for (const Hujjat& h : kHujjatlar) {
        SCOPED_TRACE(h.fayl);
        write_bytes(ilova_papkasi / h.fayl, "{\"versiya\": 1,");
        EXPECT_THAT(rad(h.oqish, json::object()), StartsWith(std::string(h.fayl) + " fayli buzilgan: "));
        fs::remove(ilova_papkasi / h.fayl);
        fs::create_directories(ilova_papkasi / h.fayl);
        EXPECT_EQ(rad(h.oqish, json::object()), std::string(h.fayl) + " faylini o'qib bo'lmadi: bu fayl emas, papka");
    }
}

TEST_F(Kutubxona, ANewerDocumentIsAnsweredAsStoredAndARisingVersionKeepsABackup) {
    fs::create_directories(ilova_papkasi);
    const std::string yangiroq = R"({"versiya": 5, "kanallar": [{"id": "k-1", "kelajak": true}]})";
    write_bytes(ilova_papkasi / "kanallar.json", yangiroq);
    EXPECT_EQ(hal("kanallar_oqi", json::object()), json::parse(yangiroq));

    const std::string eski = R"({"versiya": 1, "shablonlar": []})";
    write_bytes(ilova_papkasi / "shablonlar.json", eski);
    json yangi = {{"versiya", 2}, {"shablonlar", json::array()}};
    EXPECT_EQ(hal("shablonlar_yoz", {{"malumot", yangi}}), nullptr);
    EXPECT_EQ(read_bytes(ilova_papkasi / "shablonlar.v1.bak.json"), eski);
    EXPECT_EQ(hal("shablonlar_oqi", json::object()), yangi);
}

TEST_F(Kutubxona, WithoutADataFolderEveryCommandGivesTheResolversText) {
    app.papkalar->ildiz.reset();
    for (const Hujjat& h : kHujjatlar) {
        EXPECT_EQ(rad(h.oqish, json::object()), kUyPapkasiTopilmadi);
        EXPECT_EQ(rad(h.yozish, {{"malumot", json::object()}}), kUyPapkasiTopilmadi);
    }
    EXPECT_EQ(rad("logo_saqla", {{"id", "k-a"}, {"manba", rasm("a.png").string()}}), kUyPapkasiTopilmadi);
}

TEST_F(Kutubxona, LogoIsCopiedUnderTheChannelIdAndTheMillisecond) {
    const auto hozir = std::chrono::system_clock::time_point(1765000000123ms);
    auto yol = kutubxona::logo_saqla(*app.ilova.papkalar, "k-m1x2-ab12cd", rasm("Logo.JPEG", 7).string(), hozir);
    ASSERT_TRUE(yol) << yol.error();
    EXPECT_EQ(*yol, (logolar / "k-m1x2-ab12cd-1765000000123.jpg").string());
    EXPECT_EQ(read_bytes(*yol), "xxxxxxx");
    EXPECT_TRUE(fs::exists(d / "tanlangan" / "Logo.JPEG"));

    // Through the dispatcher the answer is the path text of the new copy.
    const std::string javob = hal("logo_saqla", {{"id", "k-b"}, {"manba", rasm("b.WebP").string()}});
    EXPECT_TRUE(std::regex_match(javob, std::regex(std::regex_replace(logolar.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                                                   R"(/k-b-\d{13}\.webp)")))
        << javob;
}

TEST_F(Kutubxona, LogoRefusalsComeInOrderAndLeaveNothingBehind) {
    const std::string png = rasm("a.png").string();
    fs::create_directories(d / "papka.png");
    fs::create_symlink(png, d / "ulanish.png");
    const std::string katta = rasm("katta.png", 10485761).string();
    struct Holat {
        std::string id, manba, xabar;
    };
    const Holat holatlar[] = {
        {"k-", png, "Kanal id'si noto'g'ri."},
        {"k-Abc", png, "Kanal id'si noto'g'ri."},
        {"x-abc", png, "Kanal id'si noto'g'ri."},
        {"k-a_b", png, "Kanal id'si noto'g'ri."},
        {"k-" + std::string(59, 'a'), png, "Kanal id'si noto'g'ri."},
        {"k-a", (d / "yoq.gif").string(), "Logo PNG, JPG yoki WEBP bo'lishi kerak."},  // extension before existence
        {"k-a", (d / "logo").string(), "Logo PNG, JPG yoki WEBP bo'lishi kerak."},
        {"k-a", (d / "logo.png.txt").string(), "Logo PNG, JPG yoki WEBP bo'lishi kerak."},
        {"k-a", (d / "yoq.png").string(), "Fayl topilmadi: " + (d / "yoq.png").string()},
        {"k-a", (d / "papka.png").string(), "Fayl topilmadi: " + (d / "papka.png").string()},
        {"k-a", (d / "ulanish.png").string(), "Fayl topilmadi: " + (d / "ulanish.png").string()},
        {"k-a", katta, "Logo 10 MB dan katta."},
    };
    for (const Holat& h : holatlar) {
        SCOPED_TRACE(h.id + " " + h.manba);
        EXPECT_EQ(rad("logo_saqla", {{"id", h.id}, {"manba", h.manba}}), h.xabar);
    }
    EXPECT_FALSE(fs::exists(ilova_papkasi));

    // The limits themselves are allowed.
    fs::resize_file(katta, 10485760);
    EXPECT_THAT(hal("logo_saqla", {{"id", "k-a"}, {"manba", katta}}).get<std::string>(), StartsWith((logolar / "k-a-").string()));
    EXPECT_THAT(hal("logo_saqla", {{"id", "k-" + std::string(58, '0')}, {"manba", png}}).get<std::string>(),
                StartsWith((logolar / ("k-" + std::string(58, '0') + "-")).string()));
}

TEST_F(Kutubxona, ANewLogoRemovesOnlyTheSameChannelsOlderCopies) {
    fs::create_directories(logolar);
    const std::set<std::string> qoladi = {
        "k-abc-12.bak.png",   // two extensions
        "k-abc-x-5.png",      // a channel whose id extends this one
        "k-abc-1-500.png",    // the logo of the channel "k-abc-1"
        "k-ab-7.png",         // a shorter id
        "k-abc-.png",         // no digits
        "k-abc-99",           // no extension
        "izoh.txt",
    };
    for (const auto& nom : qoladi) write_bytes(logolar / nom, "q");
    write_bytes(logolar / "k-abc-1700000000000.png", "eski");
    write_bytes(logolar / "k-abc-1.webp", "eski");
    fs::create_directories(logolar / "k-abc-2.jpg");  // a folder under such a name goes as well when empty

    const auto hozir = std::chrono::system_clock::time_point(1800000000000ms);
    auto yol = kutubxona::logo_saqla(*app.ilova.papkalar, "k-abc", rasm("yangi.jpg").string(), hozir);
    ASSERT_TRUE(yol) << yol.error();
    auto kutilgan = qoladi;
    kutilgan.insert("k-abc-1800000000000.jpg");
    EXPECT_EQ(entries(logolar), kutilgan);

    // Saving the same picture again in the same millisecond keeps exactly one copy.
    ASSERT_TRUE(kutubxona::logo_saqla(*app.ilova.papkalar, "k-abc", rasm("yangi.jpg").string(), hozir));
    EXPECT_EQ(entries(logolar), kutilgan);
}

TEST_F(Kutubxona, AFailedCopyLeavesThePreviousLogoInPlace) {
    fs::create_directories(logolar);
    write_bytes(logolar / "k-abc-1.png", "eski");
    const auto hozir = std::chrono::system_clock::time_point(2000ms);
    fs::create_directories(logolar / "k-abc-2000.png" / "ichida");
    auto yol = kutubxona::logo_saqla(*app.ilova.papkalar, "k-abc", rasm("a.png").string(), hozir);
    ASSERT_FALSE(yol);
    EXPECT_THAT(yol.error(), StartsWith("Logoni nusxalab bo'lmadi: "));
    EXPECT_EQ(read_bytes(logolar / "k-abc-1.png"), "eski");

    fs::remove_all(logolar);
    fs::create_directories(ilova_papkasi);
    write_bytes(logolar, "fayl");
    EXPECT_THAT(rad("logo_saqla", {{"id", "k-abc"}, {"manba", rasm("a.png").string()}}),
                StartsWith("logolar papkasini yaratib bo'lmadi: "));
}

}  // namespace
}  // namespace lumivar
