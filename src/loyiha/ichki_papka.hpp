#pragma once
// The media subfolders of a project (rasm, video, ovoz) as places to write into.
#include "lib/natija.hpp"

#include <filesystem>
#include <string>

namespace lumivar::loyiha {

namespace fs = std::filesystem;

// papka/<ichki>, created when missing. A subfolder that is a link (or not a folder) is refused, so
// nothing is written outside the project through it: "Papka ochib bo'lmadi: {}" with the reason.
Natija<fs::path> ichki_papka(const fs::path& papka, const std::string& ichki);

}  // namespace lumivar::loyiha
