#pragma once
// The package file dialogs.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace lumivar::paket {

// The chosen path as text, or null when the user cancelled.
Natija<nlohmann::json> paket_joy_tanla(Dialoglar& dialoglar, const std::string& sarlavha, const std::string& nom);
Natija<nlohmann::json> paket_tanla(Dialoglar& dialoglar, const std::string& sarlavha);

}  // namespace lumivar::paket
