#pragma once
// Opening a project package: the check that reads only the archive's directory and its manifest,
// and the unpacking into a new project folder. Nothing in the file is trusted.
#include "lib/bekor.hpp"
#include "lib/natija.hpp"
#include "paket/yozuvchi.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lumivar::paket {

inline constexpr std::uint64_t kJsonChegarasi = 5ull << 20;

// {manifest, hajm, soni}; writes nothing.
Natija<json> paket_tekshir(const fs::path& yol);

// Checks the package and unpacks it into `manzil`, which must not exist; `bosh_joy` is the free
// space of its volume when it could be measured. Answers {manifest, global, logo, soni, otkazildi};
// on any failure `manzil` is gone again.
Natija<json> extract_package(const BekorHisob& bekor, const fs::path& yol, const fs::path& manzil,
                             std::optional<std::uint64_t> bosh_joy, const Jarayon& jarayon);

}  // namespace lumivar::paket
