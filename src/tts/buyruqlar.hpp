#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// Speech synthesis, its cache, timings and voice list, and its cancel command.
void tts_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
