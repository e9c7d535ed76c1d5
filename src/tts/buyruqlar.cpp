// The command table's rows for speech synthesis.
#include "tts/buyruqlar.hpp"
#include "tts/holat.hpp"
#include "tts/tts.hpp"

namespace lumivar {

void tts_buyruqlari(BuyruqJadvali& j) {
    j.holat<Tts>();
    using enum Joy;
    // clang-format off
    //       command         keyed arguments                                                                    also receives  runs
    j.qosh({"tts_yarat",    {arg::yol("papka"), arg::yozuv("sorov", tts::sorov_oqi), arg::kanal("kanal")},        Oladi::ilova, vazifa, [](Kirish& k) {
        const Kanal& kanal = k.kanal("kanal");
        return tartibli_javob(tts::tts_yarat(k.ilova(), k.matn("papka"), k.yozuv<tts::Sorov>("sorov"),
                                    [&kanal](std::uint64_t soniya) { kanal.yubor(soniya); }));
    }});
    j.qosh({"tts_holat",    {arg::yol("papka"), arg::yozuv("sorovlar", tts::sorovlar_oqi)},                       Oladi::hech,  vazifa, [](Kirish& k) {
        return javob(tts::tts_holat(k.matn("papka"), k.yozuv<std::vector<tts::Sorov>>("sorovlar")));
    }});
    j.qosh({"tts_bekor",    {},                                                                                   oladi<Tts>(),   asosiy, [](Kirish& k) {
        k.holat<Tts>().bekor.bekor();
        return javob(nullptr);
    }});
    j.qosh({"tts_vaqt",     {arg::yol("papka"), arg::yol("yol")},                                                 Oladi::hech,  vazifa, [](Kirish& k) {
        return javob(tts::tts_vaqt(k.matn("papka"), k.matn("yol")));
    }});
    j.qosh({"tts_matn_yoz", {arg::yol("papka"), arg::matn("matn")},                                               Oladi::hech,  hujjat, [](Kirish& k) {
        return javob(tts::tts_matn_yoz(k.matn("papka"), k.matn("matn")));
    }}, hujjat_yozish("ovoz/tts-matn.txt"));
    j.qosh({"ovoz_tanla",   {arg::matn("sarlavha")},                                                              Oladi::ilova, vazifa, [](Kirish& k) {
        return javob(tts::ovoz_tanla(*k.ilova().dialoglar, k.matn("sarlavha")));
    }});
    j.qosh({"tts_ovozlar",  {},                                                                                   Oladi::ilova, vazifa, [](Kirish& k) {
        return javob(tts::tts_ovozlar(k.ilova()));
    }});
    j.qosh({"namuna_papka", {},                                                                                   Oladi::ilova, asosiy, [](Kirish& k) {
        return javob(tts::namuna_papka(k.ilova()));
    }});
    // clang-format on
}

}  // namespace lumivar
