#pragma once
// The update archive's download into a partial file, with its progress.
#include "lib/natija.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumivar::yangilanish {

// The largest update archive: the program's folder zipped (the program, the recogniser and the sound
// library) is far below it. A larger one is refused before or while it downloads.
inline constexpr std::uint64_t kArxivChegarasi = std::uint64_t{1} << 30;

// A progress message's step: one whenever the total has grown by this much since the last one.
inline constexpr std::uint64_t kHisobotQadami = 262'144;

// Bytes received so far and the announced length (none without Content-Length).
using Hisobot = std::function<void(std::uint64_t yuklandi, std::optional<std::uint64_t> jami)>;

// GET `url` (https, or a loopback address set for tests) into `fayl`, created or truncated, within `soniya`
// seconds. Reports after every kHisobotQadami bytes and when the total reaches the announced length.
// More than `chegara` bytes (announced, or received) fail it. A failure removes the partial file.
Natija<> arxivni_yukla(const std::string& url, const std::filesystem::path& fayl, std::uint64_t soniya,
                       const Hisobot& hisobot, std::uint64_t chegara = kArxivChegarasi);

}  // namespace lumivar::yangilanish
