#include "lib/ketma_ket.hpp"

namespace lumivar {

bool KetmaKet::qosh(Ijrochi& ijrochi, std::string kalit, std::function<void()> ish, std::shared_ptr<Chaqiruvchi> kimdan) {
    if (kimdan && kimdan->tugadimi()) return true;  // nobody would read the answer
    {
        std::lock_guard lock(mu_);
        auto it = navbatlar_.find(kalit);
        if (jami_ >= kJamiChegarasi || (it != navbatlar_.end() && it->second.size() >= kKalitChegarasi)) return false;
        if (kimdan) {
            Kuzatuv& k = kuzatuvlar_[kimdan.get()];
            if (k.ishlar++ == 0) {
                k.id = kimdan->kuzat([w = weak_from_this(), p = kimdan.get()] {
                    if (auto self = w.lock()) self->tashla(p);
                });
            }
        }
        if (it == navbatlar_.end()) it = navbatlar_.emplace(kalit, std::deque<Ish>{}).first;
        it->second.push_back({std::move(ish), std::move(kimdan)});
        ++jami_;
        if (it->second.size() > 1) return true;  // the running job starts this one when it ends
    }
    keyingisi(ijrochi, std::move(kalit));
    return true;
}

std::size_t KetmaKet::kutmoqda() const {
    std::lock_guard lock(mu_);
    return jami_;
}

void KetmaKet::ketdi(const Ish& ish) {
    --jami_;
    if (!ish.kimdan) return;
    auto it = kuzatuvlar_.find(ish.kimdan.get());
    if (--it->second.ishlar > 0) return;
    ish.kimdan->unut(it->second.id);
    kuzatuvlar_.erase(it);
}

// Runs the key's front job, then hands the next one to the pool as a job of its own, so that a long
// queue does not keep one thread from the other keys' jobs.
void KetmaKet::keyingisi(Ijrochi& ijrochi, std::string kalit) {
    ijrochi.hujjat([self = shared_from_this(), pool = &ijrochi, kalit = std::move(kalit)]() mutable {
        std::function<void()> ish;
        {
            std::lock_guard lock(self->mu_);
            Ish& old = self->navbatlar_.at(kalit).front();
            if (!old.kimdan || !old.kimdan->tugadimi()) ish = std::move(old.ish);
        }
        if (ish) run_guarded(ish);
        ish = nullptr;
        Ish tugagan;  // let go outside the lock
        {
            std::lock_guard lock(self->mu_);
            auto it = self->navbatlar_.find(kalit);
            tugagan = std::move(it->second.front());
            it->second.pop_front();
            self->ketdi(tugagan);
            if (it->second.empty()) {
                self->navbatlar_.erase(it);
                return;
            }
        }
        self->keyingisi(*pool, std::move(kalit));
    });
}

// The connection has ended: its waiting jobs go. A front job is running, or starts only to be dropped.
void KetmaKet::tashla(Chaqiruvchi* kimdan) {
    std::vector<Ish> tashlangan;  // let go outside the lock
    std::lock_guard lock(mu_);
    for (auto& [kalit, navbat] : navbatlar_) {
        for (auto it = std::next(navbat.begin()); it != navbat.end();) {
            if (it->kimdan.get() != kimdan) {
                ++it;
                continue;
            }
            ketdi(*it);
            tashlangan.push_back(std::move(*it));
            it = navbat.erase(it);
        }
    }
}

}  // namespace lumivar
