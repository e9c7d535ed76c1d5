#include "loyiha/loyiha_sinovi.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace lumivar {
namespace {

using test::write_bytes;

constexpr std::uint64_t kBoshlanish = 1'750'000'000'000;  // Unix ms

class YuklamalarSkan : public test::LoyihaSinovi {
protected:
    fs::path yuklamalar = d / "Yuklamalar";

    YuklamalarSkan() {
        fs::create_directories(yuklamalar);
        app.papkalar->yuklamalar_papkasi = yuklamalar;
    }
    // A file last written at `ms` Unix milliseconds.
    fs::path fayl(const std::string& nom, std::uint64_t ms, const std::string& baytlar = "x") {
        auto yol = yuklamalar / nom;
        write_bytes(yol, baytlar);
        vaqt_qoy(yol, ms);
        return yol;
    }
    static void vaqt_qoy(const fs::path& yol, std::uint64_t ms) {
        timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000};
        timespec ikki[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), ikki, AT_SYMLINK_NOFOLLOW), 0);
    }
    std::vector<std::string> nomlar(const std::string& buyruq, std::uint64_t dan) {
        std::vector<std::string> out;
        for (const auto& y : hal(buyruq, {{"dan", dan}})) out.push_back(y["nom"]);
        return out;
    }
};

TEST_F(YuklamalarSkan, EachScanListsItsOwnExtensionsInAnyCase) {
    std::uint64_t t = kBoshlanish;
    for (const char* nom : {"Photo.JPEG", "clip.MP4", "a.webp", "b.png", "c.jpg", "a.gif", "hujjat", "eski.png.crdownload",
                            "s.wav", "s.MP3", "s.m4a", "s.aac", "s.ogg", "s.flac", "s.opus"})
        fayl(nom, ++t);
    fs::create_directories(yuklamalar / "x.png");
    fs::create_directories(yuklamalar / "ichki");
    fayl("ichki/ichida.png", ++t);
    fs::create_symlink(yuklamalar / "ichki", yuklamalar / "papkaga.png");
    fs::create_symlink(yuklamalar / "b.png", yuklamalar / "faylga.png");
    fs::create_symlink(yuklamalar / "yoq.png", yuklamalar / "osilgan.png");
    // A link never passes for a new download: it may lead to a private file outside the folder.
    write_bytes(d / "shaxsiy.txt", "sir");
    fs::create_symlink(d / "shaxsiy.txt", yuklamalar / "photo.png");
    ::mkfifo((yuklamalar / "quvur.png").c_str(), 0600);

    EXPECT_EQ(nomlar("yuklamalar_yangi", 0),
              (std::vector<std::string>{"Photo.JPEG", "clip.MP4", "a.webp", "b.png", "c.jpg"}));
    EXPECT_EQ(nomlar("yuklamalar_ovoz", 0),
              (std::vector<std::string>{"s.wav", "s.MP3", "s.m4a", "s.aac", "s.ogg", "s.flac"}));
}

TEST_F(YuklamalarSkan, AnEntryCarriesPathNameSizeAndTime) {
    auto yol = fayl("S001.png", kBoshlanish + 123, std::string(2048, 'p'));
    EXPECT_EQ(hal("yuklamalar_yangi", {{"dan", 0}}),
              json::array({{{"yol", yol.string()}, {"nom", "S001.png"}, {"hajm", 2048}, {"vaqt", kBoshlanish + 123}}}));
}

TEST_F(YuklamalarSkan, AFileWrittenExactlyAtTheStartIsListedAndOneAMillisecondEarlierIsNot) {
    fayl("oldin.png", kBoshlanish - 1);
    fayl("ayni.png", kBoshlanish);
    fayl("keyin.mp4", kBoshlanish + 1);
    EXPECT_EQ(nomlar("yuklamalar_yangi", kBoshlanish), (std::vector<std::string>{"ayni.png", "keyin.mp4"}));
    EXPECT_EQ(nomlar("yuklamalar_yangi", kBoshlanish + 2), std::vector<std::string>{});
    EXPECT_EQ(nomlar("yuklamalar_yangi", 0).size(), 3u);
}

TEST_F(YuklamalarSkan, OfManyNewFilesTheNewest200ComeOldestFirst) {
    // 250 pictures, written in shuffled order, two of them at the same moment.
    std::vector<int> tartib(250);
    for (int i = 0; i < 250; ++i) tartib[i] = (i * 97) % 250;
    for (int i : tartib) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "r%03d.png", i);
        fayl(nom, kBoshlanish + static_cast<std::uint64_t>(i) * 1000);
    }
    fayl("b-teng.png", kBoshlanish + 249'000);
    fayl("A-teng.jpg", kBoshlanish + 249'000);

    auto javob = hal("yuklamalar_yangi", {{"dan", kBoshlanish}});
    ASSERT_EQ(javob.size(), 200u);
    EXPECT_EQ(javob[0]["nom"], "r052.png");
    EXPECT_EQ(javob[196]["nom"], "r248.png");
    // Equal times in byte order of the names.
    EXPECT_EQ(javob[197]["nom"], "A-teng.jpg");
    EXPECT_EQ(javob[198]["nom"], "b-teng.png");
    EXPECT_EQ(javob[199]["nom"], "r249.png");
    for (std::size_t i = 1; i < javob.size(); ++i)
        EXPECT_LE(javob[i - 1]["vaqt"].get<std::uint64_t>(), javob[i]["vaqt"].get<std::uint64_t>());
}

TEST_F(YuklamalarSkan, NamesThatAreNotUnicodeAreSkipped) {
    fayl("yaxshi.png", kBoshlanish);
    fayl("yomon\xFF.png", kBoshlanish);
    EXPECT_EQ(nomlar("yuklamalar_yangi", 0), std::vector<std::string>{"yaxshi.png"});
}

TEST_F(YuklamalarSkan, OnlyAMissingOrUnreadableFolderFailsTheScan) {
    app.papkalar->yuklamalar_papkasi.reset();
    EXPECT_EQ(rad("yuklamalar_yangi", {{"dan", 0}}), kUyPapkasiTopilmadi);
    EXPECT_EQ(rad("yuklamalar_ovoz", {{"dan", 0}}), kUyPapkasiTopilmadi);

    app.papkalar->yuklamalar_papkasi = d / "yoq";
    EXPECT_EQ(rad("yuklamalar_yangi", {{"dan", 0}}), "Yuklamalar papkasini o'qib bo'lmadi: bunday fayl yoki papka yo'q");
    write_bytes(d / "fayl", "x");
    app.papkalar->yuklamalar_papkasi = d / "fayl";
    EXPECT_EQ(rad("yuklamalar_ovoz", {{"dan", 0}}), "Yuklamalar papkasini o'qib bo'lmadi: yo'ldagi nomlardan biri papka emas");
}

}  // namespace
}  // namespace lumivar
