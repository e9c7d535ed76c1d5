#pragma once
// Jobs that must not overtake one another, on the worker pool: the jobs of one key run one at a
// time in the order they were added, while jobs of other keys run beside them.
#include "lib/ijrochi.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lumivar {

class KetmaKet : public std::enable_shared_from_this<KetmaKet> {
public:
    // From any thread. The job runs on `ijrochi`'s worker pool after every earlier job of `kalit`
    // has ended (an exception ends only its own job). The pool outlives its jobs, as it does for every
    // other job: a job holding the last reference would end the pool on one of its own threads.
    void qosh(Ijrochi& ijrochi, std::string kalit, std::function<void()> ish);

private:
    void keyingisi(Ijrochi& ijrochi, std::string kalit);

    std::mutex mu_;
    // A key is here while one of its jobs runs or waits; the front is the running one.
    std::map<std::string, std::deque<std::function<void()>>> navbatlar_;
};

}  // namespace lumivar
