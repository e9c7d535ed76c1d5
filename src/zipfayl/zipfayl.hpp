#pragma once
// Rules shared by every ZIP reader and writer: which entries are plain files, which names stay
// inside the folder they are unpacked into, and libzip's words for an open failure.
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

// The text libzip gives for the error code zip_open returned.
std::string ochish_xatosi(int kod);

}  // namespace lumivar::zipfayl
