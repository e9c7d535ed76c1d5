#include "lib/fsize_limit.hpp"
#include "loyiha/loyiha_sinovi.hpp"
#include "loyiha/sahna_rasm.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

namespace lumivar {
namespace {

using test::entries;
using test::Hodisa;
using test::read_bytes;
using test::write_bytes;

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR...";
const std::string kJpg = "\xFF\xD8\xFF\xE0 JFIF";

class LoyihaSahnaRasm : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();

    Hodisa saqla(const std::string& sahna, const std::string& baytlar) {
        return yukla("sahna_rasm_saqla", baytlar, {{"papka", papka.string()}, {"sahna", sahna}});
    }
    std::string saqlandi(const std::string& sahna, const std::string& baytlar) {
        return qiymat(saqla(sahna, baytlar), Hodisa::hal).get<std::string>();
    }
};

TEST_F(LoyihaSahnaRasm, UploadHeadersAreCheckedBeforeAnythingIsWritten) {
    const std::string p = papka.string();
    struct Hol {
        const char* nom;
        std::variant<json, Baytlar> yuk;
        std::map<std::string, std::string> sarlavhalar;
        std::string xato;
    };
    const std::vector<Hol> hollar{
        {"JSON instead of bytes", json{{"papka", p}, {"sahna", "S001"}}, {{"papka", p}, {"sahna", "S001"}}, "rasm kelmadi"},
        {"JSON and no headers", json::object(), {}, "rasm kelmadi"},
        {"no papka", kPng, {{"sahna", "S001"}}, "papka yo'q"},
        {"raw non-ASCII papka", kPng, {{"papka", p + "/\xC3\xBC"}, {"sahna", "S001"}}, "papka yo'q"},
        {"no sahna", kPng, {{"papka", p}}, "sahna yo'q"},
        {"bad escape in sahna", kPng, {{"papka", p}, {"sahna", "S0%zz"}}, "noto'g'ri sarlavha"},
        {"escape that is not UTF-8", kPng, {{"papka", p}, {"sahna", "S%FF"}}, "noto'g'ri sarlavha"},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        Chaqiruv ch{"sahna_rasm_saqla", h.yuk, h.sarlavhalar, std::make_shared<test::JavobchiDublyori>()};
        EXPECT_EQ(matn(javob_ol(std::move(ch))), h.xato);
    }
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});
}

TEST_F(LoyihaSahnaRasm, TheBytesDecideTheTypeAndAnUnknownOneCreatesNoFolder) {
    EXPECT_EQ(matn(saqla("S001", "GIF89a......")), "Rasm turi noma'lum.");
    EXPECT_EQ(matn(saqla("S001", kPng.substr(0, 7))), "Rasm turi noma'lum.");
    EXPECT_EQ(matn(saqla("S001", "\xFF\xD8")), "Rasm turi noma'lum.");
    EXPECT_EQ(matn(saqla("S001", "")), "Rasm turi noma'lum.");
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});

    EXPECT_EQ(saqlandi("S001", kPng.substr(0, 8)), (papka / "rasm" / "S001.png").string());
    EXPECT_EQ(saqlandi("S002", "\xFF\xD8\xFF"), (papka / "rasm" / "S002.jpg").string());
    EXPECT_EQ(read_bytes(papka / "rasm" / "S002.jpg"), "\xFF\xD8\xFF");
}

TEST_F(LoyihaSahnaRasm, OnlyAPlainSceneOrThumbnailIdIsAccepted) {
    for (const std::string sahna : {"S001-2", "S001 ", "X001", "S123456", "S", "", "../S001", "S001/..", "Q01", "S0.1"})
        EXPECT_EQ(matn(saqla(sahna, kPng)), "Noto'g'ri sahna nomi: " + sahna) << sahna;
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});

    for (const std::string sahna : {"s001", "T7", "t12345", "S1000"})
        EXPECT_EQ(saqlandi(sahna, kPng), (papka / "rasm" / (sahna + ".png")).string()) << sahna;
}

TEST_F(LoyihaSahnaRasm, APercentEncodedFolderIsDecoded) {
    auto boshqa = loyiha("Loyiha ğ 100%");
    auto h = yukla("sahna_rasm_saqla", kPng, {{"papka", (d / "Loyiha%20%C4%9F%20100%25").string()}, {"sahna", "S001"}});
    EXPECT_EQ(qiymat(h, Hodisa::hal), (boshqa / "rasm" / "S001.png").string());
    EXPECT_EQ(read_bytes(boshqa / "rasm" / "S001.png"), kPng);
}

TEST_F(LoyihaSahnaRasm, RefusesAFolderWithoutAProject) {
    fs::remove(papka / "loyiha.json");
    EXPECT_EQ(matn(saqla("S001", kPng)), "Bu papkada loyiha yo'q.");
    fs::create_directory(papka / "loyiha.json");
    EXPECT_EQ(matn(saqla("S001", kPng)), "Bu papkada loyiha yo'q.");
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});
}

TEST_F(LoyihaSahnaRasm, AnyPictureOfAVariantTakesItAndNothingIsOverwritten) {
    fs::create_directories(papka / "rasm");
    write_bytes(papka / "rasm" / "S001.jpg", "eski");
    EXPECT_EQ(saqlandi("S001", kPng), (papka / "rasm" / "S001-2.png").string());
    EXPECT_EQ(read_bytes(papka / "rasm" / "S001.jpg"), "eski");

    write_bytes(papka / "rasm" / "S001-3.webp", "eski");
    write_bytes(papka / "rasm" / "S001-4.JPEG", "eski");  // a letter case of its own still takes the variant
    fs::create_directories(papka / "rasm" / "S001-5.png");
    write_bytes(papka / "rasm" / "S001-6.mp4", "klip");  // a clip does not take a picture variant
    EXPECT_EQ(saqlandi("S001", kJpg), (papka / "rasm" / "S001-6.jpg").string());
    EXPECT_EQ(saqlandi("s001", kJpg), (papka / "rasm" / "s001-7.jpg").string());
    EXPECT_EQ(saqlandi("S002", kJpg), (papka / "rasm" / "S002.jpg").string());
}

TEST_F(LoyihaSahnaRasm, NinetyNineTakenVariantsAreTooMany) {
    fs::create_directories(papka / "rasm");
    write_bytes(papka / "rasm" / "T5.png", "1");
    for (int n = 2; n <= 99; ++n) write_bytes(papka / "rasm" / ("T5-" + std::to_string(n) + ".jpg"), "n");
    EXPECT_EQ(matn(saqla("T5", kPng)), "T5 uchun variantlar juda ko'p (99).");
    EXPECT_EQ(entries(papka / "rasm").size(), 99u);

    fs::remove(papka / "rasm" / "T5-57.jpg");
    EXPECT_EQ(saqlandi("T5", kPng), (papka / "rasm" / "T5-57.png").string());
}

TEST_F(LoyihaSahnaRasm, AnUnmakeableImageFolderIsReported) {
    write_bytes(papka / "rasm", "fayl, papka emas");
    EXPECT_EQ(matn(saqla("S001", kPng)), "Papka ochib bo'lmadi: yo'ldagi nomlardan biri papka emas");
}

TEST_F(LoyihaSahnaRasm, AProgramKilledWhileSavingLeavesNoTornPictureAndTheNextSaveClearsItsWorkingFile) {
    fs::create_directories(papka / "rasm");
    const std::string katta = kPng + std::string(200'000, 'r');
    ASSERT_TRUE(test::killed_while_writing(64 * 1024, [&] { (void)loyiha::sahna_rasm_saqla(papka, "S001", katta); }));
    const auto qolgan = entries(papka / "rasm");
    ASSERT_EQ(qolgan.size(), 1u);
    const fs::path tashlangan = papka / "rasm" / *qolgan.begin();
    EXPECT_TRUE(tashlangan.string().ends_with(".qism")) << tashlangan;
    const auto bir_daqiqa_oldin = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    fs::last_write_time(tashlangan, bir_daqiqa_oldin);
    // A save still running holds its working file; one made a moment ago may not hold it yet; a name
    // this program does not make is not its own.
    const fs::path ishlayapti = papka / "rasm" / "S002.png.0123456789ab.qism";
    const fs::path yangi = papka / "rasm" / "S003.png.abcdef012345.qism";
    const fs::path begona = papka / "rasm" / "eslatma.qism";
    for (const fs::path& p : {ishlayapti, yangi, begona}) write_bytes(p, "x");
    fs::last_write_time(ishlayapti, bir_daqiqa_oldin);
    fs::last_write_time(begona, bir_daqiqa_oldin);
    const int fd = ::open(ishlayapti.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    // The scene's first variant is still free and a later save takes it whole; the killed save's
    // working file goes with it, and only that one.
    EXPECT_EQ(saqlandi("S001", katta), (papka / "rasm" / "S001.png").string());
    EXPECT_EQ(read_bytes(papka / "rasm" / "S001.png"), katta);
    EXPECT_FALSE(fs::exists(tashlangan));
    EXPECT_TRUE(fs::exists(ishlayapti));
    EXPECT_TRUE(fs::exists(yangi));
    EXPECT_TRUE(fs::exists(begona));
    ::close(fd);
}

TEST_F(LoyihaSahnaRasm, ALinkedImageFolderIsRefusedAndItsTargetUntouched) {
    fs::create_directories(d / "boshqa");
    fs::create_directory_symlink(d / "boshqa", papka / "rasm");
    EXPECT_EQ(matn(saqla("S001", kPng)), "Papka ochib bo'lmadi: loyihadagi «rasm» papkasi havola (link), unga yozilmaydi");
    EXPECT_TRUE(entries(d / "boshqa").empty());
}

}  // namespace
}  // namespace lumivar
