#pragma once
// The update manifest at the updater's endpoint and the update it announces:
//   {"version": "0.11.0", "notes": "...", "pub_date": "2026-12-01T10:00:00+05:00",
//    "platforms": {"linux-x86_64": {"url": "https://...zip", "signature": "<Base64 of the .sig file>"}}}
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar {

// An update newer than the running program, as the last successful check found it.
struct YangilanishMalumoti {
    std::string versiya;
    std::string joriy;
    std::optional<std::string> izoh;  // none when missing or only white space
    std::optional<std::string> sana;  // "YYYY-MM-DD" of the publication time, in its own offset
    std::string url;                  // the archive for this platform, https
    std::string imzo;                 // Base64 of its minisign signature file
};

namespace yangilanish {

// A manifest is read no further than this, like the news document; a longer one fails the check.
inline constexpr std::size_t kManifestChegarasi = 262'144;

// The platform's name in the manifest: "linux-x86_64", "linux-aarch64", ...
std::string_view joriy_platforma();

// The manifest's update for `platforma` when its version is newer than `joriy`, none when it is not.
// Only the version is read when there is no update; otherwise every field must be well formed.
Natija<std::optional<YangilanishMalumoti>> manifest_oqi(std::string_view matn, std::string_view joriy,
                                                        std::string_view platforma);

// The calendar date of an RFC 3339 date-time in its own offset, "YYYY-MM-DD"; none if malformed.
std::optional<std::string> sana_oqi(std::string_view vaqt);

// UpdateInfo: {versiya, joriy, izoh, sana}.
nlohmann::json update_info(const YangilanishMalumoti& y);

}  // namespace yangilanish
}  // namespace lumivar
