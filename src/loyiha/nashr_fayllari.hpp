#pragma once
// The publishing files of a project: the SEO texts in `seo` and the thumbnails with their document
// in `prevyu`, by bare name under the work-file rule.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The text of papka/<ichki>/nom, or null when there is no such file.
Natija<json> nashr_oqi(const fs::path& papka, std::string_view ichki, const std::string& nom);

// A thumbnail shown selected in the file manager: "{} topilmadi." (with `nom`) for a missing file or a
// folder of that name.
Natija<> prevyu_korsat(Ochuvchi& ochuvchi, const fs::path& papka, const std::string& nom);

}  // namespace lumivar::loyiha
