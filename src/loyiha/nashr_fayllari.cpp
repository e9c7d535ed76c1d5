/*
 * Reads a project's publishing texts by name and shows a thumbnail in the file manager, checking
 * the thumbnail's name before it builds a path.
 */
#include "loyiha/nashr_fayllari.hpp"

#include "loyiha/ish_fayllari.hpp"

namespace lumivar::loyiha {

Natija<json> nashr_oqi(const fs::path& papka, std::string_view ichki, const std::string& nom) {
    auto matn = ish_fayli_oqi(papka, ichki, nom);
    if (!matn) return xato(matn.error());
    // An empty inner optional becomes JSON null, so only the outer result reports failure.
    if (!*matn) return json(nullptr);
    return json(std::move(**matn));
}

Natija<> prevyu_korsat(Ochuvchi& ochuvchi, const fs::path& papka, const std::string& nom) {
    if (!ish_nomi_togrimi(nom, kRasmKengaytmalari)) return xato("Fayl nomi noto'g'ri.");
    std::error_code ec;
    const fs::path yol = fs::absolute(papka / "prevyu" / nom, ec);
    if (ec || !fs::is_regular_file(yol, ec)) return xato(shablon("{} topilmadi.", nom));
    return show_in_explorer(ochuvchi, yol);
}

}  // namespace lumivar::loyiha
