#pragma once
// Time bounds that hold on a loaded machine. Load stretches every wait of a run alike, so a wait is
// bounded by work measured in the same run, never by a fixed number of seconds alone.
#include <algorithm>
#include <chrono>

namespace lumivar::test {

using Davom = std::chrono::steady_clock::duration;

// How long `ish` takes.
template <class F>
Davom davomi(F&& ish) {
    const auto boshi = std::chrono::steady_clock::now();
    ish();
    return std::chrono::steady_clock::now() - boshi;
}

// Whether a call that must not wait for a piece of work beside it did not: its wait is below a
// second, or below half the work's own time. A call that waited for a work of a second or more
// took about as long as the work, however loaded the machine.
inline bool ishni_kutmadi(Davom kutish, Davom ish) {
    return kutish < std::max<Davom>(std::chrono::seconds(1), ish / 2);
}

// Whether a piece of work took at most `karra` times as long as a control of the same kind measured
// in the same run (the longest of its measures), plus a second of room for the moments between them.
inline bool nazoratdan_oshmadi(Davom ish, Davom nazorat, double karra) {
    return ish < std::chrono::duration_cast<Davom>(nazorat * karra) + std::chrono::seconds(1);
}

}  // namespace lumivar::test
