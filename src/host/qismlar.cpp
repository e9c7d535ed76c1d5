#include "host/qismlar.hpp"

#include "ai/buyruqlar.hpp"
#include "eksport/buyruqlar.hpp"
#include "kalit/buyruqlar.hpp"
#include "kutubxona/buyruqlar.hpp"
#include "loyiha/buyruqlar.hpp"
#include "montaj/buyruqlar.hpp"
#include "paket/buyruqlar.hpp"
#include "qobiq/buyruqlar.hpp"
#include "ssenariy/buyruqlar.hpp"
#include "tts/buyruqlar.hpp"
#include "whisper/buyruqlar.hpp"
#include "yangilanish/buyruqlar.hpp"
#include "yangilik/buyruqlar.hpp"
#include "yordamchi/buyruqlar.hpp"

namespace lumivar::host {

const BuyruqJadvali& buyruq_jadvali() {
    static const BuyruqJadvali jadval = [] {
        BuyruqJadvali j;
        qobiq_buyruqlari(j);
        loyiha_buyruqlari(j);
        eksport_buyruqlari(j);
        whisper_buyruqlari(j);
        yordamchi_buyruqlari(j);
        yangilanish_buyruqlari(j);
        yangilik_buyruqlari(j);
        kalit_buyruqlari(j);
        ai_buyruqlari(j);
        tts_buyruqlari(j);
        kutubxona_buyruqlari(j);
        ssenariy_buyruqlari(j);
        montaj_buyruqlari(j);
        paket_buyruqlari(j);
        return j;
    }();
    return jadval;
}

bool buyruq_bormi(std::string_view nom) { return buyruq_jadvali().top(nom) != nullptr; }

void ilovani_ula(Ilova& ilova) {
    ilova.buyruqlar = &buyruq_jadvali();
    buyruq_jadvali().holatlarni_yarat(ilova.holatlar);
}

}  // namespace lumivar::host
