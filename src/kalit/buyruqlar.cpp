// The command table's rows for the API keys of the settings screen.
#include "kalit/buyruqlar.hpp"
#include "kalit/kalit_ombori.hpp"

namespace lumivar {

void kalit_buyruqlari(BuyruqJadvali& j) {
    j.holat<Navbat>();
    using enum Joy;
    namespace q = kalit;
    const HujjatNavbati kSozlamalar = hujjat_yozish("ai.json");
    // The keys are written in the queue of the AI settings' document (ai.json), in order with the
    // settings, whose save takes the other service's key away when its address changes.
    // clang-format off
    //       command            keyed arguments                           also receives                 runs
    j.qosh({"kalit_holati",    {},                                       Oladi::ilova,                 asosiy, [](Kirish& k) { return javob(q::kalit_holati(q::sirlar(k.ilova()))); }});
    j.qosh({"kalit_saqla",     {arg::matn("xizmat"), arg::matn("qiymat")}, Oladi::ilova,               hujjat, [](Kirish& k) { return javob(q::kalit_saqla(q::sirlar(k.ilova()), k.matn("xizmat"), k.matn("qiymat"))); }}, kSozlamalar);
    j.qosh({"kalit_ochir",     {arg::matn("xizmat")},                    Oladi::ilova,                 hujjat, [](Kirish& k) { return javob(q::kalit_ochir(q::sirlar(k.ilova()), k.matn("xizmat"))); }}, kSozlamalar);
    j.qosh({"kalitlar_soni",   {arg::matn("xizmat")},                    Oladi::ilova,                 asosiy, [](Kirish& k) { return javob(q::kalitlar_soni(q::sirlar(k.ilova()), k.matn("xizmat"))); }});
    j.qosh({"kalitlar_holati", {arg::matn("xizmat")},                    Oladi::ilova | oladi<Navbat>(), asosiy, [](Kirish& k) { return javob(q::kalitlar_holati(q::sirlar(k.ilova()), k.holat<Navbat>(), k.matn("xizmat"))); }});
    j.qosh({"kalit_qosh",      {arg::matn("xizmat"), arg::matn("qiymat")}, Oladi::ilova,               hujjat, [](Kirish& k) { return javob(q::kalit_qosh(q::sirlar(k.ilova()), k.matn("xizmat"), k.matn("qiymat"))); }}, kSozlamalar);
    j.qosh({"kalit_ochir_n",   {arg::matn("xizmat"), arg::butun("n")},   Oladi::ilova,                 hujjat, [](Kirish& k) { return javob(q::kalit_ochir_n(q::sirlar(k.ilova()), k.matn("xizmat"), k.butun("n"))); }}, kSozlamalar);
    // clang-format on
}

}  // namespace lumivar
