// The command table's rows for the speech recogniser: its model and the cancel command.
#include "whisper/buyruqlar.hpp"
#include "whisper/bekor.hpp"
#include "whisper/model_yuklash.hpp"

namespace lumivar {

void whisper_buyruqlari(BuyruqJadvali& j) {
    j.holat<Whisper>();
    using enum Joy;
    namespace w = whisper;
    // clang-format off
    //       command          keyed arguments        also receives                 runs
    j.qosh({"whisper_bekor", {},                     oladi<Whisper>(),               asosiy, [](Kirish& k) { w::cancel_whisper(k.holat<Whisper>()); return javob(nullptr); }});
    j.qosh({"model_yukla",   {arg::kanal("kanal")},  Oladi::ilova | oladi<Whisper>(), vazifa, [](Kirish& k) { return javob(w::model_yukla(*k.ilova().papkalar, k.holat<Whisper>(), k.kanal("kanal"))); }});
    j.qosh({"model_holati",  {},                     Oladi::ilova,                 vazifa, [](Kirish& k) { return javob(w::model_holati(*k.ilova().papkalar)); }});
    // clang-format on
}

}  // namespace lumivar
