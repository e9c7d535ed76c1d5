/*
 * Decides which entry names a package may use, where an entry lands on unpacking and how stored
 * name bytes become readable text. The public functions share no state and do not call each other;
 * a refusal comes back as false or as an empty optional. A caller therefore has to run the name
 * check itself before it turns a name into a path.
 */
#include "paket/yol.hpp"

#include "lib/fayl.hpp"

#include <array>
#include <cstdint>

namespace lumivar::paket {

bool package_entry_path_ok(std::string_view nom) {
    if (nom.empty() || nom.size() > kNomChegarasi || nom.front() == '/') return false;
    if (nom.find_first_of("\\:") != std::string_view::npos) return false;
    // Each turn tests the piece before the next slash, then cuts it off together with that slash.
    // For "a/b/" the pieces are "a", "b" and "", so a trailing slash is refused as an empty piece.
    for (;;) {
        const auto i = nom.find('/');
        const std::string_view qism = nom.substr(0, i);
        if (qism.empty() || qism == "." || qism == "..") return false;
        if (i == std::string_view::npos) return true;
        nom.remove_prefix(i + 1);
    }
}

std::optional<std::string> map_package_entry(std::string_view nom) {
    struct Qoida {
        std::string_view bosh, joy;
    };
    static constexpr std::array<Qoida, 5> kQoidalar{{
        {"loyiha/", ""},
        {"tashqi/", "tashqi/"},
        {"manba/rasm/", "rasm/"},
        {"manba/video/", "video/"},
        {"global/logo.", "tashqi/logo."},
    }};
    // The first matching prefix is swapped for its place: "manba/rasm/a.png" becomes "rasm/a.png",
    // "global/logo.png" becomes "tashqi/logo.png". The rest is copied as it stands, so the name
    // must have passed package_entry_path_ok.
    for (const Qoida& q : kQoidalar)
        if (nom.starts_with(q.bosh)) return std::string(q.joy) + std::string(nom.substr(q.bosh.size()));
    return std::nullopt;
}

namespace {

// Code points of the bytes 0x80..0xFF in code page 437.
constexpr std::array<char16_t, 128> kCp437{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Takes only values from 0x80 up, since the one-byte form is not produced here. 0x00E9 gives the
// two bytes C3 A9.
void utf8_qosh(std::string& out, char16_t c) {
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string entry_name_text(std::string_view xom) {
    if (valid_utf8(xom)) return std::string(xom);
    std::string out;
    for (char c : xom) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
            utf8_qosh(out, kCp437[b - 0x80]);
    }
    return out;
}

}  // namespace lumivar::paket
