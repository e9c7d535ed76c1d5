#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The export file sink and the small commands around an export.
void eksport_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
