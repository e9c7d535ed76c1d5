// The command table's rows for the export file sink and the small commands around it.
#include "eksport/buyruqlar.hpp"
#include "eksport/eksport_fayl.hpp"
#include "eksport/eksport_joy.hpp"

namespace lumivar {

void eksport_buyruqlari(BuyruqJadvali& j) {
    j.holat<Eksport>();
    using enum Joy;
    namespace e = eksport;
    // clang-format off
    //       command               keyed arguments                                           also receives   runs
    j.qosh({"eksport_och",       {arg::yol("yol")},                                          oladi<Eksport>(), vazifa, [](Kirish& k) { return javob(e::eksport_och(k.holat<Eksport>(), k.matn("yol"))); }});
    j.qosh({"eksport_yoz",       {},                                                         oladi<Eksport>(), vazifa, [](Kirish& k) { return javob(e::eksport_yoz(k.holat<Eksport>(), k.sarlavha("pozitsiya"), k.kelgan_yuklama())); },
            Yuklama{"fayl bo'lagi kelmadi", {{"pozitsiya", false}}, true}});
    j.qosh({"eksport_yop",       {},                                                         oladi<Eksport>(), vazifa, [](Kirish& k) { return javob(e::eksport_yop(k.holat<Eksport>())); }});
    j.qosh({"eksport_bekor",     {},                                                         oladi<Eksport>(), vazifa, [](Kirish& k) { e::eksport_bekor(k.holat<Eksport>()); return javob(nullptr); }});
    j.qosh({"eksport_korsat",    {arg::yol("yol")},                                          Oladi::ilova,   vazifa, [](Kirish& k) { return javob(e::eksport_korsat(*k.ilova().ochuvchi, k.matn("yol"))); }});
    j.qosh({"eksport_joy_tanla", {arg::matn("sarlavha"), arg::yol("papka"), arg::matn("nom")}, Oladi::ilova, vazifa, [](Kirish& k) { return javob(e::eksport_joy_tanla(*k.ilova().dialoglar, k.matn("sarlavha"), k.matn("papka"), k.matn("nom"))); }});
    j.qosh({"eksport_nom",       {arg::yol("papka"), arg::matn("nom")},                      Oladi::hech,    asosiy, [](Kirish& k) { return javob(e::eksport_nom(k.matn("papka"), k.matn("nom"))); }});
    j.qosh({"eksport_disk",      {arg::yol("yol")},                                          Oladi::hech,    asosiy, [](Kirish& k) { return javob(e::eksport_disk(k.matn("yol"))); }});
    // clang-format on
}

}  // namespace lumivar
