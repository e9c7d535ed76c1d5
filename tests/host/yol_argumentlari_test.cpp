// Every path a command takes, keyed, as an upload header or inside a record, is refused when relative
// or empty: either would be taken against whatever the working folder happens to be. The cases come from the program's table,
// so a new command's paths are covered as soon as its row declares them.
#include "host/qismlar.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include <set>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using nlohmann::json;

std::string nisbiy_matni(const std::string& kalit) {
    return kalit + " to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)";
}

// A value of the argument's type that the dispatcher takes; paths are absolute.
json namuna(const ArgTavsif& t) {
    switch (t.tur) {
        case ArgTuri::matn: return t.yol ? "/tmp/lumivar-yoq/x" : "x";
        case ArgTuri::bayroq: return false;
        case ArgTuri::butun: return 0;
        case ArgTuri::istalgan: return nullptr;
        case ArgTuri::ixtiyoriy_matn:
        case ArgTuri::ixtiyoriy_bayroq: return nullptr;
        case ArgTuri::matnlar: return json::array({"/tmp/lumivar-yoq/x"});
        case ArgTuri::yozuv: return json::array();
        case ArgTuri::kanal: return {{"__kanal", 1}};
    }
    return nullptr;
}

class YolArgumentlari : public test::BuyruqSinovi {};

TEST_F(YolArgumentlari, EveryPathArgumentAndHeaderOfEveryCommandIsRefusedWhenRelativeOrEmpty) {
    std::set<std::string> tekshirilgan;
    const BuyruqJadvali& jadval = host::buyruq_jadvali();
    for (std::string_view nom : jadval.nomlar()) {
        const Buyruq& b = *jadval.top(nom);
        for (const ArgTavsif& yol : b.argumentlar) {
            if (!yol.yol) continue;
            for (const char* nisbiy : {"proj", "./rel-video.mp4", "../x.zip", "~/a.lumpak", ""}) {
                // An empty entry of a list names nothing; the command reports it back.
                if (yol.tur == ArgTuri::matnlar && std::string_view(nisbiy).empty()) continue;
                json args = json::object();
                for (const ArgTavsif& t : b.argumentlar) args[t.kalit] = namuna(t);
                args[yol.kalit] = yol.tur == ArgTuri::matnlar ? json::array({"/tmp/a", nisbiy}) : json(nisbiy);
                EXPECT_EQ(rad(b.nom, args), arg_xatosi(b.nom, yol.kalit, nisbiy_matni(yol.kalit))) << b.nom << " " << nisbiy;
            }
            tekshirilgan.insert(b.nom + "." + yol.kalit);
        }
        if (!b.yuklama) continue;
        for (const Sarlavha& yol : b.yuklama->sarlavhalar) {
            if (!yol.yol) continue;
            for (const char* nisbiy : {"proj", ""}) {
                std::map<std::string, std::string> sarlavhalar;
                for (const Sarlavha& s : b.yuklama->sarlavhalar) sarlavhalar[s.nom] = s.yol ? "%2Ftmp%2Fx" : "x";
                sarlavhalar[yol.nom] = nisbiy;
                EXPECT_EQ(yuklama_rad(b.nom, Baytlar("rasm"), sarlavhalar), nisbiy_matni(yol.nom)) << b.nom << " " << nisbiy;
            }
            tekshirilgan.insert(b.nom + "." + yol.nom);
        }
    }
    // A path inside a record: the package's extra files.
    for (const char* nisbiy : {"logo.png", ""})
        EXPECT_EQ(rad("paket_yoz", {{"chiqish", "/tmp/x.lumpak"}, {"papka", "/tmp/p"}, {"eksport", false},
                                    {"qoshimcha", {{{"yol", nisbiy}, {"ichida", "global/logo.png"}}}},
                                    {"matnlar", json::array()}, {"kanal", {{"__kanal", 1}}}}),
                  arg_xatosi("paket_yoz", "qoshimcha", nisbiy_matni("yol")))
            << nisbiy;
    for (const char* kerak : {"eksport_och.yol", "zip_och.yol", "zip_och.papka", "skript_oqi.yol", "sahna_nusxa.manba",
                              "fayl_izi.yol", "logo_saqla.manba", "paket_yoz.chiqish", "paket_och.manzil",
                              "sahna_rasm_saqla.papka", "prevyu_rasm_yoz.papka", "musiqa_yoz.papka", "media_ruxsat.yollar"})
        EXPECT_TRUE(tekshirilgan.contains(kerak)) << kerak;
}

// A path that holds a NUL byte (the system would take only the part before it) or passes the system's
// limits is refused by its argument's name before the command does anything with it.
TEST_F(YolArgumentlari, EveryPathOfEveryCommandIsRefusedWithANulByteOrPastTheSystemsLimits) {
    std::string uzun = "/tmp";
    while (uzun.size() < 5000) uzun += "/" + std::string(200, 'a');
    struct Holat {
        std::string yol, sarlavha;  // the path, and the same percent-encoded as a header
        std::string sabab;          // after the argument's name
    };
    const Holat holatlar[] = {
        {std::string("/tmp/loyiha\0/boshqa", 20), "%2Ftmp%2Floyiha%00%2Fboshqa", " ichida nol bayt bo'lmasligi kerak"},
        {uzun, "%2Ftmp%2F" + std::string(5000, 'a'), " juda uzun: yo'l 4096 baytdan qisqa bo'lishi kerak"},
        {"/tmp/" + std::string(256, 'n') + "/x", "%2Ftmp%2F" + std::string(256, 'n'),
         " ichidagi nom juda uzun: har bir nom 255 baytdan oshmasligi kerak"},
    };
    const BuyruqJadvali& jadval = host::buyruq_jadvali();
    int tekshirilgan = 0;
    for (std::string_view nom : jadval.nomlar()) {
        const Buyruq& b = *jadval.top(nom);
        for (const ArgTavsif& yol : b.argumentlar) {
            if (!yol.yol) continue;
            for (const Holat& h : holatlar) {
                json args = json::object();
                for (const ArgTavsif& t : b.argumentlar) args[t.kalit] = namuna(t);
                args[yol.kalit] = yol.tur == ArgTuri::matnlar ? json::array({"/tmp/a", h.yol}) : json(h.yol);
                EXPECT_EQ(rad(b.nom, args), arg_xatosi(b.nom, yol.kalit, yol.kalit + h.sabab)) << b.nom << h.sabab;
                ++tekshirilgan;
            }
        }
        if (!b.yuklama) continue;
        for (const Sarlavha& yol : b.yuklama->sarlavhalar) {
            if (!yol.yol) continue;
            for (const Holat& h : holatlar) {
                std::map<std::string, std::string> sarlavhalar;
                for (const Sarlavha& s : b.yuklama->sarlavhalar) sarlavhalar[s.nom] = s.yol ? "%2Ftmp%2Fx" : "x";
                sarlavhalar[yol.nom] = h.sarlavha;
                EXPECT_EQ(yuklama_rad(b.nom, Baytlar("rasm"), sarlavhalar), yol.nom + h.sabab) << b.nom << h.sabab;
            }
        }
    }
    EXPECT_GT(tekshirilgan, 100);
    for (const Holat& h : holatlar)
        EXPECT_EQ(rad("paket_yoz", {{"chiqish", "/tmp/x.lumpak"}, {"papka", "/tmp/p"}, {"eksport", false},
                                    {"qoshimcha", {{{"yol", h.yol}, {"ichida", "global/logo.png"}}}},
                                    {"matnlar", json::array()}, {"kanal", {{"__kanal", 1}}}}),
                  arg_xatosi("paket_yoz", "qoshimcha", "yol" + h.sabab))
            << h.sabab;
}

// NUL before the project's own folder: the part before it names a real project, which is not read.
TEST_F(YolArgumentlari, APathCutShortByANulByteDoesNotReachTheFolderBeforeIt) {
    fs::create_directories(d / "loyiha");
    std::ofstream(d / "loyiha" / "loyiha.json") << R"({"versiya": 13})";
    const std::string yol = (d / "loyiha").string() + std::string("\0/boshqa", 8);
    EXPECT_EQ(rad("loyiha_oqi", {{"papka", yol}}),
              arg_xatosi("loyiha_oqi", "papka", "papka ichida nol bayt bo'lmasligi kerak"));
}

// The limits are the system's: a path one byte shorter, or a name of exactly 255 bytes, is taken.
TEST(YolXatosi, TheLimitsAreThoseOfTheSystem) {
    std::string eng_uzun = "/";
    while (eng_uzun.size() + 201 < kYolChegarasi) eng_uzun += std::string(200, 'a') + "/";
    eng_uzun += std::string(kYolChegarasi - 1 - eng_uzun.size(), 'b');
    ASSERT_EQ(eng_uzun.size(), 4095u);
    const std::pair<std::string, std::optional<std::string>> jadval[] = {
        {eng_uzun, std::nullopt},
        {eng_uzun + "b", "yol juda uzun: yo'l 4096 baytdan qisqa bo'lishi kerak"},
        {"/tmp/" + std::string(255, 'n'), std::nullopt},
        {"/tmp/" + std::string(255, 'n') + "/", std::nullopt},
        {"/tmp/" + std::string(256, 'n'), "yol ichidagi nom juda uzun: har bir nom 255 baytdan oshmasligi kerak"},
        {"//tmp//./a/", std::nullopt},
        {std::string("/\0", 2), "yol ichida nol bayt bo'lmasligi kerak"},
        {"tmp/a", "yol to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)"},
        // The length is checked before anything walks the path.
        {"/" + std::string(32 << 20, 'a') + std::string("\0", 1), "yol juda uzun: yo'l 4096 baytdan qisqa bo'lishi kerak"},
        {std::string(5000, 'a'), "yol juda uzun: yo'l 4096 baytdan qisqa bo'lishi kerak"},
    };
    for (const auto& [yol, kutilgan] : jadval) EXPECT_EQ(yol_xatosi("yol", yol), kutilgan) << yol.size();
}

// The failures a user meets most read as Uzbek sentences to their end: the system's English words
// never follow them, nor stand alone.
TEST_F(YolArgumentlari, FileFailuresReadInUzbekToTheEnd) {
    std::ofstream(d / "fayl") << "x";
    // Within the limits, but past them once the document's name is joined on.
    std::string chegarada = d.path().string();
    while (chegarada.size() < kYolChegarasi - 200) chegarada += "/" + std::string(100, 'u');
    chegarada += "/" + std::string(kYolChegarasi - 2 - chegarada.size(), 'u');
    ASSERT_FALSE(yol_xatosi("papka", chegarada));
    const struct {
        const char* buyruq;
        json args;
        std::string kutilgan;
    } holatlar[] = {
        {"fayl_izi", {{"yol", (d / "yoq.mp4").string()}}, "bunday fayl yoki papka yo'q"},
        {"fayl_izi", {{"yol", (d / "fayl" / "ichki.mp4").string()}}, "yo'ldagi nomlardan biri papka emas"},
        {"zip_och", {{"yol", (d / "yoq.zip").string()}, {"papka", d.path().string()}}, "bunday fayl yoki papka yo'q"},
        {"srt_oqi", {{"yol", (d / "fayl" / "a.srt").string()}}, "yo'ldagi nomlardan biri papka emas"},
        {"loyiha_oqi", {{"papka", chegarada}}, "loyiha.json faylini o'qib bo'lmadi: fayl nomi yoki yo'l juda uzun"},
        {"ssenariy_oqi", {{"papka", chegarada}}, "ish.json faylini o'qib bo'lmadi: fayl nomi yoki yo'l juda uzun"},
    };
    for (const auto& h : holatlar) {
        const std::string javob = rad(h.buyruq, h.args);
        EXPECT_EQ(javob, h.kutilgan) << h.buyruq;
        for (int kod : {ENOENT, ENOTDIR, ENAMETOOLONG, EISDIR, EACCES})
            EXPECT_EQ(javob.find(std::strerror(kod)), std::string::npos) << h.buyruq << ": " << javob;
    }
}

// A row that takes a path under one of the path names but forgets to declare it would escape the
// check above; the names of the news source address are the only ones that are no paths.
TEST_F(YolArgumentlari, EveryArgumentOrHeaderNamedLikeAPathIsDeclaredAsOne) {
    const std::set<std::string> yol_nomlari{"papka", "yol", "manba", "chiqish", "manzil", "yollar"};
    const std::set<std::string> yol_emas{"yangilik_ol.manba", "yangilik_fayl.manba"};
    const BuyruqJadvali& jadval = host::buyruq_jadvali();
    for (std::string_view nom : jadval.nomlar()) {
        const Buyruq& b = *jadval.top(nom);
        for (const ArgTavsif& t : b.argumentlar) {
            if (yol_nomlari.contains(t.kalit) && !yol_emas.contains(b.nom + "." + t.kalit)) {
                EXPECT_TRUE(t.yol) << b.nom << "." << t.kalit;
            }
        }
        if (!b.yuklama) continue;
        for (const Sarlavha& s : b.yuklama->sarlavhalar) {
            if (yol_nomlari.contains(s.nom)) {
                EXPECT_TRUE(s.yol) << b.nom << "." << s.nom;
            }
        }
    }
}

TEST_F(YolArgumentlari, AnAbsolutePathStillReachesTheCommand) {
    EXPECT_EQ(rad("eksport_och", {{"yol", "/tmp/lumivar-yoq/x.txt"}}), "fayl .mp4 bo'lishi kerak");
    EXPECT_EQ(rad("fayl_izi", {{"yol", (d / "yoq").string()}}), "bunday fayl yoki papka yo'q");
}

}  // namespace
}  // namespace lumivar
