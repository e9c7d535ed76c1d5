#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The assistant window.
void yordamchi_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
