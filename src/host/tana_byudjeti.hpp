#pragma once
// Admission of large request bodies within a memory budget: a body is read only once its bytes fit
// beside the bodies already taken, so bodies that arrive together wait their turn holding nothing.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace lumivar::host {

class TanaByudjeti : public std::enable_shared_from_this<TanaByudjeti> {
public:
    // Bytes held by one admitted body; given back when it goes.
    class Ruxsat {
    public:
        Ruxsat(std::shared_ptr<TanaByudjeti> byudjet, std::size_t baytlar)
            : byudjet_(std::move(byudjet)), baytlar_(baytlar) {}
        ~Ruxsat() { byudjet_->qaytar(baytlar_); }
        Ruxsat(const Ruxsat&) = delete;
        Ruxsat& operator=(const Ruxsat&) = delete;

    private:
        std::shared_ptr<TanaByudjeti> byudjet_;
        std::size_t baytlar_;
    };
    using Davom = std::function<void(std::shared_ptr<Ruxsat>)>;

    explicit TanaByudjeti(std::size_t chegara) : chegara_(chegara) {}

    // Calls `davom` (at once, or from the thread that frees the room) once `baytlar` fit: beside the
    // bodies already admitted within the budget, or alone when it is larger than the whole budget.
    // In the order asked, so that a large body is not passed over for ever by smaller ones.
    void ol(std::size_t baytlar, Davom davom);
    // Drops every waiting body: the server is stopping.
    void toxtat();

private:
    void qaytar(std::size_t baytlar);
    bool sigadimi(std::size_t baytlar) const { return band_ == 0 || band_ + baytlar <= chegara_; }

    struct Kutuvchi {
        std::size_t baytlar;
        Davom davom;
    };

    const std::size_t chegara_;
    mutable std::mutex mu_;
    std::size_t band_ = 0;
    bool toxtagan_ = false;
    std::deque<Kutuvchi> navbat_;
};

}  // namespace lumivar::host
