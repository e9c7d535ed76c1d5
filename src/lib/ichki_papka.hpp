#pragma once
// A project's subfolders (rasm, ovoz/musiqa, ssenariy, ...) as places to write into.
#include "lib/natija.hpp"

#include <filesystem>
#include <string>

namespace lumivar {

namespace fs = std::filesystem;

// papka/<ichki>, each folder on the way created when missing; `ichki` may name several levels
// ("ovoz/quiz/eski"). A folder on the way that is a link (or not a folder) is refused, so nothing is
// written outside the project through it: "Papka ochib bo'lmadi: {}" with the reason.
Natija<fs::path> ichki_papka(const fs::path& papka, const std::string& ichki);

// As ichki_papka, with the reason alone ("loyihadagi «ovoz» papkasi havola (link), unga yozilmaydi",
// or the system's description) for a writer whose own sentence carries it.
Natija<fs::path> ichki_papka_yarat(const fs::path& papka, const std::string& ichki);

}  // namespace lumivar
