#include "host/tana_byudjeti.hpp"

#include <vector>

namespace lumivar::host {

void TanaByudjeti::ol(std::size_t baytlar, Davom davom) {
    {
        std::lock_guard lock(mu_);
        if (toxtagan_) return;
        if (!navbat_.empty() || !sigadimi(baytlar)) {
            navbat_.push_back({baytlar, std::move(davom)});
            return;
        }
        band_ += baytlar;
    }
    davom(std::make_shared<Ruxsat>(shared_from_this(), baytlar));
}

void TanaByudjeti::qaytar(std::size_t baytlar) {
    std::vector<Kutuvchi> kirdi;
    {
        std::lock_guard lock(mu_);
        band_ -= baytlar;
        while (!toxtagan_ && !navbat_.empty() && sigadimi(navbat_.front().baytlar)) {
            band_ += navbat_.front().baytlar;
            kirdi.push_back(std::move(navbat_.front()));
            navbat_.pop_front();
        }
    }
    for (auto& k : kirdi) k.davom(std::make_shared<Ruxsat>(shared_from_this(), k.baytlar));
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
