#include "navbat/navbat.hpp"

#include "lib/xesh.hpp"
#include "lib/xizmatlar.hpp"

#include <algorithm>
#include <exception>

namespace lumivar::navbat {

namespace {

Lahza hozir(const Navbat& n) { return n.soat ? n.soat() : std::chrono::steady_clock::now(); }

std::vector<std::string> digestlar(const std::vector<std::string>& kalitlar) {
    std::vector<std::string> d;
    d.reserve(kalitlar.size());
    for (const auto& k : kalitlar) d.push_back(key_digest(k));
    return d;
}

bool ishlaydimi(const KalitHolati& h, Lahza hozir) { return !h.yaroqsiz && hozir >= h.gacha; }

// Cool-downs come clamped to a day; anything beyond a century is kept at a century so the instant
// cannot overflow the clock.
std::chrono::seconds sovish(std::uint64_t soniya) {
    constexpr std::uint64_t kEngKop = 100ull * 365 * 24 * 3600;
    return std::chrono::seconds(static_cast<std::int64_t>(std::min(soniya, kEngKop)));
}

}  // namespace

std::string key_digest(std::string_view kalit) { return sha256(kalit); }

std::optional<std::size_t> find_usable_key(const Navbat& navbat, const std::vector<std::string>& digestlar, Lahza hozir,
                                           std::optional<std::size_t> tashla, const std::vector<bool>& chetla) {
    const std::size_t soni = digestlar.size();
    std::size_t boshi = 0;
    if (navbat.joriy) {
        auto it = std::find(digestlar.begin(), digestlar.end(), *navbat.joriy);
        if (it != digestlar.end()) boshi = static_cast<std::size_t>(it - digestlar.begin());
    }
    for (std::size_t q = 0; q < soni; ++q) {
        const std::size_t i = (boshi + q) % soni;
        if (i == tashla || (i < chetla.size() && chetla[i])) continue;
        auto it = navbat.kalitlar.find(digestlar[i]);
        if (it == navbat.kalitlar.end() || ishlaydimi(it->second, hozir)) return i;
    }
    return std::nullopt;
}

Tanlov pick_key(const KalitTuplami& t, const std::vector<bool>& chetla) {
    if (t.kalitlar.empty()) return {};
    if (t.navbat == nullptr || t.kalitlar.size() < 2) return {0, t.kalitlar[0]};
    const auto d = digestlar(t.kalitlar);
    std::size_t tanlangan = 0;
    {
        std::lock_guard lock(t.navbat->mu);
        const Lahza h = hozir(*t.navbat);
        if (auto i = find_usable_key(*t.navbat, d, h, std::nullopt, chetla)) {
            tanlangan = *i;
        } else {
            // Nothing usable: the key whose cool-down ends first (the lower index on a tie); index 0
            // when every key is disabled.
            std::optional<Lahza> eng_erta;
            for (std::size_t i = 0; i < d.size(); ++i) {
                auto it = t.navbat->kalitlar.find(d[i]);
                if (it == t.navbat->kalitlar.end() || it->second.yaroqsiz) continue;
                if (!eng_erta || it->second.gacha < *eng_erta) {
                    eng_erta = it->second.gacha;
                    tanlangan = i;
                }
            }
        }
    }
    return {tanlangan, t.kalitlar[tanlangan]};
}

bool report_key_failure(const KalitTuplami& t, std::size_t indeks, XatoSinfi sinf, std::uint64_t soniya,
                        const std::vector<bool>& chetla) {
    if (sinf != XatoSinfi::limit && sinf != XatoSinfi::rad) return false;
    if (t.navbat == nullptr || indeks >= t.kalitlar.size()) return false;
    const auto d = digestlar(t.kalitlar);
    const Lahza h = hozir(*t.navbat);
    {
        std::lock_guard lock(t.navbat->mu);
        KalitHolati& holat = t.navbat->kalitlar[d[indeks]];
        holat = sinf == XatoSinfi::rad ? KalitHolati{.yaroqsiz = true} : KalitHolati{.gacha = h + sovish(soniya)};
    }
    std::optional<std::size_t> boshqasi;
    {
        std::lock_guard lock(t.navbat->mu);
        boshqasi = find_usable_key(*t.navbat, d, hozir(*t.navbat), indeks, chetla);
    }
    if (!boshqasi) return false;
    if (t.almashdi) t.almashdi(*boshqasi + 1);
    return true;
}

void release_key(const KalitTuplami& t, std::size_t indeks) {
    if (t.navbat == nullptr || indeks >= t.kalitlar.size()) return;
    std::string d = key_digest(t.kalitlar[indeks]);
    std::lock_guard lock(t.navbat->mu);
    t.navbat->kalitlar.erase(d);
    t.navbat->joriy = std::move(d);
}

void forget_key(Navbat& navbat, std::string_view kalit) {
    const std::string d = key_digest(kalit);
    std::lock_guard lock(navbat.mu);
    navbat.kalitlar.erase(d);
}

void to_json(nlohmann::json& j, const KeyStatus& s) { j = {{"tur", s.tur}, {"soniya", s.soniya}}; }

std::vector<KeyStatus> key_statuses(Navbat& navbat, const std::vector<std::string>& kalitlar) {
    const auto d = digestlar(kalitlar);
    std::vector<KeyStatus> out;
    out.reserve(d.size());
    std::lock_guard lock(navbat.mu);
    const Lahza h = hozir(navbat);
    for (const auto& digest : d) {
        auto it = navbat.kalitlar.find(digest);
        if (it == navbat.kalitlar.end()) {
            out.push_back({"ishlaydi", 0});
        } else if (it->second.yaroqsiz) {
            out.push_back({"yaroqsiz", 0});
        } else if (it->second.gacha <= h) {
            out.push_back({"ishlaydi", 0});
        } else {
            auto qoldi = std::chrono::duration_cast<std::chrono::seconds>(it->second.gacha - h).count();
            out.push_back({"limit", std::max<std::uint64_t>(1, static_cast<std::uint64_t>(qoldi))});
        }
    }
    return out;
}

void emit_key_switched(Oynalar& oynalar, std::size_t raqam) {
    try {
        oynalar.olay("kalit-otdi", nlohmann::json(raqam));
    } catch (const std::exception&) {
        // The page learns of the switch from the next state it reads.
    }
}

}  // namespace lumivar::navbat
