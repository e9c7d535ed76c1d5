#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// Generated music, subtitle files and the sound library's folder.
void montaj_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
