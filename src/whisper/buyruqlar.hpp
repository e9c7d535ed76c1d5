#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The speech recogniser's model download and status, and its cancel command.
void whisper_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
