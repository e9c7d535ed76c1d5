#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// Project packages: writing, checking and opening them, and their file dialogs.
void paket_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
