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

// Holds one of the state's one-at-a-time flags (`tanimoqda`, `yuklanmoqda`) for its whole life; when
// the flag is already set, nothing is taken and `olindimi()` is false.
class WhisperBandi {
public:
    WhisperBandi(Whisper& holat, bool Whisper::*bayroq) : holat_(holat), bayroq_(bayroq) {
        std::lock_guard lock(holat_.mu);
        if (!(holat_.*bayroq_)) holat_.*bayroq_ = olindi_ = true;
    }
    ~WhisperBandi() {
        if (!olindi_) return;
        std::lock_guard lock(holat_.mu);
        holat_.*bayroq_ = false;
    }
    WhisperBandi(const WhisperBandi&) = delete;
    WhisperBandi& operator=(const WhisperBandi&) = delete;
    bool olindimi() const { return olindi_; }

private:
    Whisper& holat_;
    bool Whisper::*bayroq_;
    bool olindi_ = false;
};

}  // namespace lumivar
