// The command table's rows for the user's library documents and the channel logos.
#include "kutubxona/buyruqlar.hpp"
#include "kutubxona/kutubxona.hpp"
#include "lib/hujjat.hpp"

namespace lumivar {

namespace {

// The reader and writer rows of one library document.
void hujjat_juftligi(BuyruqJadvali& j, const std::string& oqish, const std::string& yozish, std::string fayl) {
    j.qosh({oqish, {}, Oladi::ilova, Joy::asosiy,
            [fayl](Kirish& k) {
                return javob(read_user_doc(*k.ilova().papkalar, fayl, kFoydalanuvchiHujjatiChegarasi));
            }});
    j.qosh({yozish, {arg::istalgan("malumot")}, Oladi::ilova, Joy::asosiy,
            [fayl](Kirish& k) {
                return javob(
                    write_user_doc(*k.ilova().papkalar, fayl, k.istalgan("malumot"), kFoydalanuvchiHujjatiChegarasi));
            }});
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
