#include "lib/oyna_sozlama.hpp"

#include "lib/hujjat.hpp"
#include "lib/ilova.hpp"

namespace lumivar {

namespace {
constexpr const char* kOynaHujjati = "oyna.json";
}

std::optional<std::string> brauzer_argumentlari(const std::optional<std::string>& oyna_argumentlari, bool kuchli_karta) {
    if (!kuchli_karta) return oyna_argumentlari;
    std::string matn = oyna_argumentlari ? *oyna_argumentlari : std::string(kStandartBrauzerArgumentlari);
    return matn + std::string(kKuchliKartaArgumenti);
}

bool read_strong_gpu_flag(const Papkalar& papkalar) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return false;
    auto hujjat = read_json_doc(*papka, kOynaHujjati, kFoydalanuvchiHujjatiChegarasi);
    if (!hujjat || !*hujjat) return false;
    const json& qiymat = **hujjat;
    if (!qiymat.is_object()) return false;
    auto it = qiymat.find("kuchliKarta");
    return it != qiymat.end() && it->is_boolean() && it->get<bool>();
}

bool karta_oqi(const Papkalar& papkalar) { return read_strong_gpu_flag(papkalar); }

Natija<> karta_yoz(const Papkalar& papkalar, bool kuchli) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    return write_json_files(*papka, kOynaHujjati, json{{"kuchliKarta", kuchli}}, kFoydalanuvchiHujjatiChegarasi);
}

std::string versiya() { return kVersiya; }

}  // namespace lumivar
