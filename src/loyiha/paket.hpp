#pragma once
// A prompt package folder made by an outside tool: its scene table, chapter list, script and the
// prompt files of its pictures and clips, read whole for the page to turn into a project.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

// {montaj, boblar, rasmPromptlari, videoPromptlari, skript}.
Natija<json> paket_oqi(const fs::path& papka);

}  // namespace lumivar::loyiha
