// The command table's rows for the AI settings and the usage report, and the settings write.
#include "ai/sarf.hpp"
#include "ai/sozlama.hpp"
#include "kalit/kalit_ombori.hpp"
#include "ai/buyruq_qismlari.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>

namespace lumivar {

namespace ai {

namespace {
constexpr std::string_view kBoshqaKaliti = "boshqa-api-key";
}

Natija<bool> ai_sozlama_yoz(const Papkalar& papkalar, Sirlar& sirlar, const Sozlama& yangi, const PapkaQulfi& qulf) {
    auto tekshirilgan = validate_ai_settings(yangi);
    if (!tekshirilgan) return xato(tekshirilgan.error());
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    const std::string nom(kSozlamaFayli);
    std::error_code ec;
    fs::create_directories(*papka, ec);
    if (ec) return xato(shablon("{} faylini yozib bo'lmadi: {}", nom, tizim_xatosi(ec)));
    // Held from before the stored settings are read until the new ones are written, with the key
    // that follows them.
    auto joy = fd_io::open(*papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!joy) return xato(shablon("{} faylini yozib bo'lmadi: {}", nom, fd_io::system_text(joy.error())));
    auto tayyor = prepare_json_doc(nom, sozlama_json(*tekshirilgan), kFoydalanuvchiHujjatiChegarasi);
    if (!tayyor) return xato(tayyor.error());
    if (auto olindi = qulfla(qulf, joy->get()); !olindi) return xato(olindi.error());
    auto saqlangan = load_ai_settings(papkalar);
    if (!saqlangan) return xato(saqlangan.error());

    bool ochirildi = false;
    if (tekshirilgan->boshqaUrl != saqlangan->boshqaUrl && kalit::credential_exists(sirlar, kIdentifikator, kBoshqaKaliti)) {
        if (auto o = kalit::delete_credential(sirlar, kIdentifikator, kBoshqaKaliti); !o) return xato(o.error());
        ochirildi = true;
    }

    if (auto y = store_json_doc_at(joy->get(), *tayyor); !y) return xato(y.error());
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
    }}, hujjat_oqish(std::string(ai::kSozlamaFayli)));
    j.qosh({"ai_sozlama_yoz", {arg::yozuv("sozlama", ai::sozlama_oqi), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, hujjat, [](Kirish& k) {
        return versiyali_yozish(k, kAiSozlamaHujjati, [&](const PapkaQulfi& q) {
            return javob(ai::ai_sozlama_yoz(*k.ilova().papkalar, kalit::sirlar(k.ilova()), k.yozuv<ai::Sozlama>("sozlama"), q));
        });
    }}, hujjat_yozish(std::string(ai::kSozlamaFayli)));
    j.qosh({"api_sarf",       {},                                           Oladi::ilova,  vazifa, [](Kirish& k) {
        auto r = ai::api_sarf(k.ilova());
        if (!r) return javob(Natija<>(xato(r.error())));
        return tartibli_javob(ai::report_json(*r));
    }});
    // clang-format on
}

}  // namespace lumivar
