#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The API keys of the settings screen.
void kalit_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
