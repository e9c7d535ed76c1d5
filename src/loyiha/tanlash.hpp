#pragma once
// The native pickers of media import and project opening.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumivar::loyiha {

// Several pictures, clips, sounds or ZIP files; an empty list when cancelled.
Natija<std::vector<std::string>> fayllar_tanla(Dialoglar& dialoglar, const std::string& sarlavha);

// One folder's path, or null when cancelled.
Natija<nlohmann::json> papka_tanla(Dialoglar& dialoglar, const std::string& sarlavha);

}  // namespace lumivar::loyiha
