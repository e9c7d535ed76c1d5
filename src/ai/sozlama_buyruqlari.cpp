// The command table's rows for the AI settings and the usage report, and the settings write.
#include "ai/sarf.hpp"
#include "ai/sozlama.hpp"
#include "kalit/kalit_ombori.hpp"
#include "ai/buyruq_qismlari.hpp"
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"

namespace lumivar {

namespace ai {

namespace {
constexpr std::string_view kBoshqaKaliti = "boshqa-api-key";
}

Natija<bool> ai_sozlama_yoz(const Papkalar& papkalar, Sirlar& sirlar, const Sozlama& yangi) {
    auto tekshirilgan = validate_ai_settings(yangi);
    if (!tekshirilgan) return xato(tekshirilgan.error());
    auto saqlangan = load_ai_settings(papkalar);
    if (!saqlangan) return xato(saqlangan.error());

    bool ochirildi = false;
    if (tekshirilgan->boshqaUrl != saqlangan->boshqaUrl && kalit::credential_exists(sirlar, kIdentifikator, kBoshqaKaliti)) {
        if (auto o = kalit::delete_credential(sirlar, kIdentifikator, kBoshqaKaliti); !o) return xato(o.error());
        ochirildi = true;
    }

    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    if (auto y = write_json_files(*papka, std::string(kSozlamaFayli), sozlama_json(*tekshirilgan), kFoydalanuvchiHujjatiChegarasi); !y)
        return xato(y.error());
    return ochirildi;
}

}  // namespace ai

namespace {

// The AI settings: the settings pages lay their changes onto them, based on a version.
const VersiyaliHujjat kAiSozlamaHujjati{[](Kirish& k) -> Natija<fs::path> {
                                            auto papka = app_data_dir(*k.ilova().papkalar);
                                            if (!papka) return xato(papka.error());
                                            return *papka / std::string(ai::kSozlamaFayli);
                                        },
                                        kFoydalanuvchiHujjatiChegarasi};

}  // namespace

void ai_sozlama_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    // clang-format off
    //       command           keyed arguments                               also receives  runs
    j.qosh({"ai_sozlama_oqi", {arg::ixtiyoriy_bayroq("versiya")},          Oladi::ilova,  hujjat, [](Kirish& k) {
        const bool versiyali = k.ixtiyoriy_bayroq("versiya").value_or(false);
        return versiyali_oqish(k, kAiSozlamaHujjati, [&] {
            auto s = ai::load_ai_settings(*k.ilova().papkalar);
            if (!s) return javob(Natija<>(xato(s.error())));
            // The versioned answer is plain JSON inside its envelope; the plain one keeps the members' order.
            if (versiyali) return javob(json::parse(ai::sozlama_json(*s).dump()));
            return tartibli_javob(ai::sozlama_json(*s));
        });
    }});
    j.qosh({"ai_sozlama_yoz", {arg::yozuv("sozlama", ai::sozlama_oqi), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, hujjat, [](Kirish& k) {
        return versiyali_yozish(k, kAiSozlamaHujjati, [&] {
            return javob(ai::ai_sozlama_yoz(*k.ilova().papkalar, kalit::sirlar(k.ilova()), k.yozuv<ai::Sozlama>("sozlama")));
        });
    }});
    j.qosh({"api_sarf",       {},                                           Oladi::ilova,  vazifa, [](Kirish& k) {
        auto r = ai::api_sarf(k.ilova());
        if (!r) return javob(Natija<>(xato(r.error())));
        return tartibli_javob(ai::report_json(*r));
    }});
    // clang-format on
}

}  // namespace lumivar
