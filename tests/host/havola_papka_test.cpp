// Every writer into a project's subfolder refuses one that is a link, as the picture savers do, so
// nothing is written outside the project through it.
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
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

// Swaps the folder `joy` for a link to `tashqi` and back, again and again, until it goes: what someone
// who can rename inside a shared project folder can do while the program writes.
class Almashtiruvchi {
public:
    Almashtiruvchi(fs::path joy, fs::path tashqi)
        : ip_([this, joy = std::move(joy), tashqi = std::move(tashqi)] {
              fs::path asl = joy;
              asl += ".asl";
              while (!toxta_) {
                  if (::rename(joy.c_str(), asl.c_str()) != 0) continue;
                  const bool havola = ::symlink(tashqi.c_str(), joy.c_str()) == 0;
                  std::this_thread::yield();
                  if (havola) ::unlink(joy.c_str());
                  ::rename(asl.c_str(), joy.c_str());
              }
          }) {}
    ~Almashtiruvchi() {
        toxta_ = true;
        ip_.join();
    }

private:
    std::atomic<bool> toxta_{false};
    std::thread ip_;
};

TEST_F(HavolaPapka, ASubfolderSwappedForALinkWhileWritersRunNeverTakesAWrite) {
    const fs::path papka = d / "loyiha";
    const fs::path tashqi = d / "tashqi";
    const std::string png = "\x89PNG\r\n\x1A\n rasm";
    test::write_bytes(d / "manba.png", png);
    struct Hol {
        std::string buyruq;
        std::string almashadi;                     // the folder swapped for a link
        std::function<test::Hodisa(int)> yoz;           // the i-th write
    };
    auto kalitli = [&](const std::string& buyruq, json args) {
        return [this, buyruq, args, papka](int) mutable {
            args["papka"] = papka.string();
            return chaqir(buyruq, args);
        };
    };
    auto yuklama = [&](const std::string& buyruq, std::string nom, std::string baytlar) {
        return [this, buyruq, nom, baytlar, papka](int) {
            return yukla(buyruq, Baytlar(baytlar), {{"papka", papka.string()}, {"nom", nom}});
        };
    };
    const std::vector<Hol> hollar{
        {"aqlli_yoz", "aqlli", kalitli("aqlli_yoz", {{"nom", "natija.json"}, {"matn", "{}"}})},
        {"seo_yoz", "seo", kalitli("seo_yoz", {{"nom", "tavsif.txt"}, {"matn", "matn"}})},
        {"prevyu_yoz", "prevyu", kalitli("prevyu_yoz", {{"nom", "a.json"}, {"matn", "{}"}})},
        {"prevyu_rasm_yoz", "prevyu", yuklama("prevyu_rasm_yoz", "a.png", png)},
        {"olcham_rasm_yoz", "olcham", yuklama("olcham_rasm_yoz", "a.jpg", "\xFF\xD8\xFF rasm")},
        {"ssenariy_yoz", "ssenariy", kalitli("ssenariy_yoz", {{"malumot", {{"versiya", 1}}}, {"manbalar", "# manbalar"}})},
        {"sozlar_yoz", "ovoz", kalitli("sozlar_yoz", {{"malumot", {{"versiya", 1}}}})},
        {"tts_matn_yoz", "ovoz", kalitli("tts_matn_yoz", {{"matn", "matn"}})},
        {"musiqa_yoz", "ovoz", yuklama("musiqa_yoz", "fon.wav", wav())},
        {"musiqa_yoz", "ovoz/musiqa", yuklama("musiqa_yoz", "fon.wav", wav())},
        {"quiz_ovoz_papka", "ovoz", kalitli("quiz_ovoz_papka", {{"matn", "matnlar"}})},
        {"sahna_rasm_saqla", "rasm",
         [&](int i) {
             return yukla("sahna_rasm_saqla", Baytlar(png), {{"papka", papka.string()}, {"sahna", "S" + std::to_string(i + 1)}});
         }},
        {"sahna_nusxa", "rasm",
         [&](int i) {
             return chaqir("sahna_nusxa", {{"papka", papka.string()}, {"manba", (d / "manba.png").string()},
                                           {"ichki", "rasm"}, {"nom", "S001-" + std::to_string(i + 1) + ".png"}});
         }},
    };
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.buyruq + " " + h.almashadi);
        fs::remove_all(papka);
        fs::remove_all(tashqi);
        fs::create_directories(tashqi);
        fs::create_directories(papka / h.almashadi);
        test::write_bytes(papka / "loyiha.json", R"({"versiya": 13})");
        {
            Almashtiruvchi almashtir(papka / h.almashadi, tashqi);
            // A write may be refused (the link seen) or land in the project; never outside it.
            for (int i = 0; i < 300; ++i) h.yoz(i);
        }
        EXPECT_TRUE(entries(tashqi).empty()) << *entries(tashqi).begin();
    }
}

}  // namespace
}  // namespace lumivar
