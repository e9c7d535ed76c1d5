#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The news feed: the news document and its media files.
void yangilik_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
