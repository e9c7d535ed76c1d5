// The command table's rows for AI text requests and the answer-cache question.
#include "ai/matn.hpp"
#include "ai/buyruq_qismlari.hpp"

namespace lumivar {

void ai_matn_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    // clang-format off
    //       command      keyed arguments                                                           also receives  runs
    j.qosh({"ai_yoz",    {arg::yol("papka"), arg::yozuv("sorov", ai::sorov_oqi), arg::kanal("kanal")}, Oladi::ilova, vazifa, [](Kirish& k) {
        const Kanal& kanal = k.kanal("kanal");
        auto natija = ai::write_with_ai(k.ilova(), k.matn("papka"), k.yozuv<ai::Sorov>("sorov"),
                                        [&kanal](std::uint64_t soniya) { kanal.yubor(soniya); });
        if (!natija) return javob(Natija<>(xato(std::move(natija.error()))));
        return tartibli_javob(ai::javob_json(*natija));
    }});
    j.qosh({"ai_keshda", {arg::yol("papka"), arg::yozuv("sorov", ai::sorov_oqi)},                   Oladi::ilova, vazifa, [](Kirish& k) {
        return javob(ai::ai_keshda(k.ilova(), k.matn("papka"), k.yozuv<ai::Sorov>("sorov")));
    }});
    // clang-format on
}

}  // namespace lumivar
