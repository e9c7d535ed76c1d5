#pragma once
// The key pool's state: digests only, never key texts.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace lumivar {

// An instant of the monotonic clock.
using Lahza = std::chrono::steady_clock::time_point;

// One API key's pool state: disabled (the service rejected it), or cooling down until `gacha`. A key
// without an entry is usable; a cool-down that has run out counts as usable.
struct KalitHolati {
    bool yaroqsiz = false;
    Lahza gacha{};
};

struct Navbat {
    std::mutex mu;
    std::map<std::string, KalitHolati> kalitlar;  // by the key's digest
    std::optional<std::string> joriy;            // digest of the key that last completed a call
    std::function<Lahza()> soat;                 // the clock; steady_clock when unset
};

}  // namespace lumivar
