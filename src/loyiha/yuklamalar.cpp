#include "loyiha/yuklamalar.hpp"

#include "lib/fayl.hpp"
#include "loyiha/loyiha_papka.hpp"
#include "loyiha/sahna_nomi.hpp"
#include "lib/tizim_xatosi.hpp"

#include <algorithm>
#include <sys/stat.h>
#include <tuple>

namespace lumivar::loyiha {

namespace {

Natija<json> kor(const Papkalar& papkalar, std::uint64_t dan, std::initializer_list<std::string_view> kengaytmalar) {
    auto papka = papkalar.yuklamalar();
    if (!papka) return xato(papka.error());
    auto yozuvlar = yuklamalarni_kor(*papka, dan, kengaytmalar);
    if (!yozuvlar) return xato(yozuvlar.error());
    json javob = json::array();
    for (auto& y : *yozuvlar)
        javob.push_back({{"yol", std::move(y.yol)}, {"nom", std::move(y.nom)}, {"hajm", y.hajm}, {"vaqt", y.vaqt}});
    return javob;
}

}  // namespace

Natija<std::vector<YuklamaYozuvi>> yuklamalarni_kor(const fs::path& papka, std::uint64_t dan,
                                                    std::initializer_list<std::string_view> kengaytmalar) {
    std::vector<YuklamaYozuvi> yozuvlar;
    std::error_code ec;
    for (fs::directory_iterator it(papka, ec), oxir; !ec && it != oxir; it.increment(ec)) {
        const fs::path& yol = it->path();
        std::string nom = yol.filename().native();
        std::string kengaytma = kichik_kengaytma(nom);
        if (kengaytma.empty() || std::find(kengaytmalar.begin(), kengaytmalar.end(), kengaytma) == kengaytmalar.end())
            continue;
        // An entry that cannot be looked up, is not a regular file itself, or whose name cannot be
        // answered as text, is skipped.
        struct stat st;
        if (::lstat(yol.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // a link may lead anywhere
        if (!valid_utf8(yol.native())) continue;
        std::uint64_t vaqt = unix_ms(st.st_mtim);
        if (vaqt < dan) continue;
        yozuvlar.push_back({yol.native(), std::move(nom), static_cast<std::uint64_t>(st.st_size), vaqt});
    }
    if (ec) return xato(shablon("Yuklamalar papkasini o'qib bo'lmadi: {}", tizim_xatosi(ec)));

    std::sort(yozuvlar.begin(), yozuvlar.end(),
              [](const YuklamaYozuvi& a, const YuklamaYozuvi& b) { return std::tie(a.vaqt, a.nom) < std::tie(b.vaqt, b.nom); });
    if (yozuvlar.size() > kYuklamalarChegarasi)
        yozuvlar.erase(yozuvlar.begin(), yozuvlar.end() - static_cast<std::ptrdiff_t>(kYuklamalarChegarasi));
    return yozuvlar;
}

Natija<json> yuklamalar_yangi(const Papkalar& papkalar, std::uint64_t dan) {
    return kor(papkalar, dan, {"png", "jpg", "jpeg", "webp", "mp4"});
}

Natija<json> yuklamalar_ovoz(const Papkalar& papkalar, std::uint64_t dan) {
    return kor(papkalar, dan, {"wav", "mp3", "m4a", "aac", "ogg", "flac"});
}

}  // namespace lumivar::loyiha
