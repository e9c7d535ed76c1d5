#pragma once
// The project's prompt-queue file promptlar.txt, stored without ever losing an existing one silently.
#include "lib/natija.hpp"

#include <filesystem>
#include <string>

namespace lumivar::loyiha {

namespace fs = std::filesystem;

// Writes `matn` as promptlar.txt in `papka`. An existing one (a folder of that name counts) is left
// alone and false answered unless `ustiga` is set; then its bytes are first kept as promptlar.bak.txt.
Natija<bool> promptlar_yoz(const fs::path& papka, const std::string& matn, bool ustiga);

}  // namespace lumivar::loyiha
