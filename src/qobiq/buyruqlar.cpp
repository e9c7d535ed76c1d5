/*
 * Binds command names to the shell functions. A row declares its keyed arguments and its lambda
 * reads them back by the same key strings, so a key changed on one side has to change on the
 * other. Services come from k.ilova(), answers go out through javob, and every row runs as asosiy.
 */
#include "qobiq/buyruqlar.hpp"

#include "lib/oyna_sozlama.hpp"
#include "qobiq/holat.hpp"
#include "qobiq/qobiq.hpp"

namespace lumivar {

void qobiq_buyruqlari(BuyruqJadvali& j) {
    // The paket_bekor row takes this state through oladi<Paket>() and k.holat<Paket>().
    j.holat<Paket>();

    using enum Joy;
    // clang-format off
    //       command          keyed arguments            also receives     runs
    j.qosh({"karta_oqi",    {},                         Oladi::ilova,     asosiy, [](Kirish& k) { return javob(karta_oqi(*k.ilova().papkalar)); }});
    j.qosh({"karta_yoz",    {arg::bayroq("kuchli")},    Oladi::ilova,     asosiy, [](Kirish& k) { return javob(karta_yoz(*k.ilova().papkalar, k.bayroq("kuchli"))); }});
    j.qosh({"versiya",      {},                         Oladi::ilova,     asosiy, [](Kirish&) { return javob(versiya()); }});
    j.qosh({"nusxa_yoz",    {arg::matn("matn")},        Oladi::ilova,     asosiy, [](Kirish& k) { return javob(nusxa_yoz(*k.ilova().bufer, k.matn("matn"))); }});
    j.qosh({"sayt_och",     {arg::matn("id")},          Oladi::ilova,     asosiy, [](Kirish& k) { return javob(sayt_och(*k.ilova().papkalar, *k.ilova().ochuvchi, k.matn("id"))); }});
    j.qosh({"youtube_och",  {arg::matn("id")},          Oladi::ilova,     asosiy, [](Kirish& k) { return javob(youtube_och(*k.ilova().ochuvchi, k.matn("id"))); }});
    // The answer lists the paths that were not granted, so an empty list means each one was added.
    j.qosh({"media_ruxsat", {arg::yollar("yollar")},    Oladi::ilova,     asosiy, [](Kirish& k) { return javob(media_ruxsat(*k.ilova().media, k.matnlar("yollar"))); }});
    j.qosh({"flow_och",     {},                         Oladi::ilova,     asosiy, [](Kirish& k) { return javob(flow_och(*k.ilova().ochuvchi)); }});
    // paket_bekor returns nothing, so the row answers null: the signal was given, not that the
    // work has already stopped.
    j.qosh({"paket_bekor",  {},                         oladi<Paket>(),   asosiy, [](Kirish& k) { paket_bekor(k.holat<Paket>()); return javob(nullptr); }});
    j.qosh({"paket_korsat", {arg::yol("yol")},          Oladi::ilova,     asosiy, [](Kirish& k) { return javob(paket_korsat(*k.ilova().ochuvchi, k.matn("yol"))); }});
    // clang-format on
}

}  // namespace lumivar
