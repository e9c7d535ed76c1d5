#pragma once
// Jobs that must not overtake one another, on the document pool: the jobs of one key run one at a
// time in the order they were added, while jobs of other keys run beside them. Each key's queue, and
// all of them together, are bounded, and the waiting jobs of a connection that has ended are dropped.
#include "lib/chaqiruv.hpp"
#include "lib/ijrochi.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumivar {

// The refusal of a job when its key's queue, or all the queues together, are full.
inline constexpr const char* kNavbatTola =
    "Hujjat buyruqlari navbati to'lgan: oldingi buyruqlar tugashini kutib, qayta urinib ko'ring.";

class KetmaKet : public std::enable_shared_from_this<KetmaKet> {
public:
    // The most jobs of one key (the running one included), and of all keys together.
    static constexpr std::size_t kKalitChegarasi = 256;
    static constexpr std::size_t kJamiChegarasi = 2048;

    // From any thread. The job runs on `ijrochi`'s document pool after every earlier job of `kalit`
    // has ended (an exception ends only its own job). When `kimdan` ends first, the job is dropped
    // unrun (so is one added after it ended). False, the job dropped, when the queue is full. The
    // pool outlives its jobs, as it does for every other job: a job holding the last reference would
    // end the pool on one of its own threads.
    bool qosh(Ijrochi& ijrochi, std::string kalit, std::function<void()> ish,
              std::shared_ptr<Chaqiruvchi> kimdan = nullptr);

    std::size_t kutmoqda() const;  // the jobs queued or running, for tests

private:
    struct Ish {
        std::function<void()> ish;
        std::shared_ptr<Chaqiruvchi> kimdan;
    };
    // A connection with jobs here: how many, and the id of the watcher that drops them when it ends.
    struct Kuzatuv {
        std::size_t ishlar = 0;
        std::uint64_t id = 0;
    };

    void keyingisi(Ijrochi& ijrochi, std::string kalit);
    void tashla(Chaqiruvchi* kimdan);
    void ketdi(const Ish& ish);  // under mu_: a job has left its queue

    mutable std::mutex mu_;
    // A key is here while one of its jobs runs or waits; the front is the running one.
    std::map<std::string, std::deque<Ish>> navbatlar_;
    std::size_t jami_ = 0;
    // Keyed by address while jobs here hold the connection alive; the entry goes with its last job.
    std::map<Chaqiruvchi*, Kuzatuv> kuzatuvlar_;
};

}  // namespace lumivar
