#include "lib/fsize_limit.hpp"
#include "lib/qulf.hpp"
#include "loyiha/loyiha_sinovi.hpp"
#include "loyiha/ovoz_papka.hpp"

#include <array>
#include <atomic>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;

// A source as large as the free space of `papka`'s volume and a gibibyte more, though it takes no
// room: a sparse file.
void siyrak_qil(const fs::path& manba, const fs::path& papka) {
    struct statvfs joy {};
    ASSERT_EQ(::statvfs(papka.c_str(), &joy), 0);
    const int fd = ::open(manba.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(joy.f_bavail * joy.f_frsize + (std::uint64_t{1} << 30))), 0);
    ::close(fd);
}

const std::string kOzimizBand =
    "Faylni saqlab bo'lmadi: bu papkaga dastur hozir boshqa ovoz faylini saqlamoqda, birozdan so'ng qayta urinib ko'ring";

class QuizOvozPapka : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();
    fs::path ovoz = papka / "ovoz" / "quiz";
    fs::path manba = d / "Yuklamalar" / "yozuv.mp3";

    QuizOvozPapka() {
        fs::create_directories(manba.parent_path());
        write_bytes(manba, "ID3 yangi ovoz");
    }
    json qoy(const std::string& nom, const std::string& joy = "quiz") {
        return {{"papka", papka.string()}, {"manba", manba.string()}, {"nom", nom}, {"joy", joy}};
    }
};

TEST_F(QuizOvozPapka, WritesTheTextsAndListsOnlyAudioFilesInByteOrder) {
    auto javob = hal("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", "Sarlavha\n\n1. intro.wav\nSalom\n"}});
    EXPECT_EQ(javob, json({{"papka", ovoz.string()}, {"fayllar", json::array()}}));
    EXPECT_EQ(read_bytes(ovoz / "matnlar.txt"), "Sarlavha\n\n1. intro.wav\nSalom\n");

    for (const char* nom : {"b.WAV", "Q01-savol.mp3", "a.flac", "izoh.txt", ".m4a", "x.ogg.yangi"}) write_bytes(ovoz / nom, "x");
    fs::create_directories(ovoz / "papka.wav");
    EXPECT_EQ(hal("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", nullptr}, {"joy", "quiz"}})["fayllar"],
              json({"Q01-savol.mp3", "a.flac", "b.WAV"}));
    EXPECT_EQ(read_bytes(ovoz / "matnlar.txt"), "Sarlavha\n\n1. intro.wav\nSalom\n");  // no text: untouched

    EXPECT_EQ(hal("quiz_ovoz_papka", {{"papka", papka.string()}, {"joy", "diktor"}})["papka"],
              (papka / "ovoz" / "diktor").string());
}

TEST_F(QuizOvozPapka, ATooLargeTextKeepsTheOldFile) {
    hal("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", "eski"}});
    EXPECT_EQ(rad("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", std::string(2'000'001, 'a')}}), "Matn juda katta.");
    EXPECT_EQ(read_bytes(ovoz / "matnlar.txt"), "eski");
    EXPECT_EQ(entries(ovoz), std::set<std::string>{"matnlar.txt"});
    hal("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", std::string(2'000'000, 'a')}});
    EXPECT_EQ(fs::file_size(ovoz / "matnlar.txt"), 2'000'000u);
}

TEST_F(QuizOvozPapka, RefusesUnknownKindsAndFoldersWithoutAProject) {
    for (std::string joy : {"olcham2", "", "../quiz", "Quiz"}) {
        EXPECT_EQ(rad("quiz_ovoz_papka", {{"papka", papka.string()}, {"joy", joy}}), "Noma'lum ovoz papkasi: " + joy);
        EXPECT_EQ(rad("quiz_ovoz_qoy", qoy("intro.wav", joy)), "Noma'lum ovoz papkasi: " + joy);
    }
    fs::create_directories(d / "bosh");
    EXPECT_EQ(rad("quiz_ovoz_papka", {{"papka", (d / "bosh").string()}}), "Bu papkada loyiha yo'q.");
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});

    write_bytes(papka / "ovoz", "fayl, papka emas");
    EXPECT_EQ(rad("quiz_ovoz_papka", {{"papka", papka.string()}}), "ovoz/quiz papkasini yaratib bo'lmadi: yo'ldagi nomlardan biri papka emas");
}

TEST_F(QuizOvozPapka, HostileOrNonAudioNamesNeverLeaveTheFolder) {
    for (const std::string& nom : std::vector<std::string>{"../../x.wav", "../x.wav", "eski/x.wav", "a\\b.wav", "C:x.wav", "a..b.wav", ".wav",
                            "matnlar.txt", "intro", "intro.wav.yangi", "a\nb.wav", std::string(147, 'a') + ".wav", ""}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(rad("quiz_ovoz_qoy", qoy(nom)), "Noto'g'ri fayl nomi: " + nom);
    }
    EXPECT_EQ(entries(papka), std::set<std::string>{"loyiha.json"});
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"Yuklamalar", "loyiha"}));
}

TEST_F(QuizOvozPapka, TheSourceMustBeAFileNotAFolderOrALink) {
    fs::create_symlink(manba, d / "havola.mp3");
    for (const auto& yol : {d / "yoq.mp3", manba.parent_path(), d / "havola.mp3"}) {
        auto a = qoy("intro.mp3");
        a["manba"] = yol.string();
        EXPECT_EQ(rad("quiz_ovoz_qoy", a), "Fayl topilmadi: " + yol.string());
    }
    fs::create_directories(d / "bosh");
    auto a = qoy("intro.mp3");
    a["papka"] = (d / "bosh").string();
    EXPECT_EQ(rad("quiz_ovoz_qoy", a), "Bu papkada loyiha yo'q.");
}

TEST_F(QuizOvozPapka, ANewTakeMovesEveryEarlierTakeOfThatPieceIntoEski) {
    fs::create_directories(ovoz);
    write_bytes(ovoz / "Q01-savol.wav", "eski wav");
    write_bytes(ovoz / "q01-SAVOL.M4A", "eski m4a");
    write_bytes(ovoz / "Q01-javob.wav", "boshqa bo'lak");
    EXPECT_EQ(hal("quiz_ovoz_qoy", qoy("Q01-savol.mp3")), "Q01-savol.mp3");
    EXPECT_EQ(read_bytes(ovoz / "Q01-savol.mp3"), "ID3 yangi ovoz");
    EXPECT_EQ(entries(ovoz), (std::set<std::string>{"Q01-javob.wav", "Q01-savol.mp3", "eski"}));

    auto eski = entries(ovoz / "eski");
    ASSERT_EQ(eski.size(), 2u);
    const std::regex wav(R"(Q01-savol-\d{13}\.wav)"), m4a(R"(q01-SAVOL-\d{13}\.M4A)");
    for (const auto& nom : eski) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(std::regex_match(nom, wav) || std::regex_match(nom, m4a));
        EXPECT_EQ(read_bytes(ovoz / "eski" / nom), nom.ends_with(".wav") ? "eski wav" : "eski m4a");
    }

    // The same name again: the earlier take of this very name moves too, under a name of its own.
    write_bytes(manba, "uchinchi");
    EXPECT_EQ(hal("quiz_ovoz_qoy", qoy("Q01-savol.mp3")), "Q01-savol.mp3");
    EXPECT_EQ(read_bytes(ovoz / "Q01-savol.mp3"), "uchinchi");
    EXPECT_EQ(entries(ovoz / "eski").size(), 3u);
}

TEST_F(QuizOvozPapka, AFailedCopyLeavesTheEarlierTakeInPlace) {
    fs::create_directories(ovoz);
    write_bytes(ovoz / "intro.wav", "eski");
    write_bytes(manba, std::string(100'000, 'v'));
    {
        test::FileSizeLimit chegara(20'000);
        EXPECT_EQ(rad("quiz_ovoz_qoy", qoy("intro.mp3")), "Faylni nusxalab bo'lmadi: fayl juda katta");
    }
    EXPECT_EQ(entries(ovoz), std::set<std::string>{"intro.wav"});
    EXPECT_EQ(read_bytes(ovoz / "intro.wav"), "eski");
}

TEST_F(QuizOvozPapka, WhatLiesAtTheTakesPlainWorkingNameIsNeitherWrittenThroughNorInTheWay) {
    const fs::path tashqi = d / "tashqi.txt";
    write_bytes(tashqi, "begona");
    struct Hol {
        const char* nom;
        std::function<void(const fs::path&)> qoy;
    };
    const std::vector<Hol> hollar{
        {"a link to a file outside", [&](const fs::path& yol) { fs::create_symlink(tashqi, yol); }},
        {"a folder", [](const fs::path& yol) { fs::create_directories(yol / "ichi"); }},
    };
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.nom);
        fs::remove_all(ovoz);
        fs::create_directories(ovoz);
        const fs::path ekilgan = ovoz / "intro.mp3.yangi";
        h.qoy(ekilgan);
        const auto tur = fs::symlink_status(ekilgan).type();

        EXPECT_EQ(hal("quiz_ovoz_qoy", qoy("intro.mp3")), "intro.mp3");
        EXPECT_EQ(read_bytes(ovoz / "intro.mp3"), "ID3 yangi ovoz");
        EXPECT_EQ(read_bytes(tashqi), "begona");
        EXPECT_EQ(fs::symlink_status(ekilgan).type(), tur);
        EXPECT_EQ(entries(ovoz), (std::set<std::string>{"intro.mp3", "intro.mp3.yangi"}));
    }
}

TEST_F(QuizOvozPapka, TwoStoresOfOneNameNeverShareAWorkingFile) {
    // Each source is large enough that the copies overlap; the take that stays is one of them whole.
    const std::string birinchi(4 << 20, '1'), ikkinchi(4 << 20, '2');
    const fs::path manba2 = d / "Yuklamalar" / "ikkinchi.mp3";
    write_bytes(manba, birinchi);
    write_bytes(manba2, ikkinchi);
    fs::create_directories(ovoz);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        std::array<Natija<std::string>, 2> javoblar{xato(""), xato("")};
        std::thread a([&] { javoblar[0] = loyiha::quiz_ovoz_qoy(papka, manba.string(), "intro.mp3", "quiz", 1); });
        std::thread b([&] { javoblar[1] = loyiha::quiz_ovoz_qoy(papka, manba2.string(), "intro.mp3", "quiz", 2); });
        a.join();
        b.join();
        for (const auto& j : javoblar) {
            // Both may try to move the earlier take; only one of them can.
            if (!j) {
                EXPECT_TRUE(j.error().starts_with("Eski intro.mp3 faylini")) << j.error();
            }
        }
        ASSERT_TRUE(javoblar[0] || javoblar[1]);
        const std::string qolgan = read_bytes(ovoz / "intro.mp3");
        EXPECT_TRUE(qolgan == birinchi || qolgan == ikkinchi) << qolgan.size() << " bytes";
        for (const auto& nom : entries(ovoz)) EXPECT_FALSE(nom.ends_with(".yangi")) << nom;
    }
}

TEST_F(QuizOvozPapka, ASparseTakeLargerThanTheFreeSpaceIsRefusedAndTheEarlierTakeStays) {
    fs::create_directories(ovoz);
    write_bytes(ovoz / "intro.wav", "eski");
    siyrak_qil(manba, papka);
    {
        test::FileSizeLimit chegara(1 << 20);
        EXPECT_EQ(rad("quiz_ovoz_qoy", qoy("intro.mp3")), "Faylni nusxalab bo'lmadi: diskda joy yetmaydi");
    }
    EXPECT_EQ(entries(ovoz), std::set<std::string>{"intro.wav"});
}

TEST_F(QuizOvozPapka, TakesFindingTheFolderHeldByThisProgramWaitAFewAtATimeAndTheRestAreRefusedTruthfully) {
    fs::create_directories(ovoz);
    const int papka_fd = ::open(ovoz.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(papka_fd, 0);
    std::optional<Qulf> qulf;
    qulf.emplace(*qulf_ol(papka_fd));  // one of this program's own stores, still at work

    std::vector<Natija<std::string>> kutganlar(2, xato(""));
    std::atomic<int> kutib_bitgan{0};
    std::vector<std::thread> oqimlar;
    for (std::size_t i = 0; i < kutganlar.size(); ++i)
        oqimlar.emplace_back([&, i] {
            kutganlar[i] = loyiha::quiz_ovoz_qoy(papka, manba.string(), "Q0" + std::to_string(i + 1) + ".mp3", "quiz", 1);
            ++kutib_bitgan;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // No worker sleeps on the folder beyond those two: a further take is refused at once, while the
    // two, which came first, still wait.
    EXPECT_EQ(rad("quiz_ovoz_qoy", qoy("Q09.mp3")), kOzimizBand);
    EXPECT_EQ(kutib_bitgan, 0) << "the take was refused only once the waiting ones had given up";
    qulf.reset();
    for (auto& o : oqimlar) o.join();
    for (const auto& javob : kutganlar) EXPECT_TRUE(javob) << javob.error();
    EXPECT_EQ(entries(ovoz), (std::set<std::string>{"Q01.mp3", "Q02.mp3"}));

    // Kept past the deadline by this program's holder: the same sentence, never "another program".
    qulf.emplace(*qulf_ol(papka_fd));
    EXPECT_EQ(rad("quiz_ovoz_qoy", qoy("Q03.mp3")), kOzimizBand);
    qulf.reset();
    ::close(papka_fd);
}

TEST_F(QuizOvozPapka, ParallelStoresOfOneNameLoseNoAcknowledgedTake) {
    fs::create_directories(ovoz);
    write_bytes(ovoz / "intro.mp3", "eski olish");
    std::set<std::string> kutilgan{"eski olish"};
    for (int davr = 0; davr < 5; ++davr) {
        std::vector<fs::path> manbalar;
        for (int i = 0; i < 20; ++i) {
            manbalar.push_back(d / "Yuklamalar" / ("olish-" + std::to_string(davr) + "-" + std::to_string(i) + ".mp3"));
            write_bytes(manbalar.back(), manbalar.back().stem().string());
        }
        std::vector<Natija<std::string>> javoblar(manbalar.size(), xato(""));
        std::vector<std::thread> oqimlar;
        for (std::size_t i = 0; i < manbalar.size(); ++i)
            oqimlar.emplace_back([&, i] { javoblar[i] = loyiha::quiz_ovoz_qoy(papka, manbalar[i].string(), "intro.mp3", "quiz", 1); });
        for (auto& o : oqimlar) o.join();
        // A take that found the folder busy with this program's own stores is refused, and says so.
        std::size_t olindi = 0;
        for (std::size_t i = 0; i < manbalar.size(); ++i) {
            if (!javoblar[i]) {
                EXPECT_EQ(javoblar[i].error(), kOzimizBand);
                continue;
            }
            ++olindi;
            kutilgan.insert(manbalar[i].stem().string());
        }
        EXPECT_GE(olindi, 1u);
    }
    std::set<std::string> bor{read_bytes(ovoz / "intro.mp3")};
    for (const auto& nom : entries(ovoz / "eski")) bor.insert(read_bytes(ovoz / "eski" / nom));
    EXPECT_EQ(bor, kutilgan);
    EXPECT_EQ(entries(ovoz / "eski").size() + 1, kutilgan.size());
}

TEST_F(QuizOvozPapka, ALinkedVoiceFolderIsRefusedAndNothingOutsideIsWrittenOrMoved) {
    const fs::path tashqi = d / "tashqi";
    struct Hol {
        const char* nom;
        fs::path havola;   // made a link to `tashqi`
        std::string xato;  // of quiz_ovoz_qoy
    } hollar[] = {
        {"ovoz/quiz", ovoz,
         "ovoz/quiz papkasini yaratib bo'lmadi: loyihadagi «ovoz/quiz» papkasi havola (link), unga yozilmaydi"},
        {"ovoz", papka / "ovoz",
         "ovoz/quiz papkasini yaratib bo'lmadi: loyihadagi «ovoz» papkasi havola (link), unga yozilmaydi"},
        {"eski", ovoz / "eski",
         "Eski intro.mp3 faylini eski/ ga o'tkazib bo'lmadi: loyihadagi «ovoz/quiz/eski» papkasi havola (link), unga "
         "yozilmaydi"},
    };
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.nom);
        fs::remove_all(papka / "ovoz");
        fs::remove_all(tashqi);
        fs::create_directories(tashqi);
        write_bytes(tashqi / "intro.mp3", "foydalanuvchiniki");
        fs::create_directories(h.havola.parent_path());
        if (h.havola == ovoz / "eski") {
            fs::create_directories(ovoz);
            write_bytes(ovoz / "intro.mp3", "eski olish");
        }
        fs::create_directory_symlink(tashqi, h.havola);

        EXPECT_EQ(rad("quiz_ovoz_qoy", qoy("intro.mp3")), h.xato);
        if (h.havola != ovoz / "eski") {
            EXPECT_EQ(rad("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", "matnlar"}}), h.xato);
        } else {
            EXPECT_EQ(read_bytes(ovoz / "intro.mp3"), "eski olish");
        }
        EXPECT_EQ(entries(tashqi), std::set<std::string>{"intro.mp3"});
        EXPECT_EQ(read_bytes(tashqi / "intro.mp3"), "foydalanuvchiniki");
    }
}

TEST_F(QuizOvozPapka, ShowsMatnlarTxtInTheFileManager) {
    EXPECT_EQ(rad("quiz_ovoz_korsat", {{"papka", papka.string()}}), "Fayl topilmadi: " + (ovoz / "matnlar.txt").string());
    hal("quiz_ovoz_papka", {{"papka", papka.string()}, {"matn", "t"}});
    EXPECT_EQ(hal("quiz_ovoz_korsat", {{"papka", papka.string()}, {"joy", "quiz"}}), json(nullptr));
    EXPECT_EQ(app.ochuvchi->korsatilgan, std::vector<fs::path>{ovoz / "matnlar.txt"});
    EXPECT_EQ(rad("quiz_ovoz_korsat", {{"papka", papka.string()}, {"joy", "x"}}), "Noma'lum ovoz papkasi: x");
}

}  // namespace
}  // namespace lumivar
