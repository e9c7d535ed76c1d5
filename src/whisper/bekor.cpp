#include "whisper/bekor.hpp"

#include <signal.h>

#include <mutex>

namespace lumivar::whisper {

void cancel_whisper(Whisper& holat) {
    holat.bekor.bekor();
    std::lock_guard lock(holat.mu);
    if (!holat.jarayon || *holat.jarayon <= 0) return;
    // The recogniser leads a process group of its own: anything it started goes with it. The run
    // reaps it, so the pid stays its own until the slot is emptied.
    ::kill(-*holat.jarayon, SIGKILL);
    ::kill(*holat.jarayon, SIGKILL);
}

}  // namespace lumivar::whisper
