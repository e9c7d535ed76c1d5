#include "loyiha/songgilar.hpp"

#include "lib/fayl.hpp"
#include "lib/hujjat.hpp"
#include "lib/xizmatlar.hpp"

namespace lumivar::loyiha {

namespace {

constexpr const char* kSonggilar = kSonggilarFayli;
constexpr const char* kArxiv = kArxivFayli;
constexpr const char* kArxivMd = "video-arxiv.md";
constexpr const char* kMavzular = kMavzularFayli;

}  // namespace

Natija<json> songgilar_oqi(const Papkalar& papkalar) {
    return read_user_doc(papkalar, kSonggilar, kFoydalanuvchiHujjatiChegarasi);
}

Natija<> songgilar_yoz(const Papkalar& papkalar, const json& malumot) {
    return write_user_doc(papkalar, kSonggilar, malumot, kFoydalanuvchiHujjatiChegarasi);
}

Natija<json> mavzular_oqi(const Papkalar& papkalar) {
    return read_user_doc(papkalar, kMavzular, kMavzularChegarasi);
}

Natija<> mavzular_yoz(const Papkalar& papkalar, const json& malumot) {
    return write_user_doc(papkalar, kMavzular, malumot, kMavzularChegarasi);
}

Natija<json> afzalliklar_oqi(const Papkalar& papkalar) {
    return read_user_doc(papkalar, kAfzalliklarFayli, kAfzalliklarChegarasi);
}

Natija<> afzalliklar_yoz(const Papkalar& papkalar, const json& malumot) {
    return write_user_doc(papkalar, kAfzalliklarFayli, malumot, kAfzalliklarChegarasi);
}

Natija<json> arxiv_oqi(const Papkalar& papkalar) { return read_user_doc(papkalar, kArxiv, kArxivChegarasi); }

Natija<std::string> arxiv_yoz(const Papkalar& papkalar, const json& malumot, const std::string& md) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    if (auto yozildi = write_json_files(*papka, kArxiv, malumot, kArxivChegarasi); !yozildi) return xato(yozildi.error());
    const fs::path yol = *papka / kArxivMd;
    if (auto yozildi = replace_file(yol, md, ".yozilmoqda"); !yozildi)
        return xato(shablon("{} faylini yozib bo'lmadi: {}", kArxivMd, yozildi.error()));
    return yol.string();
}

Natija<> arxiv_korsat(const Papkalar& papkalar, Ochuvchi& ochuvchi) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    const fs::path yol = *papka / kArxivMd;
    std::error_code ec;
    if (!fs::is_regular_file(yol, ec)) return xato(shablon("{} topilmadi.", kArxivMd));
    return show_in_explorer(ochuvchi, yol);
}

}  // namespace lumivar::loyiha
