/*
 * Keeps, per document key, a base and the run of write accounts that leads from it to the latest
 * version. qosh extends or restarts a chain and has sigdir trim it, while davom_etadimi and ol
 * accept a chain only if it ends at exactly the version asked for. One mutex guards the map and
 * the write counter; sigdir takes no lock and relies on qosh holding it.
 */
#include "lib/amallar_jurnali.hpp"

#include <algorithm>

namespace lumivar {

bool AmallarJurnali::davom_etadimi(const std::string& kalit, const std::string& versiya) const {
    std::lock_guard lock(mu_);
    auto it = hujjatlar_.find(kalit);
    return it != hujjatlar_.end() && it->second.oxiri() == versiya;
}

void AmallarJurnali::qosh(const std::string& kalit, const std::string& asos, std::optional<std::string> asos_baytlari,
                          const std::string& yangi, std::string_view amallar, std::string keyingi) {
    std::lock_guard lock(mu_);
    auto it = hujjatlar_.find(kalit);
    if (it == hujjatlar_.end() || it->second.oxiri() != asos) {
        // Without base bytes nothing can start here, and the old chain ends at a version this
        // write was not based on, so it is dropped.
        if (!asos_baytlari) {
            if (it != hujjatlar_.end()) hujjatlar_.erase(it);
            return;
        }
        if (it == hujjatlar_.end()) {
            if (hujjatlar_.size() >= c_.hujjatlar) {
                auto eng_eski = std::min_element(hujjatlar_.begin(), hujjatlar_.end(), [](const auto& a, const auto& b) {
                    return a.second.yozilgan < b.second.yozilgan;
                });
                hujjatlar_.erase(eng_eski);
            }
            it = hujjatlar_.try_emplace(kalit).first;
        }
        Hujjat& yangi_zanjir = it->second;
        // The reset also zeroes sanoq, so checkpoints are counted from the new base.
        yangi_zanjir = Hujjat{};
        yangi_zanjir.v0 = asos;
        yangi_zanjir.asos = std::move(*asos_baytlari);
        yangi_zanjir.baytlar = yangi_zanjir.asos.size();
    }
    Hujjat& h = it->second;
    // A counter rather than a clock: the smallest value marks the chain written longest ago.
    h.yozilgan = ++soat_;
    Yozuv y{yangi, std::string(amallar), std::nullopt};
    h.baytlar += y.amallar.size();
    // With an interval of 200, writes 200, 400 and 600 of a chain keep their stored bytes.
    if (++h.sanoq % c_.nazorat_oraligi == 0) {
        h.baytlar += keyingi.size();
        y.nazorat = std::move(keyingi);
    }
    h.yozuvlar.push_back(std::move(y));
    if (!sigdir(h)) hujjatlar_.erase(it);
}

bool AmallarJurnali::sigdir(Hujjat& h) const {
    auto sigadimi = [&](std::size_t yozuvlar, std::size_t baytlar) { return yozuvlar <= c_.yozuvlar && baytlar <= c_.baytlar; };
    if (sigadimi(h.yozuvlar.size(), h.baytlar)) return true;
    // What remains when the chain starts after entry i: its checkpoint as the base and the entries after it.
    std::size_t oldingilar = h.asos.size();  // the bytes of the base and of entries 0..i
    // The earliest checkpoint that fits wins, which keeps the longest history. With the default
    // limits, entry 601 makes the chain restart after entry 200, leaving 401 entries if their
    // bytes fit.
    for (std::size_t i = 0; i < h.yozuvlar.size(); ++i) {
        const Yozuv& y = h.yozuvlar[i];
        oldingilar += y.amallar.size() + (y.nazorat ? y.nazorat->size() : 0);
        if (!y.nazorat) continue;
        // The checkpoint was counted in oldingilar but survives as the base, so it is added back.
        // Base 100, three accounts of 10 and a 120-byte checkpoint on the second make 250; 250 -
        // 240 + 120 = 130.
        const std::size_t qolgan = h.baytlar - oldingilar + y.nazorat->size();
        if (!sigadimi(h.yozuvlar.size() - i - 1, qolgan)) continue;
        // Version and checkpoint are taken out before the erase destroys their entry.
        h.v0 = y.yangi;
        h.asos = std::move(*h.yozuvlar[i].nazorat);
        h.yozuvlar.erase(h.yozuvlar.begin(), h.yozuvlar.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        h.baytlar = qolgan;
        return true;
    }
    return false;
}

void AmallarJurnali::tozala(const std::string& kalit) {
    std::lock_guard lock(mu_);
    hujjatlar_.erase(kalit);
}

std::optional<AmallarJurnali::Zanjir> AmallarJurnali::ol(const std::string& kalit, const std::string& versiya) const {
    std::lock_guard lock(mu_);
    auto it = hujjatlar_.find(kalit);
    if (it == hujjatlar_.end() || it->second.oxiri() != versiya) return std::nullopt;
    Zanjir z{it->second.asos, {}};
    z.yuklar.reserve(it->second.yozuvlar.size());
    for (const Yozuv& y : it->second.yozuvlar) z.yuklar.push_back(y.amallar);
    return z;
}

}  // namespace lumivar
