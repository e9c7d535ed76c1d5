#pragma once
// Admission of large request bodies within a memory budget: a body is read only once its bytes fit
// beside the bodies already taken, so bodies that arrive together wait their turn holding nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace lumivar::host {

class TanaByudjeti : public std::enable_shared_from_this<TanaByudjeti> {
public:
    // Bytes held by one admitted body; given back when it goes.
    class Ruxsat {
    public:
        Ruxsat(std::shared_ptr<TanaByudjeti> byudjet, std::size_t baytlar, std::uint64_t tartib)
            : byudjet_(std::move(byudjet)), baytlar_(baytlar), tartib_(tartib) {}
        ~Ruxsat() { byudjet_->qaytar(baytlar_, tartib_); }
        Ruxsat(const Ruxsat&) = delete;
        Ruxsat& operator=(const Ruxsat&) = delete;

    private:
        friend class TanaByudjeti;
        std::shared_ptr<TanaByudjeti> byudjet_;
        std::size_t baytlar_;  // grows under the budget's lock
        std::uint64_t tartib_;
    };
    using Davom = std::function<void(std::shared_ptr<Ruxsat>)>;

    explicit TanaByudjeti(std::size_t chegara) : chegara_(chegara) {}

    // Calls `davom` (at once, or from the thread that frees the room) once `baytlar` fit: beside the
    // bodies already admitted within the budget, or alone when it is larger than the whole budget.
    // In the order asked, so that a large body is not passed over for ever by smaller ones.
    void ol(std::size_t baytlar, Davom davom);
    // Adds `baytlar` to an admitted body that is read as it arrives, then calls `davom` (at once, or
    // from the thread that frees the room). In the same order as `ol`, except that the body admitted
    // first always grows: bodies that grow side by side never wait on one another for ever.
    void kengaytir(const std::shared_ptr<Ruxsat>& ruxsat, std::size_t baytlar, std::function<void()> davom);
    // Drops every waiting body: the server is stopping.
    void toxtat();

private:
    struct Kutuvchi {
        std::size_t baytlar;
        Davom davom;                     // a new body
        std::shared_ptr<Ruxsat> ruxsat;  // or a body that grows
        std::function<void()> kengaydi;
    };
    using Kirdi = std::vector<Kutuvchi>;

    void qaytar(std::size_t baytlar, std::uint64_t tartib);
    bool sigadimi(const Kutuvchi& k) const;
    void kiritish(Kirdi& kirdi);  // under the lock: takes what now fits from the queue
    void chaqir(Kirdi& kirdi);

    const std::size_t chegara_;
    mutable std::mutex mu_;
    std::size_t band_ = 0;
    bool toxtagan_ = false;
    std::uint64_t oxirgi_tartib_ = 0;
    std::set<std::uint64_t> tiriklar_;  // the admitted bodies, by their order of admission
    std::deque<Kutuvchi> navbat_;
};

}  // namespace lumivar::host
