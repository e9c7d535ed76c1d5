#include "loyiha/sahna_rasm.hpp"

#include "lib/ascii.hpp"
#include "lib/fayl.hpp"
#include "lib/ichki_papka.hpp"
#include "loyiha/sahna_nomi.hpp"
#include "lib/tizim_xatosi.hpp"

#include <array>
#include <cerrno>
#include <optional>
#include <set>

namespace lumivar::loyiha {

namespace {

constexpr std::array<std::string_view, 4> kRasmKengaytmalari{"png", "jpg", "jpeg", "webp"};

std::optional<std::string_view> rasm_turi(std::string_view baytlar) {
    if (baytlar.size() >= 8 && baytlar.starts_with("\x89PNG\r\n\x1A\n")) return "png";
    if (baytlar.size() >= 3 && baytlar.starts_with("\xFF\xD8\xFF")) return "jpg";
    return std::nullopt;
}

// The names in `rasm`, ASCII letters lower-cased: S001.PNG takes variant 1 of S001 as S001.png
// does, just as it would where file names ignore case.
Natija<std::set<std::string>> mavjud_nomlar(const fs::path& rasm) {
    std::set<std::string> nomlar;
    std::error_code ec;
    for (fs::directory_iterator it(rasm, ec), oxir; !ec && it != oxir; it.increment(ec))
        nomlar.insert(ascii_lower(it->path().filename().native()));
    if (ec) return xato(tizim_xatosi(ec));
    return nomlar;
}

}  // namespace

namespace {

Natija<> nom_tekshir(const std::string& sahna, std::string_view tur) {
    if (sahna.find('-') != std::string::npos || !sahna_media_nomimi(sahna + "." + std::string(tur)))
        return xato(shablon("Noto'g'ri sahna nomi: {}", sahna));
    return {};
}

Natija<> loyiha_papkasi(const fs::path& papka) {
    std::error_code ec;
    if (!fs::is_regular_file(papka / "loyiha.json", ec)) return xato("Bu papkada loyiha yo'q.");
    return {};
}

}  // namespace

Natija<> sahna_rasm_joyi(const fs::path& papka, const std::string& sahna) {
    if (auto r = nom_tekshir(sahna, "png"); !r) return r;
    return loyiha_papkasi(papka);
}

Natija<std::string> sahna_rasm_saqla(const fs::path& papka, const std::string& sahna, std::string_view baytlar) {
    auto tur = rasm_turi(baytlar);
    if (!tur) return xato("Rasm turi noma'lum.");
    if (auto r = nom_tekshir(sahna, *tur); !r) return xato(r.error());
    if (auto r = loyiha_papkasi(papka); !r) return xato(r.error());

    auto joy = ichki_papka(papka, "rasm");
    if (!joy) return xato(joy.error());
    // What a killed save left behind goes before this one adds its own.
    remove_abandoned_at(joy->fd.get(), ".qism");
    auto mavjud = mavjud_nomlar(joy->ichidan());
    if (!mavjud) return xato(shablon("Rasmni yozib bo'lmadi: {}", mavjud.error()));
    for (int n = 1; n <= kVariantlarChegarasi; ++n) {
        const std::string ozak = n == 1 ? sahna : shablon("{}-{}", sahna, std::to_string(n));
        bool band = false;
        for (std::string_view k : kRasmKengaytmalari) band = band || mavjud->contains(ascii_lower(ozak + "." + std::string(k)));
        if (band) continue;
        const std::string nom = ozak + "." + std::string(*tur);
        // The picture takes its name only once complete, so a killed save never leaves a torn one;
        // it is written inside the held folder, never through a link put in its place.
        auto yozildi = write_new_file_at(joy->fd.get(), nom, baytlar, ".qism");
        if (!yozildi) return xato(shablon("Rasmni yozib bo'lmadi: {}", yozildi.error()));
        if (*yozildi) return (joy->yol / nom).string();
        // another writer took this variant in between
    }
    return xato(shablon("{} uchun variantlar juda ko'p (99).", sahna));
}

}  // namespace lumivar::loyiha
