// The command table's rows for the script work document, the outside-project work folder and script
// files.
#include "ssenariy/buyruqlar.hpp"
#include "ssenariy/ssenariy.hpp"

#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"

namespace lumivar {

namespace {

// The script work document: more than one view and job writes it, so its reads and writes carry versions.
const VersiyaliHujjat kIshHujjati{
    [](Kirish& k) -> Natija<fs::path> { return fs::path(k.matn("papka")) / "ssenariy" / "ish.json"; }, kLoyihaHujjatiChegarasi};

}  // namespace

void ssenariy_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    namespace s = ssenariy;
    // clang-format off
    //       command          keyed arguments                                                     also receives  runs
    j.qosh({"ssenariy_oqi",  {arg::yol("papka"), arg::ixtiyoriy_bayroq("versiya")},                Oladi::ilova,  hujjat, [](Kirish& k) { return versiyali_oqish(k, kIshHujjati, [&] { return javob(s::ssenariy_oqi(k.matn("papka"))); }); }}, hujjat_oqish("ssenariy/ish.json"));
    j.qosh({"ssenariy_yoz",  {arg::yol("papka"), arg::istalgan("malumot"), arg::matn("manbalar"), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, hujjat, [](Kirish& k) { return versiyali_yozish(k, kIshHujjati, [&](const PapkaQulfi& q) { return javob(s::ssenariy_yoz(k.matn("papka"), k.istalgan("malumot"), k.matn("manbalar"), q)); }); }}, hujjat_yozish("ssenariy/ish.json"));
    j.qosh({"usta_ai_papka", {},                                                                   Oladi::ilova,  asosiy, [](Kirish& k) { return javob(s::usta_ai_papka(*k.ilova().papkalar)); }});
    j.qosh({"skript_oqi",    {arg::yol("yol")},                                                    Oladi::hech,   vazifa, [](Kirish& k) { return baytlar_javob(s::skript_oqi(k.matn("yol"))); }});
    j.qosh({"skript_tanla",  {arg::matn("sarlavha")},                                              Oladi::ilova,  vazifa, [](Kirish& k) { return javob(s::skript_tanla(*k.ilova().dialoglar, k.matn("sarlavha"))); }});
    // clang-format on
}

}  // namespace lumivar
