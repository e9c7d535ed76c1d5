#pragma once
// The montage editor's files: generated music under the project's `ovoz/musiqa`, subtitle files
// chosen and read for import, and the built-in sound library's folder.
#include "lib/chaqiruv.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumivar::montaj {

namespace fs = std::filesystem;

inline constexpr std::uint64_t kMusiqaChegarasi = 400ull * 1024 * 1024;

// A stem of 1 to 60 characters of a-z, 0-9 and "-", then exactly ".wav".
bool musiqa_nomimi(std::string_view nom);

// The full path of `nom` in <papka>/ovoz/musiqa when it is a plain file there, else null.
Natija<nlohmann::json> musiqa_bormi(const fs::path& papka, const std::string& nom);

// Stores a generated WAV in <papka>/ovoz/musiqa/<nom>; never leaves a partial file under that name.
Natija<std::string> musiqa_yoz(const fs::path& papka, const std::string& nom, std::string_view baytlar);

// The open-file dialog for one SRT file: its path, or null when cancelled.
Natija<nlohmann::json> srt_tanla(Dialoglar& dialoglar, const std::string& sarlavha);

// The bytes of an .srt file of at most 16 MiB.
Natija<Baytlar> srt_oqi(const fs::path& yol);

// <resources>/kutubxona.
Natija<std::string> kutubxona_papka(const Papkalar& papkalar);

}  // namespace lumivar::montaj
