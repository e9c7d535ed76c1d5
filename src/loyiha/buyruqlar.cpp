// The command table's rows for project folders, work documents, recent projects and the video
// archive, and for the Downloads scans and scene-picture saving.
#include "loyiha/buyruqlar.hpp"
#include "loyiha/ish_fayllari.hpp"
#include "loyiha/loyiha_papka.hpp"
#include "loyiha/montaj_tutish.hpp"
#include "loyiha/nashr_fayllari.hpp"
#include "loyiha/ovoz_papka.hpp"
#include "loyiha/paket.hpp"
#include "loyiha/promptlar.hpp"
#include "loyiha/sahna_nusxa.hpp"
#include "loyiha/sahna_rasm.hpp"
#include "loyiha/songgilar.hpp"
#include "loyiha/tanlash.hpp"
#include "loyiha/yuklamalar.hpp"
#include "loyiha/zip_och.hpp"

#include "lib/hujjat_versiya.hpp"

#include <chrono>

namespace lumivar {

namespace {

std::uint64_t hozir_ms() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The documents that more than one page, view or job writes: their reads and writes carry versions.
const VersiyaliHujjat kLoyihaHujjati{
    [](Kirish& k) -> Natija<fs::path> { return fs::path(k.matn("papka")) / "loyiha.json"; }, kLoyihaHujjatiChegarasi};
const VersiyaliHujjat kAqlliHujjati{[](Kirish& k) -> Natija<fs::path> {
                                        if (!loyiha::ish_nomi_togrimi(k.matn("nom"), loyiha::kMatnKengaytmalari))
                                            return xato("Fayl nomi noto'g'ri.");
                                        return fs::path(k.matn("papka")) / "aqlli" / k.matn("nom");
                                    },
                                    loyiha::kIshFayliChegarasi};
const VersiyaliHujjat kMavzularHujjati{[](Kirish& k) -> Natija<fs::path> {
                                           auto papka = app_data_dir(*k.ilova().papkalar);
                                           if (!papka) return xato(papka.error());
                                           return *papka / loyiha::kMavzularFayli;
                                       },
                                       loyiha::kMavzularChegarasi};
const VersiyaliHujjat kArxivHujjati{[](Kirish& k) -> Natija<fs::path> {
                                        auto papka = app_data_dir(*k.ilova().papkalar);
                                        if (!papka) return xato(papka.error());
                                        return *papka / loyiha::kArxivFayli;
                                    },
                                    loyiha::kArxivChegarasi};
const VersiyaliHujjat kSonggilarHujjati{[](Kirish& k) -> Natija<fs::path> {
                                            auto papka = app_data_dir(*k.ilova().papkalar);
                                            if (!papka) return xato(papka.error());
                                            return *papka / loyiha::kSonggilarFayli;
                                        },
                                        kFoydalanuvchiHujjatiChegarasi};
const VersiyaliHujjat kAfzalliklarHujjati{[](Kirish& k) -> Natija<fs::path> {
                                              auto papka = app_data_dir(*k.ilova().papkalar);
                                              if (!papka) return xato(papka.error());
                                              return *papka / loyiha::kAfzalliklarFayli;
                                          },
                                          loyiha::kAfzalliklarChegarasi};

// The editing hold's arguments: the holder's id and its kind.
Natija<std::string> tutuvchi_oqi(const json& v) {
    if (!v.is_string()) return xato(tur_xatosi(v, "a string"));
    auto s = v.get<std::string>();
    if (!loyiha::tutuvchi_togrimi(s)) return xato("invalid value, expected 8 to 64 of A-Z, a-z, 0-9, _ and -");
    return s;
}
Natija<loyiha::TutishTuri> tutish_turi_oqi(const json& v) {
    if (!v.is_string()) return xato(tur_xatosi(v, "a string"));
    auto t = loyiha::tutish_turi(v.get<std::string>());
    if (!t) return xato("unknown variant, expected `muharrir` or `ish`");
    return *t;
}

// The hold of the calling socket (none over HTTP); a socket that closed meanwhile lets it go as closed.
Natija<Javob> montaj_tut(Kirish& k) {
    auto kalit = loyiha::loyiha_kaliti(k.matn("papka"));
    if (!kalit) return xato(kalit.error());
    auto& tutishlar = k.holat<loyiha::MontajTutishlari>();
    auto& r = tutishlar.reyestr(k.ilova());
    const auto soket = tutishlar.soket(k.ilova(), k.soket());
    auto j = r.tut(*kalit, k.yozuv<std::string>("tutuvchi"), k.yozuv<loyiha::TutishTuri>("tur"), soket);
    if (!j) return xato(j.error());
    if (j->tutdi && k.soket() && k.soket()->tugadimi()) tutishlar.uygot(k.ilova(), r.soket_yopildi(soket));
    return javob(j->json_());
}

// Asks the holding editor over and waits for it (on a worker).
Natija<Javob> montaj_ber(Kirish& k) {
    auto kalit = loyiha::loyiha_kaliti(k.matn("papka"));
    if (!kalit) return xato(kalit.error());
    auto& tutishlar = k.holat<loyiha::MontajTutishlari>();
    auto& r = tutishlar.reyestr(k.ilova());
    const auto soket = tutishlar.soket(k.ilova(), k.soket());
    auto boshlandi = r.ber(*kalit, k.yozuv<std::string>("tutuvchi"), soket);
    if (!boshlandi) return xato(boshlandi.error());
    loyiha::TutishJavobi j;
    if (auto* tayyor = std::get_if<loyiha::TutishJavobi>(&*boshlandi)) {
        j = std::move(*tayyor);
    } else {
        j = r.ber_kut(std::get<loyiha::TutishlarReyestri::Kutish>(*boshlandi));
    }
    if (j.tutdi && k.soket() && k.soket()->tugadimi()) tutishlar.uygot(k.ilova(), r.soket_yopildi(soket));
    return javob(j.json_());
}

Natija<Javob> montaj_qoy(Kirish& k) {
    auto kalit = loyiha::loyiha_kaliti(k.matn("papka"));
    auto& r = k.holat<loyiha::MontajTutishlari>().reyestr(k.ilova());
    // A folder that no longer holds a project lets go of what the id holds.
    if (kalit) r.qoy(*kalit, k.yozuv<std::string>("tutuvchi"));
    else r.hammasini_qoy(k.yozuv<std::string>("tutuvchi"));
    return javob(nullptr);
}

// The project's write, in progress for the hold's socket release until it has been handled; then
// the hold of `qoy` goes. A write that is to run again later is not handled yet.
Natija<Javob> loyiha_saqla_tana(Kirish& k) {
    auto& tutishlar = k.holat<loyiha::MontajTutishlari>();
    auto& r = tutishlar.reyestr(k.ilova());
    const auto kalit = loyiha::loyiha_kaliti(k.matn("papka"));
    if (kalit) r.yozuv_boshlandi(*kalit);
    // The write ends in the registry however it ends: a throw left uncounted would keep a closed
    // socket's hold forever.
    struct Tugadi {
        loyiha::TutishlarReyestri& r;
        const Natija<std::string>& kalit;
        std::optional<std::string> qoyish;
        ~Tugadi() {
            try {
                if (kalit) r.yozuv_tugadi(*kalit, qoyish);
                else if (qoyish) r.hammasini_qoy(*qoyish);
            } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor lets nothing out
            }
        }
    } tugadi{r, kalit, std::nullopt};
    auto natija = versiyali_yozish(
        k, kLoyihaHujjati,
        [&](const PapkaQulfi& q) { return javob(loyiha::loyiha_saqla(k.matn("papka"), k.istalgan("malumot"), q)); });
    if (!k.keyinga_qoldirildimi()) tugadi.qoyish = k.ixtiyoriy_matn("qoy");
    return natija;
}

}  // namespace

void loyiha_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    namespace l = loyiha;
    j.holat<loyiha::MontajTutishlari>();
    // clang-format off
    //       command           keyed arguments                                                     also receives  runs
    j.qosh({"loyiha_oqi",    {arg::yol("papka"), arg::ixtiyoriy_bayroq("versiya")},                Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_oqish(k, kLoyihaHujjati, [&] { return javob(l::loyiha_oqi(k.matn("papka"))); }); }}, hujjat_oqish("loyiha.json"));
    j.qosh({"loyiha_yarat",  {arg::yol("papka"), arg::istalgan("malumot")},                        Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::loyiha_yarat(k.matn("papka"), k.istalgan("malumot"))); }}, hujjat_yozish("loyiha.json"));
    j.qosh({"loyiha_saqla",  {arg::yol("papka"), arg::istalgan("malumot"), arg::ixtiyoriy_matn("asos"), arg::ixtiyoriy_matn("qoy")}, Oladi::ilova | oladi<loyiha::MontajTutishlari>(), hujjat, loyiha_saqla_tana}, hujjat_yozish("loyiha.json"));
    j.qosh({"montaj_tut",    {arg::yol("papka"), arg::yozuv("tutuvchi", tutuvchi_oqi), arg::yozuv("tur", tutish_turi_oqi)}, Oladi::ilova | oladi<loyiha::MontajTutishlari>(), asosiy, montaj_tut});
    j.qosh({"montaj_ber",    {arg::yol("papka"), arg::yozuv("tutuvchi", tutuvchi_oqi)},                Oladi::ilova | oladi<loyiha::MontajTutishlari>(), vazifa, montaj_ber});
    j.qosh({"montaj_qoy",    {arg::yol("papka"), arg::yozuv("tutuvchi", tutuvchi_oqi)},                Oladi::ilova | oladi<loyiha::MontajTutishlari>(), asosiy, montaj_qoy});
    j.qosh({"papka_holati",  {arg::yol("papka")},                                                  Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::papka_holati(k.matn("papka"))); }}, hujjat_oqish("promptlar.txt"));
    j.qosh({"sahna_nusxa",   {arg::yol("papka"), arg::yol("manba"), arg::matn("ichki"), arg::matn("nom")}, Oladi::hech, vazifa, [](Kirish& k) { return javob(l::sahna_nusxa(k.matn("papka"), k.matn("manba"), k.matn("ichki"), k.matn("nom"))); }});
    j.qosh({"aqlli_oqi",     {arg::yol("papka"), arg::matn("nom"), arg::ixtiyoriy_bayroq("versiya")}, Oladi::ilova, hujjat, [](Kirish& k) { return versiyali_oqish(k, kAqlliHujjati, [&] { return javob(l::aqlli_oqi(k.matn("papka"), k.matn("nom"))); }); }}, hujjat_oqish("aqlli/{nom}"));
    j.qosh({"aqlli_yoz",     {arg::yol("papka"), arg::matn("nom"), arg::matn("matn"), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, hujjat, [](Kirish& k) { return versiyali_yozish(k, kAqlliHujjati, [&](const PapkaQulfi& q) { return javob(l::aqlli_yoz(k.matn("papka"), k.matn("nom"), k.matn("matn"), q)); }); }}, hujjat_yozish("aqlli/{nom}"));
    j.qosh({"aqlli_och",     {arg::yol("papka"), arg::matn("nom")},                                Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::aqlli_och(*k.ilova().ochuvchi, k.matn("papka"), k.matn("nom"))); }});
    j.qosh({"seo_oqi",       {arg::yol("papka"), arg::matn("nom")},                                Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::nashr_oqi(k.matn("papka"), "seo", k.matn("nom"))); }}, hujjat_oqish("seo/{nom}"));
    j.qosh({"seo_yoz",       {arg::yol("papka"), arg::matn("nom"), arg::matn("matn")},             Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::ish_fayli_yoz(k.matn("papka"), "seo", k.matn("nom"), k.matn("matn"))); }}, hujjat_yozish("seo/{nom}"));
    j.qosh({"prevyu_oqi",    {arg::yol("papka"), arg::matn("nom")},                                Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::nashr_oqi(k.matn("papka"), "prevyu", k.matn("nom"))); }}, hujjat_oqish("prevyu/{nom}"));
    j.qosh({"prevyu_yoz",    {arg::yol("papka"), arg::matn("nom"), arg::matn("matn")},             Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::ish_fayli_yoz(k.matn("papka"), "prevyu", k.matn("nom"), k.matn("matn"))); }}, hujjat_yozish("prevyu/{nom}"));
    j.qosh({"prevyu_korsat", {arg::yol("papka"), arg::matn("nom")},                                Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::prevyu_korsat(*k.ilova().ochuvchi, k.matn("papka"), k.matn("nom"))); }});
    j.qosh({"prevyu_rasm_yoz", {},                                                                 Oladi::hech,   asosiy, [](Kirish& k) { return javob(l::ish_rasmi_yoz(k.sarlavha("papka"), "prevyu", k.sarlavha("nom"), k.baytlar())); },
            Yuklama{"rasm kelmadi", {{.nom = "papka", .yol = true}, {"nom"}}}});
    j.qosh({"olcham_rasm_yoz", {},                                                                 Oladi::hech,   asosiy, [](Kirish& k) { return javob(l::ish_rasmi_yoz(k.sarlavha("papka"), "olcham", k.sarlavha("nom"), k.baytlar())); },
            Yuklama{"rasm kelmadi", {{.nom = "papka", .yol = true}, {"nom"}}}});
    j.qosh({"arxiv_oqi",     {arg::ixtiyoriy_bayroq("versiya")},                                   Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_oqish(k, kArxivHujjati, [&] { return javob(l::arxiv_oqi(*k.ilova().papkalar)); }); }}, hujjat_oqish(l::kArxivFayli));
    j.qosh({"arxiv_yoz",     {arg::istalgan("malumot"), arg::matn("md"), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, hujjat, [](Kirish& k) { return versiyali_yozish(k, kArxivHujjati, [&](const PapkaQulfi& q) { return javob(l::arxiv_yoz(*k.ilova().papkalar, k.istalgan("malumot"), k.matn("md"), q)); }); }}, hujjat_yozish(l::kArxivFayli));
    j.qosh({"arxiv_korsat",  {},                                                                   Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::arxiv_korsat(*k.ilova().papkalar, *k.ilova().ochuvchi)); }});
    j.qosh({"songgilar_oqi", {arg::ixtiyoriy_bayroq("versiya")},                                   Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_oqish(k, kSonggilarHujjati, [&] { return javob(l::songgilar_oqi(*k.ilova().papkalar)); }); }}, hujjat_oqish(l::kSonggilarFayli));
    j.qosh({"songgilar_yoz", {arg::istalgan("malumot"), arg::ixtiyoriy_matn("asos")},              Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_yozish(k, kSonggilarHujjati, [&](const PapkaQulfi& q) { return javob(l::songgilar_yoz(*k.ilova().papkalar, k.istalgan("malumot"), q)); }); }}, hujjat_yozish(l::kSonggilarFayli));
    j.qosh({"standart_joy",  {},                                                                   Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::standart_joy(*k.ilova().papkalar)); }});
    j.qosh({"mavzular_oqi",  {arg::ixtiyoriy_bayroq("versiya")},                                   Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_oqish(k, kMavzularHujjati, [&] { return javob(l::mavzular_oqi(*k.ilova().papkalar)); }); }}, hujjat_oqish(l::kMavzularFayli));
    j.qosh({"afzalliklar_oqi", {arg::ixtiyoriy_bayroq("versiya")},                                Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_oqish(k, kAfzalliklarHujjati, [&] { return javob(l::afzalliklar_oqi(*k.ilova().papkalar)); }); }}, hujjat_oqish(l::kAfzalliklarFayli));
    j.qosh({"afzalliklar_yoz", {arg::istalgan("malumot"), arg::ixtiyoriy_matn("asos")},           Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_yozish(k, kAfzalliklarHujjati, [&](const PapkaQulfi& q) { return javob(l::afzalliklar_yoz(*k.ilova().papkalar, k.istalgan("malumot"), q)); }); }}, hujjat_yozish(l::kAfzalliklarFayli));
    j.qosh({"mavzular_yoz",  {arg::istalgan("malumot"), arg::ixtiyoriy_matn("asos")},              Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_yozish(k, kMavzularHujjati, [&](const PapkaQulfi& q) { return javob(l::mavzular_yoz(*k.ilova().papkalar, k.istalgan("malumot"), q)); }); }}, hujjat_yozish(l::kMavzularFayli));
    j.qosh({"promptlar_yoz", {arg::yol("papka"), arg::matn("matn"), arg::ixtiyoriy_bayroq("ustiga")}, Oladi::hech, hujjat, [](Kirish& k) { return javob(l::promptlar_yoz(k.matn("papka"), k.matn("matn"), k.ixtiyoriy_bayroq("ustiga").value_or(false))); }}, hujjat_yozish("promptlar.txt"));

    // Opening and import: prompt packages, the pickers and ZIP archives of media.
    j.qosh({"paket_oqi",     {arg::yol("papka")},                                                  Oladi::hech,   hujjat, [](Kirish& k) { return javob(l::paket_oqi(k.matn("papka"))); }}, hujjat_oqish("montaj.csv"));
    j.qosh({"fayllar_tanla", {arg::matn("sarlavha")},                                              Oladi::ilova,  vazifa, [](Kirish& k) { return javob(l::fayllar_tanla(*k.ilova().dialoglar, k.matn("sarlavha"))); }});
    j.qosh({"papka_tanla",   {arg::matn("sarlavha")},                                              Oladi::ilova,  vazifa, [](Kirish& k) { return javob(l::papka_tanla(*k.ilova().dialoglar, k.matn("sarlavha"))); }});
    j.qosh({"zip_och",       {arg::yol("yol"), arg::yol("papka")},                                 Oladi::hech,   vazifa, [](Kirish& k) { return javob(l::zip_och(k.matn("yol"), k.matn("papka"))); }});
    j.qosh({"fayl_izi",      {arg::yol("yol")},                                                    Oladi::hech,   vazifa, [](Kirish& k) { return javob(l::fayl_izi(k.matn("yol"))); }});

    // Scene images: the Downloads scans and the scene-picture saver (a byte upload; headers papka, sahna).
    j.qosh({"yuklamalar_yangi", {arg::butun("dan")},                                               Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::yuklamalar_yangi(*k.ilova().papkalar, k.butun("dan"))); }});
    j.qosh({"yuklamalar_ovoz",  {arg::butun("dan")},                                               Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::yuklamalar_ovoz(*k.ilova().papkalar, k.butun("dan"))); }});
    j.qosh({"sahna_rasm_saqla", {},                                                                Oladi::hech,   asosiy, [](Kirish& k) { return javob(l::sahna_rasm_saqla(k.sarlavha("papka"), k.sarlavha("sahna"), k.baytlar())); },
            Yuklama{"rasm kelmadi", {{.nom = "papka", .yol = true}, {"sahna"}}}});

    // Recorded-voice folders of the quiz, size-comparison and narrator videos (`joy` defaults to "quiz").
    j.qosh({"quiz_ovoz_papka",  {arg::yol("papka"), arg::ixtiyoriy_matn("matn"), arg::ixtiyoriy_matn("joy")}, Oladi::hech, asosiy, [](Kirish& k) { return javob(l::quiz_ovoz_papka(k.matn("papka"), k.ixtiyoriy_matn("matn"), k.ixtiyoriy_matn("joy").value_or("quiz"))); }});
    j.qosh({"quiz_ovoz_korsat", {arg::yol("papka"), arg::ixtiyoriy_matn("joy")},                   Oladi::ilova,  asosiy, [](Kirish& k) { return javob(l::quiz_ovoz_korsat(*k.ilova().ochuvchi, k.matn("papka"), k.ixtiyoriy_matn("joy").value_or("quiz"))); }});
    j.qosh({"quiz_ovoz_qoy",    {arg::yol("papka"), arg::yol("manba"), arg::matn("nom"), arg::ixtiyoriy_matn("joy")}, Oladi::hech, vazifa, [](Kirish& k) { return javob(l::quiz_ovoz_qoy(k.matn("papka"), k.matn("manba"), k.matn("nom"), k.ixtiyoriy_matn("joy").value_or("quiz"), hozir_ms())); }});
    // clang-format on
}

}  // namespace lumivar
