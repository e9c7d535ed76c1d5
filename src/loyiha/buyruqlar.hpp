#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// Project folders, work documents, recent projects and the video archive; the Downloads scans and
// scene-picture saving.
void loyiha_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
