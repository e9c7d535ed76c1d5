// The command table's rows for the self-update commands.
#include "yangilanish/buyruqlar.hpp"
#include "yangilanish/tekshir_ornat.hpp"

namespace lumivar {

void yangilanish_buyruqlari(BuyruqJadvali& j) {
    j.holat<Yangilanish>();
    using enum Joy;
    namespace y = yangilanish;
    // clang-format off
    //       command                keyed arguments        also receives                     runs
    j.qosh({"yangilanish_tekshir", {},                    Oladi::ilova | oladi<Yangilanish>(), vazifa, [](Kirish& k) { return javob(y::yangilanish_tekshir(k.ilova().yangilovchi.get(), k.holat<Yangilanish>())); }});
    j.qosh({"yangilanish_ornat",   {arg::kanal("kanal")}, Oladi::ilova | oladi<Yangilanish>(), vazifa, [](Kirish& k) { return javob(y::yangilanish_ornat(k.ilova().yangilovchi.get(), *k.ilova().papkalar, k.holat<Yangilanish>(), k.kanal("kanal"))); }});
    // clang-format on
}

}  // namespace lumivar
