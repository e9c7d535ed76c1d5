// The command table's rows for project packages.
#include "paket/buyruqlar.hpp"

#include "lib/fayl.hpp"
#include "paket/dialog.hpp"
#include "paket/ochuvchi.hpp"
#include "paket/yozuvchi.hpp"
#include "qobiq/holat.hpp"

namespace lumivar {

namespace {

// A progress message that cannot be delivered is dropped.
paket::Jarayon kanalga(const Kanal& kanal) {
    return [&kanal](const paket::PackageProgress& p) { kanal.yubor({{"yozildi", p.yozildi}, {"jami", p.jami}}); };
}

Natija<json> paket_yoz(Kirish& k) {
    paket::YozishSorovi s{.chiqish = k.matn("chiqish"),
                          .papka = k.matn("papka"),
                          .eksport = k.bayroq("eksport"),
                          .qoshimcha = k.yozuv<std::vector<paket::Qoshimcha>>("qoshimcha"),
                          .matnlar = k.yozuv<std::vector<paket::Matn>>("matnlar")};
    const auto bosh_joy = free_disk_space(s.chiqish);
    return paket::write_package(k.holat<Paket>().bekor, s, bosh_joy, kanalga(k.kanal("kanal")));
}

Natija<json> paket_och(Kirish& k) {
    const fs::path manzil(k.matn("manzil"));
    const auto bosh_joy = free_disk_space(manzil);
    return paket::extract_package(k.holat<Paket>().bekor, k.matn("yol"), manzil, bosh_joy, kanalga(k.kanal("kanal")));
}

}  // namespace

void paket_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    // clang-format off
    //       command            keyed arguments                                                       also receives                  runs
    j.qosh({"paket_yoz",       {arg::yol("chiqish"), arg::yol("papka"), arg::bayroq("eksport"),
                                arg::yozuv("qoshimcha", paket::qoshimchalar_oqi), arg::yozuv("matnlar", paket::matnlar_oqi),
                                arg::kanal("kanal")},                                                oladi<Paket>(),                vazifa, [](Kirish& k) { return javob(paket_yoz(k)); }});
    j.qosh({"paket_hajm",      {arg::yol("papka"), arg::bayroq("eksport")},                          Oladi::hech,                   vazifa, [](Kirish& k) { return javob(paket::paket_hajm(k.matn("papka"), k.bayroq("eksport"))); }});
    j.qosh({"paket_joy_tanla", {arg::matn("sarlavha"), arg::matn("nom")},                            Oladi::ilova,                  vazifa, [](Kirish& k) { return javob(paket::paket_joy_tanla(*k.ilova().dialoglar, k.matn("sarlavha"), k.matn("nom"))); }});
    j.qosh({"paket_tanla",     {arg::matn("sarlavha")},                                              Oladi::ilova,                  vazifa, [](Kirish& k) { return javob(paket::paket_tanla(*k.ilova().dialoglar, k.matn("sarlavha"))); }});
    j.qosh({"paket_tekshir",   {arg::yol("yol")},                                                    Oladi::hech,                   vazifa, [](Kirish& k) { return javob(paket::paket_tekshir(k.matn("yol"))); }});
    j.qosh({"paket_och",       {arg::yol("yol"), arg::yol("manzil"), arg::kanal("kanal")},           oladi<Paket>(),                vazifa, [](Kirish& k) { return javob(paket_och(k)); }});
    // clang-format on
}

}  // namespace lumivar
