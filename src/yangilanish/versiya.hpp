#pragma once
// Semantic versions (major.minor.patch, an optional pre-release after "-", optional build metadata after
// "+") and their precedence, by which an update is newer than the running program.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::yangilanish {

struct Versiya {
    std::uint64_t katta = 0, kichik = 0, tuzatish = 0;
    std::vector<std::string> oldingi;  // pre-release identifiers; empty for a release

    // Precedence: build metadata does not count, a pre-release comes before its release.
    std::strong_ordering operator<=>(const Versiya& b) const;
    bool operator==(const Versiya& b) const { return (*this <=> b) == 0; }
};

// std::nullopt unless `matn` is a well-formed version: no leading zeros in numbers, no empty identifiers,
// identifiers of ASCII letters, digits and "-".
std::optional<Versiya> versiya_oqi(std::string_view matn);

}  // namespace lumivar::yangilanish
