// Every path a command takes, keyed, as an upload header or inside a record, is refused when relative
// or empty: either would be taken against whatever the working folder happens to be. The cases come from the program's table,
// so a new command's paths are covered as soon as its row declares them.
#include "host/qismlar.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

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
    EXPECT_EQ(rad("fayl_izi", {{"yol", (d / "yoq").string()}}), "No such file or directory");
}

}  // namespace
}  // namespace lumivar
