#pragma once
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The shell's commands: window settings, the version, the clipboard, link and media-scope commands,
// and the package cancel and show commands.
void qobiq_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
