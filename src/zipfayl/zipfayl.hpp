#pragma once
// Rules shared by every ZIP reader and writer: which entries are plain files, which names stay
// inside the folder they are unpacked into, and libzip's errors in Uzbek words.
#include <zip.h>

#include <cstddef>

#include <string>
#include <string_view>

namespace lumivar::zipfayl {

// The most entries an archive the program reads may hold, and the most files a package may take.
inline constexpr std::size_t kYozuvlarChegarasi = 100'000;

// False for an entry the archive records as a Unix link, device or pipe.
bool oddiy_faylmi(zip_t* z, zip_uint64_t indeks);

// A relative name: no leading "/", and every "/"-separated piece non-empty and neither "." nor "..".
bool nisbiy_nommi(std::string_view nom);

// libzip's error in Uzbek words: what failed ("ZIP arxivni o'qishda xato"), followed by the system's
// reason when libzip recorded one (": diskda bo'sh joy qolmadi").
std::string xato_matni(const zip_error_t* xato);

// The same for the error code zip_open returned.
std::string ochish_xatosi(int kod);

}  // namespace lumivar::zipfayl
