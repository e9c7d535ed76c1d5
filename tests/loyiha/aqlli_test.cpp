#include "lib/fsize_limit.hpp"
#include "loyiha/loyiha_sinovi.hpp"
#include "loyiha/ish_fayllari.hpp"

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;

constexpr std::size_t k32MiB = 33'554'432;

class AqlliHujjat : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();

    json args(const std::string& nom, std::optional<std::string> matn = std::nullopt) {
        json a = {{"papka", papka.string()}, {"nom", nom}};
        if (matn) a["matn"] = *matn;
        return a;
    }
};

TEST_F(AqlliHujjat, ADocumentNeverWrittenReadsAsNull) {
    EXPECT_EQ(hal("aqlli_oqi", args("natija.json")), nullptr);
    fs::create_directories(papka / "aqlli");
    EXPECT_EQ(hal("aqlli_oqi", args("natija.json")), nullptr);
}

TEST_F(AqlliHujjat, WritingCreatesTheFolderAndReadingGivesTheTextBack) {
    const std::string matn = "{\n  \"versiya\": 1,\n  \"savol\": \"Qaysi shahar? ✓\"\n}";
    EXPECT_EQ(hal("aqlli_yoz", args("quiz.json", matn)), (papka / "aqlli" / "quiz.json").string());
    EXPECT_EQ(read_bytes(papka / "aqlli" / "quiz.json"), matn);
    EXPECT_EQ(hal("aqlli_oqi", args("quiz.json")), matn);

    EXPECT_EQ(hal("aqlli_yoz", args("quiz.json", "")), (papka / "aqlli" / "quiz.json").string());
    EXPECT_EQ(hal("aqlli_oqi", args("quiz.json")), "");
    EXPECT_EQ(entries(papka / "aqlli"), std::set<std::string>{"quiz.json"});
}

TEST_F(AqlliHujjat, NamesOutsideTheRuleAreRefusedBeforeAnyFileIsTouched) {
    const std::string ozak60(60, 'a');
    const std::vector<std::string> rad_etiladi{
        "Natija.json", "chat.JSON", ".json", "a-b.md", ozak60 + "a.json", "", "chat", "chat.", "a_b.json",
        "a b.json", "a.b.json", "../loyiha.json", "x/chat.json", "chat.json/", "rasm.png", "o'zbek.txt", "ş.txt",
    };
    for (const auto& nom : rad_etiladi) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(rad("aqlli_oqi", args(nom)), "Fayl nomi noto'g'ri.");
        EXPECT_EQ(rad("aqlli_yoz", args(nom, "x")), "Fayl nomi noto'g'ri.");
        EXPECT_EQ(rad("aqlli_och", args(nom)), "Fayl nomi noto'g'ri.");
    }
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});

    for (const std::string& nom : std::vector<std::string>{"olchov-obyektlar.json", ozak60 + ".json", "olchov.html", "a.txt", "-.json", "0.txt"}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(hal("aqlli_yoz", args(nom, "x")), (papka / "aqlli" / nom).string());
        EXPECT_EQ(hal("aqlli_oqi", args(nom)), "x");
    }
}

TEST_F(AqlliHujjat, ADocumentThatExistsButCannotBeReadIsAFailureNotNull) {
    // A look-up that fails for another reason than absence must not pass for a missing document,
    // whose owner would then write its defaults over the real one.
    fs::create_directories(papka / "aqlli");
    fs::create_symlink("natija.json", papka / "aqlli" / "natija.json");
    EXPECT_EQ(rad("aqlli_oqi", args("natija.json")), "natija.json faylini o'qib bo'lmadi: yo'lda havola (link) bor yoki havolalar juda ko'p");

    fs::create_directories(papka / "aqlli" / "chat.json");
    EXPECT_EQ(rad("aqlli_oqi", args("chat.json")), "chat.json faylini o'qib bo'lmadi: bu fayl emas, papka");

    write_bytes(papka / "aqlli" / "avto.json", "{\"matn\": \"\xC0\xAF\"}");
    EXPECT_EQ(rad("aqlli_oqi", args("avto.json")), "avto.json faylini o'qib bo'lmadi: not valid UTF-8 text");
    EXPECT_EQ(read_bytes(papka / "aqlli" / "avto.json"), "{\"matn\": \"\xC0\xAF\"}");

    // A project path that is a file holds no documents at all.
    EXPECT_EQ(hal("aqlli_oqi", {{"papka", (papka / "loyiha.json").string()}, {"nom", "chat.json"}}), nullptr);
}

TEST_F(AqlliHujjat, SizeLimitIs32MiBForWritingAndReading) {
    const std::string chegarada(k32MiB, 'a');
    EXPECT_EQ(hal("aqlli_yoz", args("katta.txt", chegarada)), (papka / "aqlli" / "katta.txt").string());
    EXPECT_EQ(fs::file_size(papka / "aqlli" / "katta.txt"), k32MiB);
    EXPECT_EQ(hal("aqlli_oqi", args("katta.txt")).get_ref<const std::string&>().size(), k32MiB);

    EXPECT_EQ(rad("aqlli_yoz", args("katta.txt", chegarada + "b")), "Fayl juda katta.");
    EXPECT_EQ(fs::file_size(papka / "aqlli" / "katta.txt"), k32MiB);
    // Bytes count, not characters: 16 Mi two-byte letters and one more byte.
    std::string ikki_baytli;
    for (std::size_t i = 0; i < k32MiB / 2; ++i) ikki_baytli += "ş";
    EXPECT_EQ(rad("aqlli_yoz", args("harf.txt", ikki_baytli + "a")), "Fayl juda katta.");
    EXPECT_FALSE(fs::exists(papka / "aqlli" / "harf.txt"));

    write_bytes(papka / "aqlli" / "katta.txt", chegarada + "b");
    EXPECT_EQ(rad("aqlli_oqi", args("katta.txt")), "katta.txt juda katta.");
}

TEST_F(AqlliHujjat, AFailedWriteLeavesThePreviousDocumentAndNoTemporaryFile) {
    ASSERT_EQ(hal("aqlli_yoz", args("natija.json", "eski")), (papka / "aqlli" / "natija.json").string());
    {
        test::FileSizeLimit chegara(4);
        EXPECT_EQ(rad("aqlli_yoz", args("natija.json", "yangi va uzun")), "natija.json faylini yozib bo'lmadi: fayl juda katta");
    }
    EXPECT_EQ(read_bytes(papka / "aqlli" / "natija.json"), "eski");
    EXPECT_EQ(entries(papka / "aqlli"), std::set<std::string>{"natija.json"});

    fs::create_directories(papka / "aqlli" / "chat.json" / "ichida");
    EXPECT_EQ(rad("aqlli_yoz", args("chat.json", "{}")), "chat.json faylini yozib bo'lmadi: bu fayl emas, papka");
    EXPECT_EQ(entries(papka / "aqlli"), (std::set<std::string>{"chat.json", "natija.json"}));

    auto boshqa = d / "boshqa";
    fs::create_directories(boshqa);
    write_bytes(boshqa / "aqlli", "fayl, papka emas");
    EXPECT_EQ(rad("aqlli_yoz", {{"papka", boshqa.string()}, {"nom", "chat.json"}, {"matn", "{}"}}),
              "aqlli papkasini yaratib bo'lmadi: yo'ldagi nomlardan biri papka emas");
}

TEST_F(AqlliHujjat, WritingReplacesALinkInsteadOfWritingThroughIt) {
    fs::create_directories(papka / "aqlli");
    write_bytes(d / "tashqi.json", "tegilmaydi");
    fs::create_symlink(d / "tashqi.json", papka / "aqlli" / "chat.json");
    fs::create_symlink(d / "tashqi.json", papka / "aqlli" / "chat.json.yangi");
    ASSERT_EQ(hal("aqlli_yoz", args("chat.json", "{}")), (papka / "aqlli" / "chat.json").string());
    EXPECT_EQ(read_bytes(d / "tashqi.json"), "tegilmaydi");
    EXPECT_FALSE(fs::is_symlink(papka / "aqlli" / "chat.json"));
    EXPECT_EQ(read_bytes(papka / "aqlli" / "chat.json"), "{}");
}

TEST_F(AqlliHujjat, OpeningShowsOnlyAnExistingHtmlPage) {
    fs::create_directories(papka / "aqlli");
    write_bytes(papka / "aqlli" / "natija.json", "{}");
    EXPECT_EQ(rad("aqlli_och", args("natija.json")), "Sahifa topilmadi.");
    EXPECT_EQ(rad("aqlli_och", args("olchov.html")), "Sahifa topilmadi.");
    fs::create_directories(papka / "aqlli" / "papka.html");
    EXPECT_EQ(rad("aqlli_och", args("papka.html")), "Sahifa topilmadi.");
    EXPECT_TRUE(app.ochuvchi->havolalar.empty());

    write_bytes(papka / "aqlli" / "olchov.html", "<html></html>");
    EXPECT_EQ(hal("aqlli_och", args("olchov.html")), nullptr);
    EXPECT_EQ(app.ochuvchi->havolalar, std::vector<std::string>{(papka / "aqlli" / "olchov.html").string()});

    app.ochuvchi->xato_matni = "xdg-open: bunday fayl yoki papka yo'q";
    EXPECT_EQ(rad("aqlli_och", args("olchov.html")), "xdg-open: bunday fayl yoki papka yo'q");
}

TEST(AqlliIshRasmi, PictureBytesMustMatchTheNamesType) {
    test::TempDir d;
    const std::string png = "\x89PNG\r\n\x1A\n...";
    const std::string jpg = "\xFF\xD8\xFF\xE0...";
    struct Hol {
        std::string nom;
        std::string baytlar;
        std::optional<std::string> xato;
    };
    const std::vector<Hol> hollar{
        {"prevyu-1.png", png, std::nullopt},
        {"prevyu-2.jpg", jpg, std::nullopt},
        {"prevyu-3.png", jpg, "Rasm turi nomiga mos emas."},
        {"prevyu-4.jpg", png, "Rasm turi nomiga mos emas."},
        {"prevyu-5.png", "\x89PN", "Rasm turi nomiga mos emas."},
        {"prevyu-6.jpg", "\xFF\xD8", "Rasm turi nomiga mos emas."},
        {"prevyu-7.jpeg", jpg, "Fayl nomi noto'g'ri."},
        {"prevyu-8.PNG", png, "Fayl nomi noto'g'ri."},
        {"prevyu.json", png, "Fayl nomi noto'g'ri."},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        auto natija = loyiha::ish_rasmi_yoz(d.path(), "prevyu", h.nom, h.baytlar);
        if (h.xato) {
            EXPECT_EQ(natija, xato(*h.xato));
            EXPECT_FALSE(fs::exists(d / "prevyu" / h.nom));
        } else {
            EXPECT_EQ(natija, (d / "prevyu" / h.nom).string());
            EXPECT_EQ(read_bytes(d / "prevyu" / h.nom), h.baytlar);
        }
    }
}

}  // namespace
}  // namespace lumivar
