#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The self-update check and install.
void yangilanish_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
