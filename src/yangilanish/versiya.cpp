/*
 * Parses semantic versions and orders them. versiya_oqi cuts the text from its end: build metadata
 * is checked and dropped, pre-release identifiers are stored, and what is left must be three
 * numbers. The comparison relies on this parsing, since it takes numeric identifiers to have no
 * leading zeros.
 */
#include "yangilanish/versiya.hpp"

#include <algorithm>
#include <charconv>

namespace lumivar::yangilanish {

namespace {

bool raqamli(std::string_view s) {
    return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

bool identifikator(std::string_view s) {
    return !s.empty() && std::ranges::all_of(s, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// "0" is accepted and "01" is not. A number above the 64-bit range makes from_chars fail and so
// yields none instead of wrapping.
std::optional<std::uint64_t> son(std::string_view s) {
    if (!raqamli(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t n = 0;
    const auto [oxiri, xatolik] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (xatolik != std::errc() || oxiri != s.data() + s.size()) return std::nullopt;
    return n;
}

// Keeps empty pieces, so "1..2" gives "1", "" and "2" and the callers' checks can refuse it. The
// pieces are views into the caller's text.
std::vector<std::string_view> bolakla(std::string_view s, char ajratuvchi) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto i = s.find(ajratuvchi);
        out.push_back(s.substr(0, i));
        if (i == std::string_view::npos) return out;
        s.remove_prefix(i + 1);
    }
}

// Numeric identifiers compare as numbers and come before alphanumeric ones, which compare as ASCII text.
std::strong_ordering identifikator_tartibi(std::string_view a, std::string_view b) {
    const bool an = raqamli(a), bn = raqamli(b);
    if (an && bn) {
        // Comparing lengths and then text avoids a conversion, so identifiers of any length work:
        // "10" follows "9" because 2 > 1.
        if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros: longer is larger
        return a.compare(b) <=> 0;
    }
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering Versiya::operator<=>(const Versiya& b) const {
    if (auto t = katta <=> b.katta; t != 0) return t;
    if (auto t = kichik <=> b.kichik; t != 0) return t;
    if (auto t = tuzatish <=> b.tuzatish; t != 0) return t;
    // Reached with equal numbers: 1.2.0 is greater than 1.2.0-rc.
    if (oldingi.empty() != b.oldingi.empty())
        return oldingi.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    for (std::size_t i = 0; i < oldingi.size() && i < b.oldingi.size(); ++i)
        if (auto t = identifikator_tartibi(oldingi[i], b.oldingi[i]); t != 0) return t;
    // All shared identifiers are equal, so the longer list wins: 1.2.0-rc comes before 1.2.0-rc.1.
    return oldingi.size() <=> b.oldingi.size();
}

std::optional<Versiya> versiya_oqi(std::string_view matn) {
    // Cut off before looking for '-', since metadata may contain one: "1.2.3+a-b" has no
    // pre-release.
    if (const auto plus = matn.find('+'); plus != std::string_view::npos) {
        for (std::string_view q : bolakla(matn.substr(plus + 1), '.'))
            if (!identifikator(q)) return std::nullopt;
        matn = matn.substr(0, plus);
    }
    Versiya v;
    // The first '-' separates; later ones belong to the identifiers, so "1.2.3-x-y" has the single
    // identifier "x-y".
    if (const auto minus = matn.find('-'); minus != std::string_view::npos) {
        for (std::string_view q : bolakla(matn.substr(minus + 1), '.')) {
            // Leading zeros are refused in purely numeric identifiers only: "01" fails, "0a"
            // passes.
            if (!identifikator(q) || (raqamli(q) && q.size() > 1 && q[0] == '0')) return std::nullopt;
            v.oldingi.emplace_back(q);
        }
        matn = matn.substr(0, minus);
    }
    const auto sonlar = bolakla(matn, '.');
    if (sonlar.size() != 3) return std::nullopt;
    const auto a = son(sonlar[0]), b = son(sonlar[1]), c = son(sonlar[2]);
    if (!a || !b || !c) return std::nullopt;
    v.katta = *a;
    v.kichik = *b;
    v.tuzatish = *c;
    return v;
}

}  // namespace lumivar::yangilanish
