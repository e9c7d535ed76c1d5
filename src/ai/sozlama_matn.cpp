/*
 * Decodes UTF-8 by hand, one character at a time, and builds trimming on top of it. keyingi_belgi
 * moves the caller's index by at least one byte on every path, so loops over broken text still
 * end. ochir_bosh_joy returns a view into the caller's text, which must outlive it.
 */
#include "ai/sozlama_matn.hpp"

namespace lumivar::ai {

bool bosh_joymi(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool maxsus_belgimi(char32_t c) { return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || bosh_joymi(c); }

// i must be below s.size(), because the lead byte is read without a check.
char32_t keyingi_belgi(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 3, c = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + n is the index of the last byte needed: a three-byte lead at 0 in a two-byte text gives
    // 2 >= 2, so it is cut short.
    if (i + n >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (d & 0x3F);
    }
    // Overlong two-byte forms need no test, since leads start at 0xC2.
    const bool ortiqcha = (n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF));
    if (ortiqcha || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n + 1;
    return c;
}

std::string_view ochir_bosh_joy(std::string_view s) {
    std::size_t bosh = 0;
    std::size_t oxir = 0;  // the end of the last character that is not white space
    bool boshlandi = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t joy = i;
        const char32_t c = keyingi_belgi(s, i);
        if (bosh_joymi(c)) continue;
        if (!boshlandi) bosh = joy, boshlandi = true;
        oxir = i;
    }
    if (!boshlandi) return s.substr(s.size());
    return s.substr(bosh, oxir - bosh);
}

std::size_t belgilar_soni(std::string_view s) {
    std::size_t n = 0;
    for (const char b : s) n += (static_cast<unsigned char>(b) & 0xC0) != 0x80;  // lead bytes
    return n;
}

}  // namespace lumivar::ai
