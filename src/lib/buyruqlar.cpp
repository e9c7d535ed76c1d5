#include "lib/buyruqlar.hpp"

#include "lib/oyna_sozlama.hpp"
#include "lib/qobiq_buyruqlari.hpp"

#include <stdexcept>

namespace lumivar {

// ---- the call as a body sees it ----

void Kirish::tekshir(Oladi kerak) const {
    if (!oladimi(oladi_, kerak))
        throw std::logic_error("command `" + std::string(buyruq_) + "` reads what its row does not declare");
}

Ilova& Kirish::ilova() const {
    tekshir(Oladi::ilova);
    return *ilova_;
}

const std::string& Kirish::sarlavha(std::string_view nom) const {
    for (const auto& [n, qiymat] : sarlavhalar_)
        if (n == nom) return qiymat;
    throw std::logic_error("header `" + std::string(nom) + "` was not declared for `" + std::string(buyruq_) + "`");
}

Natija<std::reference_wrapper<Baytlar>> Kirish::kelgan_yuklama() {
    if (!baytlar_) return xato(kelmadi_);
    return std::ref(*baytlar_);
}

Baytlar& Kirish::baytlar() {
    if (!baytlar_) throw std::logic_error("command `" + std::string(buyruq_) + "` has no byte payload");
    return *baytlar_;
}

// ---- the table ----

void BuyruqJadvali::qosh(Buyruq buyruq) {
    std::string nom = buyruq.nom;
    if (!buyruqlar_.try_emplace(nom, std::move(buyruq)).second) throw std::logic_error("command added twice: " + nom);
}

const Buyruq* BuyruqJadvali::top(std::string_view nom) const {
    auto it = buyruqlar_.find(nom);
    return it == buyruqlar_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> BuyruqJadvali::nomlar() const {
    std::vector<std::string_view> out;
    for (const auto& [nom, b] : buyruqlar_) out.push_back(nom);
    return out;
}

const BuyruqJadvali& buyruq_jadvali() {
    static const BuyruqJadvali jadval = [] {
        BuyruqJadvali j;
        yadro_buyruqlari(j);
        loyiha_buyruqlari(j);
        eksport_buyruqlari(j);
        whisper_buyruqlari(j);
        yordamchi_buyruqlari(j);
        yangilanish_buyruqlari(j);
        yangilik_buyruqlari(j);
        ai_sinov_buyruqlari(j);
        ai_matn_buyruqlari(j);
        kalit_buyruqlari(j);
        ai_sozlama_buyruqlari(j);
        ai_rasm_buyruqlari(j);
        tts_buyruqlari(j);
        kutubxona_buyruqlari(j);
        return j;
    }();
    return jadval;
}

// ---- the core ----

void yadro_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    // clang-format off
    //       command          keyed arguments            also receives     runs
    j.qosh({"karta_oqi",    {},                         Oladi::ilova,     asosiy, [](Kirish& k) { return javob(karta_oqi(*k.ilova().papkalar)); }});
    j.qosh({"karta_yoz",    {arg::bayroq("kuchli")},    Oladi::ilova,     asosiy, [](Kirish& k) { return javob(karta_yoz(*k.ilova().papkalar, k.bayroq("kuchli"))); }});
    j.qosh({"versiya",      {},                         Oladi::ilova,     asosiy, [](Kirish&) { return javob(versiya()); }});
    j.qosh({"nusxa_yoz",    {arg::matn("matn")},        Oladi::ilova,     asosiy, [](Kirish& k) { return javob(nusxa_yoz(*k.ilova().bufer, k.matn("matn"))); }});
    j.qosh({"sayt_och",     {arg::matn("id")},          Oladi::ilova,     asosiy, [](Kirish& k) { return javob(sayt_och(*k.ilova().papkalar, *k.ilova().ochuvchi, k.matn("id"))); }});
    j.qosh({"youtube_och",  {arg::matn("id")},          Oladi::ilova,     asosiy, [](Kirish& k) { return javob(youtube_och(*k.ilova().ochuvchi, k.matn("id"))); }});
    j.qosh({"media_ruxsat", {arg::matnlar("yollar")},   Oladi::ilova,     asosiy, [](Kirish& k) { return javob(media_ruxsat(*k.ilova().media, k.matnlar("yollar"))); }});
    j.qosh({"flow_och",     {},                         Oladi::ilova,     asosiy, [](Kirish& k) { return javob(flow_och(*k.ilova().ochuvchi)); }});
    j.qosh({"paket_bekor",  {},                         Oladi::paket,     asosiy, [](Kirish& k) { paket_bekor(k.holat<Paket>()); return javob(nullptr); }});
    j.qosh({"paket_korsat", {arg::matn("yol")},         Oladi::ilova,     asosiy, [](Kirish& k) { return javob(paket_korsat(*k.ilova().ochuvchi, k.matn("yol"))); }});
    // clang-format on
}

}  // namespace lumivar
