#pragma once
// Jobs that must not overtake one another, on the document pool: the jobs of one key run one at a
// time, while jobs of other keys run beside them. Callers share the queues fairly: each has a bounded
// share of them, and they take turns, so one caller's long queue neither refuses nor delays another's
// jobs for long. All the queues together are bounded too. When a connection ends, the waiting jobs
// that only answer it (reads) are dropped; those that change something (writes received whole) still
// run, in their order, and keep holding its share until they have.
#include "lib/chaqiruv.hpp"
#include "lib/ijrochi.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace lumivar {

// The refusal of a job when its caller's share of the queues, or all of them together, are full.
inline constexpr const char* kNavbatTola =
    "Hujjat buyruqlari navbati to'lgan: oldingi buyruqlar tugashini kutib, qayta urinib ko'ring.";

// What becomes of a job that has not started when its caller ends: a read is dropped (nobody would
// read its answer); a write is carried out all the same (its caller sent it whole and counts on it).
enum class Ketganda { tashlanadi, bajariladi };

class KetmaKet : public std::enable_shared_from_this<KetmaKet> {
public:
    // A job that may step aside: it answers when it wants to run again, or nothing once it is done.
    // Meanwhile its key stays taken and no thread waits for it (where the executor has timers).
    using QaytaIsh = std::function<std::optional<std::chrono::steady_clock::time_point>()>;

    // The most jobs of one caller (its running ones included), and of all callers together.
    static constexpr std::size_t kUlush = 256;
    static constexpr std::size_t kJamiChegarasi = 2048;

    // From any thread. The job runs on `ijrochi`'s document pool after every earlier job of `kalit`
    // from the same caller has ended, and never beside another job of `kalit` (an exception ends only
    // its own job). Callers with jobs ready take turns; jobs without a caller count as one caller.
    // When `kimdan` ends before the job starts, `ketganda` decides: dropped unrun (so is one added
    // after it ended), or run in its turn as if the caller were there. False, the job dropped, when the
    // caller's share or all the queues are full, whether the caller is there or not. The pool outlives
    // its jobs, as it does for every other job: a job holding the last reference would end the pool on
    // one of its own threads.
    bool qosh(Ijrochi& ijrochi, std::string kalit, std::function<void()> ish,
              std::shared_ptr<Chaqiruvchi> kimdan = nullptr, Ketganda ketganda = Ketganda::tashlanadi);
    bool qosh(Ijrochi& ijrochi, std::string kalit, QaytaIsh ish, std::shared_ptr<Chaqiruvchi> kimdan = nullptr,
              Ketganda ketganda = Ketganda::tashlanadi);

    std::size_t kutmoqda() const;  // the jobs queued or running, for tests

    // The program is ending: the waiting jobs that are dropped when their caller ends go now, as does
    // every such job added later; the others still run in their turn.
    void yop();
    // Waits until no job is queued or running, or until `oxiri`; true when none is left.
    bool bosh_kut(std::chrono::steady_clock::time_point oxiri);

private:
    struct Ish {
        std::string kalit;
        QaytaIsh ish;
        std::shared_ptr<Chaqiruvchi> kimdan;
        Ketganda ketganda = Ketganda::tashlanadi;
    };
    // A caller with jobs here: those waiting (oldest first), how many it has running or waiting, and
    // the id of the watcher that drops them when its connection ends.
    struct Ulush {
        std::list<Ish> kutadi;
        std::size_t ishlar = 0;
        std::uint64_t kuzatuv = 0;
    };

    void yurit(Ijrochi& ijrochi);
    void ishla(Ijrochi& ijrochi, Ish ish);  // a job whose key it holds, to its end
    bool tanla(Ish& ish);               // under mu_: the next job whose turn it is, if one is ready
    void ketdi(Chaqiruvchi* kimdan, std::size_t n);  // under mu_: n of its jobs have left
    void tashla(Chaqiruvchi* kimdan);   // its waiting jobs that are dropped when it ends

    mutable std::mutex mu_;
    std::condition_variable bosh_;     // told when the last job has left
    bool yopiq_ = false;
    // Keyed by address while jobs here hold the connection alive; the entry goes with its last job.
    std::map<Chaqiruvchi*, Ulush> ulushlar_;
    std::deque<Chaqiruvchi*> navbat_;  // the callers with waiting jobs, in turn
    std::set<std::string> band_;       // the keys with a running job
    std::size_t jami_ = 0;
};

}  // namespace lumivar
