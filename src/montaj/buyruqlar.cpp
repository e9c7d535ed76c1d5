// The command table's rows for the montage editor's files.
#include "montaj/buyruqlar.hpp"
#include "montaj/montaj.hpp"

namespace lumivar {

void montaj_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    namespace m = montaj;
    // clang-format off
    //       command            keyed arguments                                   also receives  runs
    j.qosh({"musiqa_bormi",    {arg::yol("papka"), arg::matn("nom")},             Oladi::hech,   asosiy, [](Kirish& k) { return javob(m::musiqa_bormi(k.matn("papka"), k.matn("nom"))); }});
    j.qosh({"musiqa_yoz",      {},                                                Oladi::hech,   vazifa, [](Kirish& k) { return javob(m::musiqa_yoz(k.sarlavha("papka"), k.sarlavha("nom"), k.baytlar())); },
            Yuklama{"musiqa kelmadi", {{.nom = "papka", .yol = true}, {"nom"}}}});
    j.qosh({"srt_tanla",       {arg::matn("sarlavha")},                           Oladi::ilova,  vazifa, [](Kirish& k) { return javob(m::srt_tanla(*k.ilova().dialoglar, k.matn("sarlavha"))); }});
    j.qosh({"srt_oqi",         {arg::yol("yol")},                                 Oladi::hech,   vazifa, [](Kirish& k) { return baytlar_javob(m::srt_oqi(k.matn("yol"))); }});
    j.qosh({"kutubxona_papka", {},                                                Oladi::ilova,  asosiy, [](Kirish& k) { return javob(m::kutubxona_papka(*k.ilova().papkalar)); }});
    // clang-format on
}

}  // namespace lumivar
