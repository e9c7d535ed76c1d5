#include "lib/ketma_ket.hpp"

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

namespace lumivar {

bool KetmaKet::qosh(Ijrochi& ijrochi, std::string kalit, std::function<void()> ish, std::shared_ptr<Chaqiruvchi> kimdan,
                    Ketganda ketganda) {
    QaytaIsh bir_marta = [ish = std::move(ish)]() -> std::optional<std::chrono::steady_clock::time_point> {
        ish();
        return std::nullopt;
    };
    return qosh(ijrochi, std::move(kalit), std::move(bir_marta), std::move(kimdan), ketganda);
}

bool KetmaKet::qosh(Ijrochi& ijrochi, std::string kalit, QaytaIsh ish, std::shared_ptr<Chaqiruvchi> kimdan,
                    Ketganda ketganda) {
    if (ketganda == Ketganda::tashlanadi && kimdan && kimdan->tugadimi()) return true;  // nobody would read the answer
    {
        std::lock_guard lock(mu_);
        if (yopiq_ && ketganda == Ketganda::tashlanadi) return true;
        auto it = ulushlar_.find(kimdan.get());
        if (jami_ >= kJamiChegarasi || (it != ulushlar_.end() && it->second.ishlar >= kUlush)) return false;
        if (it == ulushlar_.end()) {
            it = ulushlar_.emplace(kimdan.get(), Ulush{}).first;
            // A caller that has already ended adds only jobs that stay, and kuzat keeps nothing for it.
            if (kimdan)
                it->second.kuzatuv = kimdan->kuzat([w = weak_from_this(), p = kimdan.get()] {
                    if (auto self = w.lock()) self->tashla(p);
                });
        }
        Ulush& u = it->second;
        if (u.kutadi.empty()) navbat_.push_back(kimdan.get());
        u.kutadi.push_back({std::move(kalit), std::move(ish), std::move(kimdan), ketganda});
        ++u.ishlar;
        ++jami_;
    }
    yurit(ijrochi);
    return true;
}

std::size_t KetmaKet::kutmoqda() const {
    std::lock_guard lock(mu_);
    return jami_;
}

// The first caller in turn with a job whose key is free gives its oldest such job (its earlier jobs of
// that key have all ended), then goes to the back of the turn.
bool KetmaKet::tanla(Ish& ish) {
    for (auto p = navbat_.begin(); p != navbat_.end(); ++p) {
        Ulush& u = ulushlar_.at(*p);
        auto it = std::ranges::find_if(u.kutadi, [&](const Ish& i) { return !band_.contains(i.kalit); });
        if (it == u.kutadi.end()) continue;
        ish = std::move(*it);
        u.kutadi.erase(it);
        band_.insert(ish.kalit);
        Chaqiruvchi* kimdan = *p;
        navbat_.erase(p);
        if (!u.kutadi.empty()) navbat_.push_back(kimdan);
        return true;
    }
    return false;
}

void KetmaKet::yop() {
    std::vector<std::list<Ish>> tashlangan;  // let go outside the lock
    std::lock_guard lock(mu_);
    yopiq_ = true;
    for (auto p = navbat_.begin(); p != navbat_.end();) {
        Chaqiruvchi* kimdan = *p;
        std::list<Ish>& kutadi = ulushlar_.at(kimdan).kutadi;
        std::list<Ish> bu;
        for (auto i = kutadi.begin(); i != kutadi.end();) {
            auto keyingi = std::next(i);
            if (i->ketganda == Ketganda::tashlanadi) bu.splice(bu.end(), kutadi, i);
            i = keyingi;
        }
        p = kutadi.empty() ? navbat_.erase(p) : std::next(p);
        if (!bu.empty()) {
            ketdi(kimdan, bu.size());
            tashlangan.push_back(std::move(bu));
        }
    }
}

bool KetmaKet::bosh_kut(std::chrono::steady_clock::time_point oxiri) {
    std::unique_lock lock(mu_);
    return bosh_.wait_until(lock, oxiri, [this] { return jami_ == 0; });
}

void KetmaKet::ketdi(Chaqiruvchi* kimdan, std::size_t n) {
    jami_ -= n;
    if (jami_ == 0) bosh_.notify_all();
    auto it = ulushlar_.find(kimdan);
    if ((it->second.ishlar -= n) > 0) return;
    if (kimdan) kimdan->unut(it->second.kuzatuv);
    ulushlar_.erase(it);
}

// One pool job runs the job whose turn it is when the pool gets to it. Each added job, and each ended
// one that leaves a job ready, asks for such a run, so a ready job always has one coming; a run that
// finds none ready ends.
void KetmaKet::yurit(Ijrochi& ijrochi) {
    ijrochi.hujjat([self = shared_from_this(), pool = &ijrochi] {
        Ish ish;
        {
            std::lock_guard lock(self->mu_);
            if (!self->tanla(ish)) return;
        }
        self->ishla(*pool, std::move(ish));
    });
}

// A job that asks to run again keeps its key and its place in its caller's share, and runs again then:
// on the executor's timer, or after a sleep here where it has none. One whose caller has gone
// meanwhile and that is dropped then is not run again.
void KetmaKet::ishla(Ijrochi& ijrochi, Ish ish) {
    for (;;) {
        std::optional<std::chrono::steady_clock::time_point> keyin;
        if (ish.ketganda == Ketganda::bajariladi || !ish.kimdan || !ish.kimdan->tugadimi())
            run_guarded([&] { keyin = ish.ish(); });
        if (!keyin) break;
        auto kutadi = std::make_shared<Ish>(std::move(ish));
        if (ijrochi.hujjat_keyin(*keyin, [self = shared_from_this(), pool = &ijrochi, kutadi] {
                self->ishla(*pool, std::move(*kutadi));
            }))
            return;
        ish = std::move(*kutadi);
        std::this_thread::sleep_until(*keyin);
    }
    ish.ish = nullptr;
    bool yana = false;
    {
        std::lock_guard lock(mu_);
        band_.erase(ish.kalit);
        ketdi(ish.kimdan.get(), 1);
        // Only when a job is ready: a run asked for nothing would outlive the answers.
        yana = std::ranges::any_of(navbat_, [&](Chaqiruvchi* p) {
            return std::ranges::any_of(ulushlar_.at(p).kutadi, [&](const Ish& i) { return !band_.contains(i.kalit); });
        });
    }
    ish.kimdan.reset();  // let go outside the lock
    if (yana) yurit(ijrochi);
}

// The connection has ended: its waiting jobs that are dropped then go; the others keep their places
// and its turn. A running one ends as it will.
void KetmaKet::tashla(Chaqiruvchi* kimdan) {
    std::list<Ish> tashlangan;  // let go outside the lock
    std::lock_guard lock(mu_);
    auto it = ulushlar_.find(kimdan);
    if (it == ulushlar_.end()) return;
    std::list<Ish>& kutadi = it->second.kutadi;
    for (auto i = kutadi.begin(); i != kutadi.end();) {
        auto keyingi = std::next(i);
        if (i->ketganda == Ketganda::tashlanadi) tashlangan.splice(tashlangan.end(), kutadi, i);
        i = keyingi;
    }
    if (tashlangan.empty()) return;
    if (kutadi.empty()) std::erase(navbat_, kimdan);
    ketdi(kimdan, tashlangan.size());
}

}  // namespace lumivar
