#pragma once
// What a desktop window does when its page's process ends: it loads the page again, telling the
// page why, unless the page keeps ending right after it is loaded.
#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace lumivar::host {

class SahifaTiklash {
public:
    using Vaqt = std::chrono::steady_clock::time_point;
    // Within this span at most this many ends are answered with a reload; the next one is not.
    static constexpr std::chrono::seconds kOraliq{60};
    static constexpr std::size_t kQaytaYuklashlar = 2;

    // The page's process ended at `qachon`; whether to load the page again.
    bool tugadi(Vaqt qachon);

private:
    std::deque<Vaqt> tugashlar_;
};

// The page's address with the flag that tells it why it was loaded again ("qulash" or "xotira").
std::string tiklash_manzili(std::string_view manzil, bool xotira_chegarasi);

}  // namespace lumivar::host
