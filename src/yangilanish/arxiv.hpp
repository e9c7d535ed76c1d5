#pragma once
// Installing an update archive over the program's folder. The archive holds the program's files by
// their paths inside that folder ("lumivar", "resources/...").
#include "lib/natija.hpp"

#include <filesystem>
#include <string_view>

namespace lumivar::yangilanish {

// The program file the archive must carry and the hand-over starts.
inline constexpr std::string_view kDasturNomi = "lumivar";

// Refuses an archive with an absolute name, an empty, "." or ".." component, a link or another special
// file, or without a regular file `lumivar`; nothing is touched then. Otherwise extracts it into a staging
// folder beside `papka` and renames each file over the installed one (an executable keeps its executable
// bit; `lumivar` is always executable). A failure while moving puts back what had been moved. The
// staging folder is removed either way.
Natija<> arxivni_ornat(const std::filesystem::path& arxiv, const std::filesystem::path& papka);

}  // namespace lumivar::yangilanish
