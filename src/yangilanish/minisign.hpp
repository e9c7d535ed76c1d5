#pragma once
// minisign signatures (Ed25519, the file either signed as it is or prehashed with BLAKE2b-512), checked
// with libsodium. Keys and signatures arrive as Base64 of their whole file text, as the updater settings
// and the update manifest carry them.
#include "lib/natija.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumivar::yangilanish::minisign {

using KalitId = std::array<std::uint8_t, 8>;

struct OchiqKalit {
    KalitId id{};
    std::array<std::uint8_t, 32> kalit{};
};

struct Imzo {
    bool oldindan_xesh = false;  // "ED": the signature is over the file's BLAKE2b-512 digest
    KalitId id{};
    std::array<std::uint8_t, 64> imzo{};
    std::string ishonchli_izoh;                  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> umumiy_imzo{};  // over `imzo` followed by `ishonchli_izoh`
};

// Base64 of the public key file: an "untrusted comment:" line, then Base64 of "Ed", the key id and the key.
Natija<OchiqKalit> ochiq_kalit_oqi(std::string_view base64_matn);

// Base64 of the signature file: an "untrusted comment:" line, Base64 of the algorithm ("Ed" or "ED"), the
// key id and the signature, a "trusted comment:" line, and Base64 of the global signature.
Natija<Imzo> imzo_oqi(std::string_view base64_matn);

// The key ids must agree, the signature must hold for the file's bytes and the global signature for the
// trusted comment.
Natija<> tekshir(const OchiqKalit& kalit, const Imzo& imzo, const std::filesystem::path& fayl);

}  // namespace lumivar::yangilanish::minisign
