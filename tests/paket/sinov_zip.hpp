/*
 * Builds a complete ZIP archive in memory and returns it as a byte string. zip_yoz goes through
 * the records once, appending a local header and body to one buffer and the matching directory
 * record to another, then joins the two and closes with the end record. Numbers go through
 * little-endian helpers, so the layout depends neither on struct padding nor on the host. An
 * override changes only what the headers declare; the body still holds the real content.
 */
#pragma once
// A small ZIP writer for crafting packages the program's own writer never makes: raw name bytes,
// lying sizes and checksums, ZIP64 size fields, link entries and more entries than a plain
// directory holds.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivar::test {

struct SinovYozuv {
    std::string nom;                          // stored bytes as they are
    std::string malumot;                      // the entry's content
    bool siqilgan = false;                    // deflate instead of stored
    // When empty, the checksum is taken over the uncompressed content, also for a deflated entry.
    // An override lands in both the local header and the directory record, so the two still agree.
    std::optional<std::uint32_t> crc;         // instead of the content's checksum
    std::optional<std::uint64_t> hajm;        // declared uncompressed size instead of the content's
    bool zip64 = false;                       // sizes in a ZIP64 extra field
    std::optional<std::uint32_t> unix_rejim;  // st_mode recorded in the external attributes
};

namespace sinov_zip_ichki {

// Keeps the low 16 bits and drops the rest without notice, low byte first. Through u32, 0x04034b50
// becomes the bytes 50 4B 03 04.
inline void u16(std::string& s, std::uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void u32(std::string& s, std::uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
}
inline void u64(std::string& s, std::uint64_t v) {
    u32(s, std::uint32_t(v));
    u32(s, std::uint32_t(v >> 32));
}

inline std::string deflate_raw(const std::string& in) {
    z_stream z{};
    // Negative window bits give a raw deflate stream without the zlib header and trailer, which is
    // the form ZIP method 8 stores.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this stream, so a single Z_FINISH call has room for the
    // whole output; total_out then trims the string.
    std::string out(deflateBound(&z, uLong(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace sinov_zip_ichki

inline std::string zip_yoz(const std::vector<SinovYozuv>& yozuvlar) {
    using namespace sinov_zip_ichki;
    std::string arxiv, markaz;
    for (const SinovYozuv& y : yozuvlar) {
        const std::string tana = y.siqilgan ? deflate_raw(y.malumot) : y.malumot;
        const std::uint32_t crc = y.crc.value_or(
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(y.malumot.data()), uInt(y.malumot.size()))));
        const std::uint64_t hajm = y.hajm.value_or(y.malumot.size());
        std::string qoshimcha;
        if (y.zip64) {
            // Extra field tag 1 with 16 bytes: uncompressed size first, then compressed, the
            // reverse of the 32-bit fields in the headers.
            u16(qoshimcha, 1);
            u16(qoshimcha, 16);
            u64(qoshimcha, hajm);
            u64(qoshimcha, tana.size());
        }
        // All ones tells a reader to take the size from the ZIP64 field. Without zip64, a declared
        // size above 32 bits is cut to its low half.
        const std::uint32_t hajm32 = y.zip64 ? 0xFFFFFFFFu : std::uint32_t(hajm);
        const std::uint32_t tana32 = y.zip64 ? 0xFFFFFFFFu : std::uint32_t(tana.size());
        // Must be read before the local header is appended: the directory record points to where
        // that header starts.
        const std::uint32_t joy = std::uint32_t(arxiv.size());
        const std::uint16_t versiya = y.zip64 ? 45 : 20;
        const std::uint16_t usul = y.siqilgan ? 8 : 0;

        u32(arxiv, 0x04034b50);
        u16(arxiv, versiya);
        u16(arxiv, 0);
        u16(arxiv, usul);
        u16(arxiv, 0);
        u16(arxiv, 0x21);
        u32(arxiv, crc);
        u32(arxiv, tana32);
        u32(arxiv, hajm32);
        u16(arxiv, std::uint32_t(y.nom.size()));
        u16(arxiv, std::uint32_t(qoshimcha.size()));
        arxiv += y.nom + qoshimcha + tana;

        u32(markaz, 0x02014b50);
        // Host 3 (Unix) in the high byte tells readers that the upper half of the external
        // attributes is an st_mode. A link's 0120777 is 0xA1FF and is recorded as 0xA1FF0000.
        u16(markaz, (y.unix_rejim ? 3u << 8 : 0u) | versiya);
        u16(markaz, versiya);
        u16(markaz, 0);
        u16(markaz, usul);
        u16(markaz, 0);
        u16(markaz, 0x21);
        u32(markaz, crc);
        u32(markaz, tana32);
        u32(markaz, hajm32);
        u16(markaz, std::uint32_t(y.nom.size()));
        u16(markaz, std::uint32_t(qoshimcha.size()));
        u16(markaz, 0);
        u16(markaz, 0);
        u16(markaz, 0);
        u32(markaz, y.unix_rejim ? *y.unix_rejim << 16 : 0);
        u32(markaz, joy);
        markaz += y.nom + qoshimcha;
    }
    const std::uint64_t markaz_joyi = arxiv.size();
    arxiv += markaz;
    const std::uint64_t soni = yozuvlar.size();
    // Exactly 65535 entries still use the plain end record alone; 65536 is the first count that
    // adds the ZIP64 record and its locator.
    if (soni > 0xFFFF) {
        const std::uint64_t z64_joyi = arxiv.size();
        u32(arxiv, 0x06064b50);
        // Length of the record after this field: 2+2+4+4 bytes and four 8-byte numbers make 44.
        u64(arxiv, 44);
        u16(arxiv, 45);
        u16(arxiv, 45);
        u32(arxiv, 0);
        u32(arxiv, 0);
        u64(arxiv, soni);
        u64(arxiv, soni);
        u64(arxiv, markaz.size());
        u64(arxiv, markaz_joyi);
        u32(arxiv, 0x07064b50);
        u32(arxiv, 0);
        u64(arxiv, z64_joyi);
        u32(arxiv, 1);
    }
    u32(arxiv, 0x06054b50);
    u16(arxiv, 0);
    u16(arxiv, 0);
    u16(arxiv, soni > 0xFFFF ? 0xFFFF : std::uint32_t(soni));
    u16(arxiv, soni > 0xFFFF ? 0xFFFF : std::uint32_t(soni));
    u32(arxiv, std::uint32_t(markaz.size()));
    u32(arxiv, std::uint32_t(markaz_joyi));
    u16(arxiv, 0);
    return arxiv;
}

}  // namespace lumivar::test
