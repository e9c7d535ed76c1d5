#pragma once
// The per-user documents that remember work across projects: the recent-projects list, the topics
// document, the interface choices and the video archive with its readable Markdown companion. The page normalises them; they are kept whole.
// A writer opens the app-data folder once and gives `qulf` that folder before it writes there.
#include "lib/hujjat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace lumivar::loyiha {

using json = nlohmann::json;

// The largest video-arxiv.json: 20,000 entries. An entry with every text at its limit in a three-byte
// script (Devanagari) and a project folder named at the file system's 255 bytes is 3.5 KB as
// written, so the whole archive is 66 MiB.
inline constexpr std::size_t kArxivChegarasi = std::size_t{80} << 20;
inline constexpr const char* kArxivFayli = "video-arxiv.json";
inline constexpr const char* kSonggilarFayli = "songgi-loyihalar.json";
inline constexpr const char* kMavzularFayli = "mavzular.json";
// The largest mavzular.json: 500 own topics (1.6 KB each at every limit, as above), 2,000 history
// entries (2.4 KB) and 2,000 quiz questions (2.9 KB), 11 MiB in all.
inline constexpr std::size_t kMavzularChegarasi = std::size_t{16} << 20;

// songgi-loyihalar.json: the stored value, or null when there is none.
Natija<json> songgilar_oqi(const Papkalar& papkalar);
Natija<> songgilar_yoz(const Papkalar& papkalar, const json& malumot, const PapkaQulfi& qulf = {});

// video-arxiv.json: the stored value, or null. The writer stores the value, then replaces
// video-arxiv.md with `md`, and answers the Markdown file's path.
Natija<json> arxiv_oqi(const Papkalar& papkalar);
Natija<std::string> arxiv_yoz(const Papkalar& papkalar, const json& malumot, const std::string& md,
                              const PapkaQulfi& qulf = {});

// mavzular.json, the topics document: the stored value, or null.
Natija<json> mavzular_oqi(const Papkalar& papkalar);
Natija<> mavzular_yoz(const Papkalar& papkalar, const json& malumot, const PapkaQulfi& qulf = {});

// afzalliklar.json, the interface choices every copy of the program shares whatever its port (the
// theme, the mode, the tour mark): the stored value, or null.
inline constexpr const char* kAfzalliklarFayli = "afzalliklar.json";
inline constexpr std::size_t kAfzalliklarChegarasi = std::size_t{1} << 20;
Natija<json> afzalliklar_oqi(const Papkalar& papkalar);
Natija<> afzalliklar_yoz(const Papkalar& papkalar, const json& malumot, const PapkaQulfi& qulf = {});

// Shows video-arxiv.md selected in the file manager; "video-arxiv.md topilmadi." without it.
Natija<> arxiv_korsat(const Papkalar& papkalar, Ochuvchi& ochuvchi);

}  // namespace lumivar::loyiha
