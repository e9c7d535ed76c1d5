#include "host/tana_byudjeti.hpp"

#include <vector>

namespace lumivar::host {

bool TanaByudjeti::sigadimi(const Kutuvchi& k) const {
    if (k.ruxsat) return band_ + k.baytlar <= chegara_ || *tiriklar_.begin() == k.ruxsat->tartib_;
    return band_ == 0 || band_ + k.baytlar <= chegara_;
}

void TanaByudjeti::kiritish(Kirdi& kirdi) {
    auto ol = [&](auto it) {
        band_ += it->baytlar;
        if (it->ruxsat) {
            it->ruxsat->baytlar_ += it->baytlar;
        } else {
            it->ruxsat = std::make_shared<Ruxsat>(shared_from_this(), it->baytlar, ++oxirgi_tartib_);
            tiriklar_.insert(oxirgi_tartib_);
        }
        kirdi.push_back(std::move(*it));
        return navbat_.erase(it);
    };
    while (!navbat_.empty() && sigadimi(navbat_.front())) ol(navbat_.begin());
    // The first body admitted may be waiting further back to grow.
    if (tiriklar_.empty()) return;
    for (auto it = navbat_.begin(); it != navbat_.end(); ++it)
        if (it->ruxsat && it->ruxsat->tartib_ == *tiriklar_.begin()) {
            ol(it);
            return;
        }
}

void TanaByudjeti::chaqir(Kirdi& kirdi) {
    for (auto& k : kirdi) {
        if (k.davom) k.davom(std::move(k.ruxsat));
        else k.kengaydi();
    }
}

void TanaByudjeti::ol(std::size_t baytlar, Davom davom) {
    Kirdi kirdi;
    {
        std::lock_guard lock(mu_);
        if (toxtagan_) return;
        navbat_.push_back({baytlar, std::move(davom), nullptr, {}});
        kiritish(kirdi);
    }
    chaqir(kirdi);
}

void TanaByudjeti::kengaytir(const std::shared_ptr<Ruxsat>& ruxsat, std::size_t baytlar, std::function<void()> davom) {
    Kirdi kirdi;
    {
        std::lock_guard lock(mu_);
        if (toxtagan_) return;
        navbat_.push_back({baytlar, {}, ruxsat, std::move(davom)});
        kiritish(kirdi);
    }
    chaqir(kirdi);
}

void TanaByudjeti::qaytar(std::size_t baytlar, std::uint64_t tartib) {
    Kirdi kirdi;
    {
        std::lock_guard lock(mu_);
        band_ -= baytlar;
        tiriklar_.erase(tartib);
        if (!toxtagan_) kiritish(kirdi);
    }
    chaqir(kirdi);
}

void TanaByudjeti::toxtat() {
    std::deque<Kutuvchi> tashlandi;
    {
        std::lock_guard lock(mu_);
        toxtagan_ = true;
        tashlandi.swap(navbat_);
    }
}

}  // namespace lumivar::host
