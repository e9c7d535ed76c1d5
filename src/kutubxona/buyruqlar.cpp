// The command table's rows for the user's library documents and the channel logos.
#include "kutubxona/buyruqlar.hpp"
#include "kutubxona/kutubxona.hpp"
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"

namespace lumivar {

namespace {

// The reader and writer rows of one library document, run off the main executor in the document's
// queues. More than one page writes it: the read can give the stored version and a write can name the
// version it was based on.
void hujjat_juftligi(BuyruqJadvali& j, const std::string& oqish, const std::string& yozish, std::string fayl) {
    const VersiyaliHujjat hujjat{[fayl](Kirish& k) -> Natija<fs::path> {
                                     auto papka = app_data_dir(*k.ilova().papkalar);
                                     if (!papka) return xato(papka.error());
                                     return *papka / fayl;
                                 },
                                 kFoydalanuvchiHujjatiChegarasi};
    j.qosh({oqish, {arg::ixtiyoriy_bayroq("versiya")}, Oladi::ilova, Joy::hujjat,
            [fayl, hujjat](Kirish& k) {
                return versiyali_oqish(k, hujjat, [&] {
                    return javob(read_user_doc(*k.ilova().papkalar, fayl, kFoydalanuvchiHujjatiChegarasi));
                });
            }},
           hujjat_oqish(fayl));
    j.qosh({yozish, {arg::istalgan("malumot"), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, Joy::hujjat,
            [fayl, hujjat](Kirish& k) {
                return versiyali_yozish(k, hujjat, [&](const PapkaQulfi& q) {
                    return javob(write_user_doc(*k.ilova().papkalar, fayl, k.istalgan("malumot"), kFoydalanuvchiHujjatiChegarasi, q));
                });
            }},
           hujjat_yozish(fayl));
}

}  // namespace

void kutubxona_buyruqlari(BuyruqJadvali& j) {
    hujjat_juftligi(j, "kanallar_oqi", "kanallar_yoz", "kanallar.json");
    hujjat_juftligi(j, "shablonlar_oqi", "shablonlar_yoz", "shablonlar.json");
    hujjat_juftligi(j, "uslublar_oqi", "uslublar_yoz", "uslublar.json");
    hujjat_juftligi(j, "personajlar_oqi", "personajlar_yoz", "personajlar.json");
    j.qosh({"logo_saqla", {arg::matn("id"), arg::yol("manba")}, Oladi::ilova, Joy::asosiy, [](Kirish& k) {
                return javob(kutubxona::logo_saqla(*k.ilova().papkalar, k.matn("id"), k.matn("manba")));
            }});
}

}  // namespace lumivar
