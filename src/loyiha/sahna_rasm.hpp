#pragma once
// Saving picture bytes made inside the program as the next free variant of a scene picture.
#include "lib/natija.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivar::loyiha {

namespace fs = std::filesystem;

inline constexpr int kVariantlarChegarasi = 99;

// Writes PNG or JPEG bytes (the bytes decide) to papka/rasm as "<sahna>.<ext>", else the first free
// "<sahna>-<n>.<ext>" (n = 2..99), and answers its path. A variant is free when no png, jpg, jpeg or
// webp picture of it exists in any letter case; an existing file is never written over.
Natija<std::string> sahna_rasm_saqla(const fs::path& papka, const std::string& sahna, std::string_view baytlar);

// The checks of sahna_rasm_saqla that do not need the picture: a scene name and a project folder. A picture
// that costs a paid call is asked for only after these pass.
Natija<> sahna_rasm_joyi(const fs::path& papka, const std::string& sahna);

}  // namespace lumivar::loyiha
