#pragma once
// Media import from a ZIP archive into a project's rasm, video and ovoz folders.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Copies every picture, clip and sound of the archive into the kind's folder of `papka` under a free
// name; answers {rasm, video, ovoz (the sound files' paths), otkazildi}. No entry is trusted: each is
// counted against its declared size and its checksum, and names that leave the archive's tree, links
// and entries of no kind are not taken. An archive of more entries than a package may hold is
// refused. Entries copied before a failure stay. The folders are held open while the archive
// unpacks, so a folder swapped for a link meanwhile sends nothing outside the project.
// `har_yozuvdan_keyin` runs after each entry is unpacked (tests swap folders there).
Natija<json> zip_och(const fs::path& zip, const fs::path& papka, const std::function<void()>& har_yozuvdan_keyin = {});

}  // namespace lumivar::loyiha
