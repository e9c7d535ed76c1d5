// A file far larger than its kind of document, planted under a document's name, is refused by its
// size before any byte of it is read: the reader answers at once, with the document's own text, and
// the program's memory does not grow with the file.
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "loyiha/loyiha_sinovi.hpp"
#include "support/katta_hujjat.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivar {
namespace {

// The largest resident size this process has had, in KiB.
long peak_kib() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

class KattaHujjat : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();
};

TEST_F(KattaHujjat, EachDocumentReaderRefusesAGibibyteByItsSizeWithoutReadingIt) {
    const fs::path ildiz = *app_data_dir(*app.papkalar);
    const std::string p = papka.string();
    const std::vector<test::KattaHujjatHoli> hollar{
        {papka / "loyiha.json", "loyiha_oqi", {{"papka", p}}, "loyiha.json fayli buzilgan: fayl 32 MB dan katta"},
        {papka / "loyiha.json", "loyiha_saqla", {{"papka", p}, {"malumot", {{"versiya", 13}}}},
         "Zaxira yozib bo'lmadi: fayl 32 MB dan katta"},
        {papka / "promptlar.txt", "papka_holati", {{"papka", p}}, "promptlar.txt faylini o'qib bo'lmadi: fayl 32 MB dan katta"},
        {papka / "promptlar.txt", "promptlar_yoz", {{"papka", p}, {"matn", "yangi"}, {"ustiga", true}},
         "promptlar.txt zaxirasini yozib bo'lmadi: fayl 32 MB dan katta"},
        {papka / "ssenariy" / "ish.json", "ssenariy_oqi", {{"papka", p}}, "ish.json fayli buzilgan: fayl 32 MB dan katta"},
        {papka / "ovoz" / "sozlar.json", "sozlar_oqi", {{"papka", p}}, "sozlar.json fayli buzilgan: fayl 32 MB dan katta"},
        {papka / "aqlli" / "a.txt", "aqlli_oqi", {{"papka", p}, {"nom", "a.txt"}}, "a.txt juda katta."},
        {ildiz / "kanallar.json", "kanallar_oqi", json::object(), "kanallar.json fayli buzilgan: fayl 5 MB dan katta"},
        {ildiz / "personajlar.json", "personajlar_oqi", json::object(), "personajlar.json fayli buzilgan: fayl 5 MB dan katta"},
        {ildiz / "songgi-loyihalar.json", "songgilar_oqi", json::object(),
         "songgi-loyihalar.json fayli buzilgan: fayl 5 MB dan katta"},
        {ildiz / "mavzular.json", "mavzular_oqi", json::object(), "mavzular.json fayli buzilgan: fayl 16 MB dan katta"},
        {ildiz / "video-arxiv.json", "arxiv_oqi", json::object(), "video-arxiv.json fayli buzilgan: fayl 80 MB dan katta"},
        {ildiz / "ai.json", "ai_sozlama_oqi", json::object(), "ai.json fayli buzilgan: fayl 5 MB dan katta"},
    };
    const long oldin = peak_kib();
    for (const auto& h : hollar) {
        test::sparse_file(h.fayl, test::kGiB);
        EXPECT_EQ(rad(h.buyruq, h.args), h.xato) << h.buyruq;
        EXPECT_EQ(fs::file_size(h.fayl), std::uintmax_t(test::kGiB)) << h.buyruq << " changed the file";
        fs::remove(h.fayl);
    }
    // Reading even one of them would have raised the peak by a gibibyte.
    EXPECT_LT(peak_kib() - oldin, 64 * 1024);
    EXPECT_TRUE(qiymat(chaqir("versiya")).is_string());
}

TEST_F(KattaHujjat, ADocumentJustOverItsLimitIsRefusedEvenWhenItsTextReads) {
    // Valid JSON padded with spaces: only its size is wrong.
    const std::string hujjat = R"({"versiya": 13})";
    test::write_bytes(papka / "loyiha.json", hujjat + std::string(kLoyihaHujjatiChegarasi - hujjat.size(), ' '));
    EXPECT_EQ(hal("loyiha_oqi", {{"papka", papka.string()}}), json({{"versiya", 13}}));
    test::write_bytes(papka / "loyiha.json", hujjat + std::string(kLoyihaHujjatiChegarasi - hujjat.size() + 1, ' '));
    EXPECT_EQ(rad("loyiha_oqi", {{"papka", papka.string()}}), "loyiha.json fayli buzilgan: fayl 32 MB dan katta");
}

TEST_F(KattaHujjat, ASaveThatCouldNotBeReadBackIsRefusedAndTheStoredProjectStays) {
    const std::string saqlangan = test::read_bytes(papka / "loyiha.json");
    const json katta = {{"versiya", 13}, {"skript", std::string(kLoyihaHujjatiChegarasi, 'a')}};
    EXPECT_EQ(rad("loyiha_saqla", {{"papka", papka.string()}, {"malumot", katta}}),
              "loyiha.json faylini yozib bo'lmadi: fayl 32 MB dan katta");
    EXPECT_EQ(test::read_bytes(papka / "loyiha.json"), saqlangan);
    EXPECT_EQ(rad("kanallar_yoz", {{"malumot", {{"k", std::string(std::size_t{5} << 20, 'k')}}}}),
              "kanallar.json faylini yozib bo'lmadi: fayl 5 MB dan katta");
    EXPECT_EQ(qiymat(chaqir("kanallar_oqi", json::object())), nullptr);
    EXPECT_EQ(rad("promptlar_yoz", {{"papka", papka.string()}, {"matn", std::string(kLoyihaHujjatiChegarasi + 1, 'p')}}),
              "promptlar.txt faylini yozib bo'lmadi: fayl 32 MB dan katta");
    EXPECT_FALSE(fs::exists(papka / "promptlar.txt"));
}

// A kernel file that looks regular can still wait for data (/proc/kmsg waits for the next kernel
// message). The descriptor a document is read through stays non-blocking, so such a read fails at
// once instead of holding the program.
TEST(OddiyFayl, TheDescriptorStaysNonBlockingAfterTheTypeCheck) {
    test::TempDir d;
    test::write_bytes(d / "a.json", "{}");
    auto fd = fd_io::open_regular(d / "a.json");
    ASSERT_TRUE(fd);
    EXPECT_NE(::fcntl(fd->get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(OddiyFayl, ReadingADescriptorWithNoDataYetFailsInsteadOfWaiting) {
    // A pipe whose writer stays open and silent: the nearest stand-in for /proc/kmsg without root.
    // Read through a descriptor as open_regular leaves it, the read answers at once.
    test::TempDir d;
    const fs::path quvur = d / "kmsg";
    ASSERT_EQ(::mkfifo(quvur.c_str(), 0600), 0);
    fd_io::Descriptor yozuvchi(::open(quvur.c_str(), O_RDWR | O_NONBLOCK));
    ASSERT_GE(yozuvchi.get(), 0);
    fd_io::Descriptor oquvchi(::open(quvur.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(oquvchi.get(), 0);
    EXPECT_EQ(fd_io::read_all(oquvchi, 1024), xato(fd_io::system_text(EAGAIN)));
    // And the regular-file check refuses the pipe itself by its type, before any read.
    EXPECT_EQ(fd_io::read_file(quvur, 1024).error().matn, fd_io::kOddiyEmas);
}

}  // namespace
}  // namespace lumivar
