#include "lib/ketma_ket.hpp"

namespace lumivar {

void KetmaKet::qosh(Ijrochi& ijrochi, std::string kalit, std::function<void()> ish) {
    {
        std::lock_guard lock(mu_);
        auto& navbat = navbatlar_[kalit];
        navbat.push_back(std::move(ish));
        if (navbat.size() > 1) return;  // the running job starts this one when it ends
    }
    keyingisi(ijrochi, std::move(kalit));
}

// Runs the key's front job, then hands the next one to the pool as a job of its own, so that a long
// queue does not keep one worker from the others' jobs.
void KetmaKet::keyingisi(Ijrochi& ijrochi, std::string kalit) {
    ijrochi.vazifa([self = shared_from_this(), pool = &ijrochi, kalit = std::move(kalit)]() mutable {
        std::function<void()> ish;
        {
            std::lock_guard lock(self->mu_);
            ish = std::move(self->navbatlar_.at(kalit).front());
        }
        run_guarded(ish);
        {
            std::lock_guard lock(self->mu_);
            auto it = self->navbatlar_.find(kalit);
            it->second.pop_front();
            if (it->second.empty()) {
                self->navbatlar_.erase(it);
                return;
            }
        }
        self->keyingisi(*pool, std::move(kalit));
    });
}

}  // namespace lumivar
