#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The script work document, the outside-project work folder and script files.
void ssenariy_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
