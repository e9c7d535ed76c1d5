// Every writer into a project's subfolder refuses one that is a link, as the picture savers do, so
// nothing is written outside the project through it.
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using nlohmann::json;
using test::entries;

std::string havola_matni(const std::string& ichki) {
    return "loyihadagi «" + ichki + "» papkasi havola (link), unga yozilmaydi";
}

std::string wav() {
    std::string s = "RIFF" + std::string(4, '\0') + "WAVE";
    s.resize(64, '\0');
    return s;
}

class HavolaPapka : public test::BuyruqSinovi {};

TEST_F(HavolaPapka, EveryProjectWriterRefusesALinkedSubfolder) {
    const fs::path papka = d / "loyiha";
    const fs::path tashqi = d / "tashqi";
    struct Hol {
        std::string buyruq;
        std::string havola;  // the subfolder made a link
        std::string jumla;   // the writer's own sentence, before the reason
        json args;           // keyed arguments, or null for an upload
        std::string nom;     // an upload's `nom` header
        std::string baytlar;
    };
    const std::vector<Hol> hollar{
        {"aqlli_yoz", "aqlli", "aqlli papkasini yaratib bo'lmadi: ", {{"nom", "natija.json"}, {"matn", "{}"}}},
        {"seo_yoz", "seo", "seo papkasini yaratib bo'lmadi: ", {{"nom", "tavsif.txt"}, {"matn", "matn"}}},
        {"prevyu_yoz", "prevyu", "prevyu papkasini yaratib bo'lmadi: ", {{"nom", "a.json"}, {"matn", "{}"}}},
        {"prevyu_rasm_yoz", "prevyu", "prevyu papkasini yaratib bo'lmadi: ", nullptr, "a.png", "\x89PNG rasm"},
        {"olcham_rasm_yoz", "olcham", "olcham papkasini yaratib bo'lmadi: ", nullptr, "a.jpg", "\xFF\xD8\xFF rasm"},
        {"ssenariy_yoz", "ssenariy", "ish.json faylini yozib bo'lmadi: ",
         {{"malumot", {{"versiya", 1}}}, {"manbalar", "# manbalar"}}},
        {"sozlar_yoz", "ovoz", "sozlar.json faylini yozib bo'lmadi: ", {{"malumot", {{"versiya", 1}}}}},
        {"tts_matn_yoz", "ovoz", "ovoz papkasini yaratib bo'lmadi: ", {{"matn", "matn"}}},
        {"musiqa_yoz", "ovoz", "ovoz/musiqa papkasini yaratib bo'lmadi: ", nullptr, "fon.wav", wav()},
        {"musiqa_yoz", "ovoz/musiqa", "ovoz/musiqa papkasini yaratib bo'lmadi: ", nullptr, "fon.wav", wav()},
        {"quiz_ovoz_papka", "ovoz", "ovoz/quiz papkasini yaratib bo'lmadi: ", {{"matn", "matnlar"}}},
    };
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.buyruq + " " + h.havola);
        fs::remove_all(papka);
        fs::remove_all(tashqi);
        fs::create_directories(tashqi);
        fs::create_directories((papka / h.havola).parent_path());
        test::write_bytes(papka / "loyiha.json", R"({"versiya": 13})");
        fs::create_directory_symlink(tashqi, papka / h.havola);

        std::string xato;
        if (h.args.is_null()) {
            xato = yuklama_rad(h.buyruq, Baytlar(h.baytlar), {{"papka", papka.string()}, {"nom", h.nom}});
        } else {
            json args = h.args;
            args["papka"] = papka.string();
            xato = rad(h.buyruq, args);
        }
        EXPECT_EQ(xato, h.jumla + havola_matni(h.havola));
        EXPECT_TRUE(entries(tashqi).empty());
    }
}

}  // namespace
}  // namespace lumivar
