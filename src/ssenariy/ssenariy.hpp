#pragma once
// The project's script work document `ssenariy/ish.json` with its sources file, the work folder of AI
// calls made outside a project, and script files read from disk.
#include "lib/chaqiruv.hpp"
#include "lib/hujjat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace lumivar::ssenariy {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The stored document, or null when it is missing.
Natija<json> ssenariy_oqi(const fs::path& papka);

// Writes the whole document unless the stored one carries a higher `versiya`; a `manbalar` text that
// is not blank goes to `ssenariy/manbalar.md`.
// The folder is opened once, and `qulf` given it before anything there is read or written.
Natija<> ssenariy_yoz(const fs::path& papka, const json& malumot, const std::string& manbalar, const PapkaQulfi& qulf = {});

// `<app-data>/usta-ai`, with its answer-cache folder created.
Natija<std::string> usta_ai_papka(const Papkalar& papkalar);

// The bytes of a .txt or .md script file of at most 16 MiB.
Natija<Baytlar> skript_oqi(const fs::path& yol);

// The chosen script files (none when cancelled).
Natija<std::vector<std::string>> skript_tanla(Dialoglar& dialoglar, const std::string& sarlavha);

}  // namespace lumivar::ssenariy
