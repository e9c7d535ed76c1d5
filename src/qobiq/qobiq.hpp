#pragma once
// Reaching the desktop outside the web view: showing a file in the file manager, opening links,
// the clipboard, the named outside sites and the media scope of the asset route.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"
#include "qobiq/holat.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar {

namespace fs = std::filesystem;

// The outside image and video generation site's start page (flow_och, sayt_och "flow").
inline constexpr std::string_view kFlowManzili = "https://labs.google/fx/tools/flow";

// "Matn juda uzun." above 100,000 bytes, before the clipboard is touched.
Natija<> nusxa_yoz(Bufer& bufer, const std::string& matn);

// Opens the site an id names: a usable link from the cached news (admin, youtube, telegram,
// instagram) first, then the built-in table; "Noma'lum sayt" for anything else.
Natija<> sayt_och(const Papkalar& papkalar, Ochuvchi& ochuvchi, const std::string& id);

// "Noto'g'ri video" unless the id is 11 letters, digits, "-" or "_".
Natija<> youtube_och(Ochuvchi& ochuvchi, const std::string& id);

// Grants each existing folder (with everything below it) or file; answers the paths that were
// neither, in the given order. A path the scope refuses ends the command with the scope's text.
Natija<std::vector<std::string>> media_ruxsat(MediaDoirasi& doira, const std::vector<std::string>& yollar);

Natija<> flow_och(Ochuvchi& ochuvchi);

// Stops the running package writer or extractor at its next check.
void paket_bekor(Paket& holat);

// Shows an existing package file (extension lumpak in any case) selected; else "Paket topilmadi.".
Natija<> paket_korsat(Ochuvchi& ochuvchi, const std::string& yol);

}  // namespace lumivar
