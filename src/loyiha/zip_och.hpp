#pragma once
// Media import from a ZIP archive into a project's rasm, video and ovoz folders.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Copies every picture, clip and sound of the archive into the kind's folder of `papka` under a free
// name; answers {rasm, video, ovoz (the sound files' paths), otkazildi}. No entry is trusted: each is
// counted against its declared size and its checksum, and names that leave the archive's tree, links
// and entries of no kind are not taken. Entries copied before a failure stay.
Natija<json> zip_och(const fs::path& zip, const fs::path& papka);

}  // namespace lumivar::loyiha
