#include "host/sahifa_kutuvi.hpp"

namespace lumivar::host {

void SahifaKutuvi::sora(std::initializer_list<const char*> labellar, const Yuboruvchi& yubor) {
    for (const char* label : labellar) {
        yubor(label, [this, label](std::size_t n) {
            std::lock_guard lock(mu_);
            qolgan_[label] = n;
            faol_ = true;
        });
    }
}

void SahifaKutuvi::tayyor(const std::string& label) {
    std::lock_guard lock(mu_);
    if (!faol_) return;
    if (auto it = qolgan_.find(label); it != qolgan_.end() && it->second > 0) --it->second;
    cv_.notify_all();
}

bool SahifaKutuvi::kut(std::chrono::steady_clock::time_point oxiri) {
    std::unique_lock lock(mu_);
    const bool hammasi = cv_.wait_until(lock, oxiri, [this] {
        for (const auto& [label, n] : qolgan_)
            if (n > 0) return false;
        return true;
    });
    faol_ = false;
    return hammasi;
}

}  // namespace lumivar::host
