#pragma once
// A project's work files: small documents and pictures kept by bare name in one of its work
// subfolders (aqlli, seo, prevyu, olcham), so that no caller can reach outside that subfolder.
// The aqlli commands are here; the other subfolders' commands use the same rule and procedures.
#include "lib/hujjat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline constexpr std::uint64_t kIshFayliChegarasi = kLoyihaHujjatiChegarasi;  // bytes, for reading and writing

using Kengaytmalar = std::span<const std::string_view>;
inline constexpr std::array<std::string_view, 3> kMatnKengaytmalari{"json", "html", "txt"};
inline constexpr std::array<std::string_view, 2> kRasmKengaytmalari{"png", "jpg"};

// A stem of 1 to 60 of a-z, 0-9 and "-", then "." and one of `kengaytmalar` exactly.
bool ish_nomi_togrimi(std::string_view nom, Kengaytmalar kengaytmalar);

// The text of papka/ichki/nom, or std::nullopt when there is no such file. "Fayl nomi noto'g'ri.",
// "{} juda katta." and "{} faylini o'qib bo'lmadi: {}" (also for text that is not UTF-8).
Natija<std::optional<std::string>> ish_fayli_oqi(const fs::path& papka, std::string_view ichki,
                                                 const std::string& nom);

// Writes the text through "<nom>.yangi" and a rename; answers the written file's path.
// "Fayl nomi noto'g'ri.", "Fayl juda katta.", "{} papkasini yaratib bo'lmadi: {}",
// "{} faylini yozib bo'lmadi: {}". The subfolder is opened once, and `qulf` given it before the write.
Natija<std::string> ish_fayli_yoz(const fs::path& papka, std::string_view ichki, const std::string& nom,
                                  std::string_view matn, const PapkaQulfi& qulf = {});

// A picture named *.png or *.jpg whose bytes must start as that type says, else "Rasm turi nomiga
// mos emas."; then written as ish_fayli_yoz writes.
Natija<std::string> ish_rasmi_yoz(const fs::path& papka, std::string_view ichki, const std::string& nom,
                                  std::string_view baytlar);

// The aqlli commands: a document's text or null; the written path; open an .html report page.
Natija<json> aqlli_oqi(const fs::path& papka, const std::string& nom);
Natija<std::string> aqlli_yoz(const fs::path& papka, const std::string& nom, const std::string& matn,
                              const PapkaQulfi& qulf = {});
Natija<> aqlli_och(Ochuvchi& ochuvchi, const fs::path& papka, const std::string& nom);

}  // namespace lumivar::loyiha
