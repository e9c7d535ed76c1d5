#include "host/media_doirasi.hpp"
#include "lib/tizim_xatosi.hpp"

#include <algorithm>
#include <mutex>

namespace lumivar::host {

namespace {

Natija<fs::path> kanonik(const fs::path& yol) {
    std::error_code ec;
    fs::path p = fs::canonical(yol, ec);
    if (ec) return xato(yol.string() + ": " + tizim_xatosi(ec));
    return p;
}

// "/a/b" holds "/a/b/c" but not "/a/bc": components, not characters.
bool ichida(const fs::path& papka, const fs::path& yol) {
    return std::ranges::mismatch(papka, yol).in1 == papka.end();
}

}  // namespace

Natija<> Doira::qosh(std::set<fs::path>& toplam, const fs::path& yol) {
    auto p = kanonik(yol);
    if (!p) return xato(p.error());
    std::unique_lock lock(mu_);
    toplam.insert(std::move(*p));
    return {};
}

Natija<> Doira::papka_qosh(const fs::path& papka) { return qosh(papkalar_, papka); }

Natija<> Doira::fayl_qosh(const fs::path& fayl) { return qosh(fayllar_, fayl); }

bool Doira::ruxsatmi(const fs::path& yol) const {
    auto p = kanonik(yol);
    if (!p) return false;
    std::shared_lock lock(mu_);
    if (fayllar_.contains(*p)) return true;
    return std::ranges::any_of(papkalar_, [&](const fs::path& papka) { return ichida(papka, *p); });
}

}  // namespace lumivar::host
