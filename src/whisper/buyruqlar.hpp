#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The speech recogniser's job uploads and runs, its model download and status, its cancel command,
// and a project's word timings.
void whisper_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
