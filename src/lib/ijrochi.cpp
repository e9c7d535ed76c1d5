#include "lib/ijrochi.hpp"

#include <cstdio>
#include <exception>

namespace lumivar {

void run_guarded(const std::function<void()>& ish) noexcept {
    try {
        ish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ish to'xtadi: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ish to'xtadi: noma'lum istisno\n");
    }
}

}  // namespace lumivar
