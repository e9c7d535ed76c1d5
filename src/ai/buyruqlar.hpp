#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The AI commands: the settings document and usage report, the key tests and cancel command, text
// requests and their answer cache, and scene-picture generation.
void ai_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
