#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The user's library documents and the channel logos.
void kutubxona_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
