#include "support/buyruq_sinovi.hpp"

#include <gmock/gmock.h>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::write_bytes;

Baytlar wav(std::size_t ortiqcha = 0) {
    Baytlar b = "RIFF" + std::string(4, '\0') + "WAVE" + std::string(32, '\0');
    b += std::string(ortiqcha, '\x01');
    return b;
}

class Montaj : public test::BuyruqSinovi {
protected:
    fs::path loyiha = d / "Loyiha";
    fs::path musiqa = loyiha / "ovoz" / "musiqa";

    test::Hodisa yoz(const std::string& nom, Baytlar baytlar) {
        return yukla("musiqa_yoz", std::move(baytlar), {{"papka", loyiha.string()}, {"nom", nom}});
    }
    json bormi(const std::string& nom) { return hal("musiqa_bormi", {{"papka", loyiha.string()}, {"nom", nom}}); }
};

TEST_F(Montaj, MusicIsStoredUnderItsNameAndFoundAgain) {
    EXPECT_EQ(bormi("tinch-1-60000.wav"), nullptr);
    const Baytlar b = wav(8);
    EXPECT_EQ(qiymat(yoz("tinch-1-60000.wav", b)), (musiqa / "tinch-1-60000.wav").string());
    EXPECT_EQ(read_bytes(musiqa / "tinch-1-60000.wav"), b);
    EXPECT_EQ(entries(musiqa), (std::set<std::string>{"tinch-1-60000.wav"}));
    EXPECT_EQ(bormi("tinch-1-60000.wav"), (musiqa / "tinch-1-60000.wav").string());

    // A second write replaces the piece whole and leaves no temporary file.
    EXPECT_EQ(qiymat(yoz("tinch-1-60000.wav", wav(2))), (musiqa / "tinch-1-60000.wav").string());
    EXPECT_EQ(read_bytes(musiqa / "tinch-1-60000.wav"), wav(2));
    EXPECT_EQ(entries(musiqa), (std::set<std::string>{"tinch-1-60000.wav"}));
}

TEST_F(Montaj, BadNamesAndBodiesAreRefusedInOrderAndWriteNothing) {
    struct Hol {
        std::string nom;
        Baytlar baytlar;
        std::string xato;
    };
    const std::vector<Hol> hollar = {
        {"Tinch-1-5000.wav", wav(), "Fayl nomi noto'g'ri."},
        {"tinch.WAV", wav(), "Fayl nomi noto'g'ri."},
        {".wav", wav(), "Fayl nomi noto'g'ri."},
        {"../a.wav", wav(), "Fayl nomi noto'g'ri."},
        {std::string(61, 'a') + ".wav", wav(), "Fayl nomi noto'g'ri."},
        {"Bad.wav", "x", "Fayl nomi noto'g'ri."},
        {"a.wav", wav().substr(0, 43), "WAV fayl emas."},
        {"a.wav", "RIFX" + wav().substr(4), "WAV fayl emas."},
        {"a.wav", wav().replace(8, 4, "AVI "), "WAV fayl emas."},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        EXPECT_EQ(matn(yoz(h.nom, h.baytlar)), h.xato);
    }
    EXPECT_FALSE(fs::exists(loyiha));
    EXPECT_EQ(rad("musiqa_bormi", {{"papka", loyiha.string()}, {"nom", "a b.wav"}}), "Fayl nomi noto'g'ri.");
}

TEST_F(Montaj, MusicOverTheSizeLimitIsRefused) {
    Baytlar b = wav();
    b.resize(400ull * 1024 * 1024 + 1, '\0');
    EXPECT_EQ(matn(yoz("a.wav", std::move(b))), "Musiqa juda katta.");
    EXPECT_FALSE(fs::exists(loyiha));
}

TEST_F(Montaj, AFolderOrLinkUnderTheNameIsNotStoredMusic) {
    fs::create_directories(musiqa / "papka.wav");
    write_bytes(d / "boshqa.wav", wav());
    fs::create_symlink(d / "boshqa.wav", musiqa / "havola.wav");
    EXPECT_EQ(bormi("papka.wav"), nullptr);
    EXPECT_EQ(bormi("havola.wav"), nullptr);
}

TEST_F(Montaj, MissingUploadHeadersAreNamed) {
    EXPECT_EQ(yuklama_rad("musiqa_yoz", wav(), {{"papka", loyiha.string()}}), "nom yo'q");
    EXPECT_EQ(yuklama_rad("musiqa_yoz", wav(), {{"nom", "a.wav"}}), "papka yo'q");
}

TEST_F(Montaj, SubtitleFilesAreChosenOneAtATimeAndReadWithinTheirLimits) {
    app.dialoglar->fayllar_javoblari.push_back(std::vector<std::string>{"file:///a/%D0%B1.srt"});
    EXPECT_EQ(hal("srt_tanla", {{"sarlavha", "SRT faylni tanlang"}}), "/a/б.srt");
    EXPECT_EQ(hal("srt_tanla", {{"sarlavha", "SRT faylni tanlang"}}), nullptr);
    EXPECT_EQ(app.dialoglar->sarlavhalar, (std::vector<std::string>{"SRT faylni tanlang", "SRT faylni tanlang"}));

    write_bytes(d / "a.SRT", "1\r\n00:00:01,000 --> 00:00:02,000\r\nSalom\r\n");
    const test::Hodisa h = chaqir("srt_oqi", {{"yol", (d / "a.SRT").string()}});
    EXPECT_EQ(h.tur, test::Hodisa::baytlar);
    EXPECT_EQ(h.xom, "1\r\n00:00:01,000 --> 00:00:02,000\r\nSalom\r\n");
    write_bytes(d / "a.txt", "x");
    EXPECT_EQ(rad("srt_oqi", {{"yol", (d / "a.txt").string()}}), "Bu SRT fayl emas");
    write_bytes(d / "katta.srt", "");
    fs::resize_file(d / "katta.srt", 16 * 1024 * 1024 + 1);
    EXPECT_EQ(rad("srt_oqi", {{"yol", (d / "katta.srt").string()}}), "SRT fayl juda katta (16 MB dan ortiq)");
}

TEST_F(Montaj, TheLibraryFolderSitsInTheResourceFolder) {
    app.papkalar->resurslar_papkasi = d / "resources";
    EXPECT_EQ(hal("kutubxona_papka", json::object()), (d / "resources" / "kutubxona").string());
}

}  // namespace
}  // namespace lumivar
