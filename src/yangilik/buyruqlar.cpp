// The command table's rows for the news feed.
#include "yangilik/buyruqlar.hpp"
#include "yangilik/yangilik.hpp"

namespace lumivar {

void yangilik_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    namespace y = yangilik;
    // clang-format off
    //       command          keyed arguments                       also receives  runs
    j.qosh({"yangilik_ol",   {arg::matn("manba")},                  Oladi::ilova,  vazifa, [](Kirish& k) { return javob(y::yangilik_ol(*k.ilova().papkalar, k.matn("manba"))); }});
    j.qosh({"yangilik_fayl", {arg::matn("manba"), arg::matn("url")}, Oladi::ilova,  vazifa, [](Kirish& k) { return javob(y::yangilik_fayl(*k.ilova().papkalar, *k.ilova().media, k.matn("manba"), k.matn("url"))); }});
    // clang-format on
}

}  // namespace lumivar
