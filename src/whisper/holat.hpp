#pragma once
// The speech recogniser's state: its cancel signal and the running recogniser process.
#include "lib/bekor.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace lumivar {

struct Whisper {
    BekorHisob bekor;
    std::mutex mu;
    std::optional<int> jarayon;  // pid of the running recogniser (also its process group)
    bool tanimoqda = false;      // a recognition run holds the recogniser (one at a time)
    bool yuklanmoqda = false;    // a model download is writing the partial file (one at a time)
    std::atomic<std::uint64_t> ishlar{0};
};

}  // namespace lumivar
