// The command table's rows for the AI key tests and the AI cancel command.
#include "ai/sinov.hpp"
#include "ai/buyruq_qismlari.hpp"

namespace lumivar {

void ai_sinov_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    // clang-format off
    //       command         keyed arguments                             also receives   runs
    j.qosh({"ai_sina",      {arg::matn("xizmat")},                      Oladi::ilova,   vazifa, [](Kirish& k) { return javob(ai::ai_sina(k.ilova(), k.matn("xizmat"))); }});
    j.qosh({"kalit_sina_n", {arg::matn("xizmat"), arg::butun("n")},     Oladi::ilova,   vazifa, [](Kirish& k) { return javob(ai::kalit_sina_n(k.ilova(), k.matn("xizmat"), k.butun("n"))); }});
    j.qosh({"ai_bekor",     {},                                         oladi<Ai>(),      asosiy, [](Kirish& k) { ai::ai_bekor(k.holat<Ai>()); return javob(nullptr); }});
    // clang-format on
}

}  // namespace lumivar
