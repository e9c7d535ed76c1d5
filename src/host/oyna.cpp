#include "host/oyna.hpp"

#include "host/server.hpp"
#include "lib/hujjat.hpp"
#include "lib/oyna_sozlama.hpp"

#include <cstdio>
#include <system_error>

namespace lumivar::host {

Natija<> OynasizOynalar::och(const OynaSozlamasi& sozlama, const std::string& manzil) {
    std::lock_guard lock(mu_);
    if (!ochiq_.insert(sozlama.label).second) {
        return xato(shablon("a window labelled {} already exists", sozlama.label));
    }
    std::fprintf(stderr, "oyna %s brauzer argumentlari: %s\n", sozlama.label.c_str(),
                 brauzer_argumentlari_qatori(sozlama).c_str());
    // Scripts and tests wait for this line: flushed at once, whatever stdout is connected to.
    std::printf("oyna %s %s\n", sozlama.label.c_str(), manzil.c_str());
    std::fflush(stdout);
    return {};
}

bool OynasizOynalar::bormi(const std::string& label) {
    std::lock_guard lock(mu_);
    return ochiq_.contains(label);
}

std::string brauzer_argumentlari_qatori(const OynaSozlamasi& sozlama) {
    return sozlama.brauzer_argumentlari.value_or(std::string(kStandartBrauzerArgumentlari));
}

OynaSozlamasi tavsifdan_sozlama(const OynaTavsifi& tavsif) {
    OynaSozlamasi s;
    s.label = tavsif.label;
    s.sarlavha = tavsif.sarlavha;
    s.en = tavsif.kenglik;
    s.boy = tavsif.balandlik;
    s.min_en = tavsif.min_kenglik;
    s.min_boy = tavsif.min_balandlik;
    s.kattalashgan = tavsif.kattalashgan;
    s.olcham_ozgaradi = tavsif.olcham_ozgaradi;
    s.fon = tavsif.fon;
    s.sahifa = tavsif.manzil;
    s.brauzer_argumentlari = tavsif.brauzer_argumentlari;
    return s;
}

Natija<> create_main_window(const Ilova& ilova, const IlovaKonteksti& kontekst, Server& server, OynaQatlami& oynalar) {
    if (kontekst.oynalar.empty()) return xato("oyna sozlamasi yo'q");

    OynaSozlamasi sozlama = tavsifdan_sozlama(kontekst.oynalar.front());
    bool kuchli = read_strong_gpu_flag(*ilova.papkalar);
    sozlama.brauzer_argumentlari = brauzer_argumentlari(sozlama.brauzer_argumentlari, kuchli);

    std::string manzil = server.oyna_qosh(sozlama.label);
    if (auto r = oynalar.och(sozlama, manzil); !r) return r;

    // Work files of an earlier run's recognition jobs; nothing here may stop the start.
    if (auto whisper = whisper_dir(*ilova.papkalar)) {
        std::error_code ec;
        fs::remove_all(*whisper / "ish", ec);
    }
    return {};
}

}  // namespace lumivar::host
