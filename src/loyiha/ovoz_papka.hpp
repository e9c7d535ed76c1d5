#pragma once
// Recorded-voice folders: one folder per kind under the project's `ovoz` ("quiz", "olcham",
// "diktor"), the pieces' texts in `matnlar.txt` there, and the recordings stored under the piece's
// name with any earlier take moved into `eski/`.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline constexpr std::size_t kMatnlarChegarasi = 2'000'000;  // bytes of matnlar.txt

// {papka: the voice folder, fayllar: its audio files in byte order}; writes matnlar.txt first when
// `matn` is given. "Bu papkada loyiha yo'q.", "Noma'lum ovoz papkasi: {}", "{} papkasini yaratib
// bo'lmadi: {}", "Matn juda katta.", "matnlar.txt faylini yozib bo'lmadi: {}".
Natija<json> quiz_ovoz_papka(const fs::path& papka, const std::optional<std::string>& matn, const std::string& joy);

// Shows the voice folder's matnlar.txt selected in the file manager.
Natija<> quiz_ovoz_korsat(Ochuvchi& ochuvchi, const fs::path& papka, const std::string& joy);

// Copies `manba` into the voice folder as `nom` and answers `nom`; takes of the same stem (any audio
// extension, any case) move to eski/ as "{stem}-{ms}.{ext}" first. `nom` must be a plain audio file
// name that stays inside the folder: "Noto'g'ri fayl nomi: {}".
Natija<std::string> quiz_ovoz_qoy(const fs::path& papka, const std::string& manba, const std::string& nom,
                                  const std::string& joy, std::uint64_t hozir_ms);

}  // namespace lumivar::loyiha
