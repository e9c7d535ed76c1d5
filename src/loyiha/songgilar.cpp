#include "loyiha/songgilar.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/tizim_xatosi.hpp"
#include "lib/xizmatlar.hpp"

#include <fcntl.h>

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

Natija<> songgilar_yoz(const Papkalar& papkalar, const json& malumot, const PapkaQulfi& qulf) {
    return write_user_doc(papkalar, kSonggilar, malumot, kFoydalanuvchiHujjatiChegarasi, qulf);
}

Natija<json> mavzular_oqi(const Papkalar& papkalar) {
    return read_user_doc(papkalar, kMavzular, kMavzularChegarasi);
}

Natija<> mavzular_yoz(const Papkalar& papkalar, const json& malumot, const PapkaQulfi& qulf) {
    return write_user_doc(papkalar, kMavzular, malumot, kMavzularChegarasi, qulf);
}

Natija<json> afzalliklar_oqi(const Papkalar& papkalar) {
    return read_user_doc(papkalar, kAfzalliklarFayli, kAfzalliklarChegarasi);
}

Natija<> afzalliklar_yoz(const Papkalar& papkalar, const json& malumot, const PapkaQulfi& qulf) {
    return write_user_doc(papkalar, kAfzalliklarFayli, malumot, kAfzalliklarChegarasi, qulf);
}

Natija<json> arxiv_oqi(const Papkalar& papkalar) { return read_user_doc(papkalar, kArxiv, kArxivChegarasi); }

Natija<std::string> arxiv_yoz(const Papkalar& papkalar, const json& malumot, const std::string& md, const PapkaQulfi& qulf) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    std::error_code ec;
    fs::create_directories(*papka, ec);
    if (ec) return xato(shablon("{} faylini yozib bo'lmadi: {}", kArxiv, tizim_xatosi(ec)));
    // The archive and its Markdown go into the one folder opened here, under the archive's lock.
    auto joy = fd_io::open(*papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!joy) return xato(shablon("{} faylini yozib bo'lmadi: {}", kArxiv, fd_io::system_text(joy.error())));
    if (auto yozildi = write_json_files_at(joy->get(), kArxiv, malumot, kArxivChegarasi, qulf); !yozildi)
        return xato(yozildi.error());
    if (auto yozildi = replace_file_at(joy->get(), kArxivMd, md, ".yozilmoqda"); !yozildi)
        return xato(shablon("{} faylini yozib bo'lmadi: {}", kArxivMd, yozildi.error()));
    return (*papka / kArxivMd).string();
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
