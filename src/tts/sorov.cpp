// The speech request: reading, checks, digest and cache path.
#include "tts/sorov.hpp"

#include "lib/argumentlar.hpp"
#include "lib/yozuv_oquvchi.hpp"
#include "lib/xesh.hpp"

#include <cmath>
#include <cstdio>
#include <system_error>

namespace lumivar::tts {

namespace {

Natija<OvozSozlama> sozlama_oqi(const json& v) {
    if (!v.is_object()) return xato(tur_xatosi(v, "struct OvozSozlama with 3 elements"));
    YozuvOquvchi o(v);
    return o.natija(OvozSozlama{.stability = o.son("stability"), .style = o.son("style"), .speed = o.son("speed")});
}

bool nom_belgisi(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// The Unicode scalar values of valid UTF-8 text (JSON strings always are).
template <class F>
void har_belgi(std::string_view s, F f) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        f(c);
        i += n;
    }
}
std::size_t belgilar(std::string_view s) {
    std::size_t n = 0;
    har_belgi(s, [&](char32_t) { ++n; });
    return n;
}
bool bosh_joymi(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
bool bosh(std::string_view s) {
    bool hammasi = true;
    har_belgi(s, [&](char32_t c) { hammasi = hammasi && bosh_joymi(c); });
    return hammasi;
}

bool tilmi(std::string_view s) {
    if (s.size() > 3) return false;
    for (char c : s)
        if (c < 'a' || c > 'z') return false;
    return true;
}
bool uslubmi(std::string_view s) {
    if (s.size() > 200) return false;
    for (char c : s) {
        const bool harf = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!harf && c != ' ' && c != '\'' && c != ',' && c != '-' && c != ':') return false;
    }
    return true;
}
bool oraliqda(double x, double past, double yuqori) { return std::isfinite(x) && x >= past && x <= yuqori; }

}  // namespace

bool nom_togrimi(std::string_view s) {
    if (s.empty() || s.size() > 100) return false;
    for (char c : s)
        if (!nom_belgisi(c)) return false;
    return true;
}

Natija<Sorov> sorov_oqi(const json& v) {
    if (!v.is_object()) return xato(tur_xatosi(v, "struct Sorov with 9 elements"));
    YozuvOquvchi o(v);
    Sorov s;
    s.xizmat = o.matn("xizmat", true);
    s.model = o.matn("model", true);
    s.ovoz = o.matn("ovoz", true);
    s.matn = o.matn("matn", true);
    s.til = o.matn("til", false);
    s.oldingi = o.matn("oldingi", false);
    s.keyingi = o.matn("keyingi", false);
    s.uslub = o.matn("uslub", false);
    if (const json* a = o.azo("sozlama", false); a != nullptr && !a->is_null()) {
        auto r = sozlama_oqi(*a);
        if (!r) o.qoy(std::move(r.error()));
        else s.sozlama = *r;
    }
    return o.natija(std::move(s));
}

Natija<> check_voice_request(const Sorov& s) {
    if (s.xizmat != "elevenlabs" && s.xizmat != "gemini") return xato("Bu xizmat hali ulanmagan.");
    if (!nom_togrimi(s.model) || !nom_togrimi(s.ovoz)) return xato("Model yoki ovoz nomi noto'g'ri.");
    if (bosh(s.matn)) return xato("Matn bo'sh.");
    // The cache digest separates its fields by zero bytes: a zero inside the text could make two
    // different requests share one cache file.
    if (s.matn.find('\0') != std::string::npos) return xato("Matnda nol belgisi (U+0000) bo'lishi mumkin emas.");
    if (belgilar(s.matn) > 10'000) return xato("Bo'lak juda uzun.");
    if (!tilmi(s.til)) return xato("Til kodi noto'g'ri.");
    if (belgilar(s.oldingi) > 1'000 || belgilar(s.keyingi) > 1'000) return xato("Qo'shni matn juda uzun.");
    if (!uslubmi(s.uslub)) return xato("Ovoz uslubi noto'g'ri.");
    if (s.sozlama && (!oraliqda(s.sozlama->stability, 0, 1) || !oraliqda(s.sozlama->style, 0, 1) ||
                      !oraliqda(s.sozlama->speed, 0.7, 1.2)))
        return xato("Ovoz sozlamasi chegaradan tashqarida.");
    return {};
}

// Decimal with exactly three digits after the point.
std::string uch_xona(double x) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", x);
    return b;
}

std::string request_digest(const Sorov& s) {
    Sha256 h;
    auto qosh = [&h](std::string_view b) { h.maydon(b); };
    qosh(s.xizmat);
    qosh(s.model);
    qosh(s.ovoz);
    qosh(s.matn);
    if (s.xizmat == "elevenlabs") qosh(s.til);
    if (!s.uslub.empty()) {
        qosh("uslub");
        qosh(s.uslub);
    }
    if (s.sozlama) {
        qosh("sozlama");
        qosh(uch_xona(s.sozlama->stability));
        qosh(uch_xona(s.sozlama->style));
        qosh(uch_xona(s.sozlama->speed));
    }
    return h.yakun();
}

fs::path cache_path(const fs::path& papka, const Sorov& s) {
    const std::string h = hex_boshi(request_digest(s), 8);
    const char* e = s.xizmat == "elevenlabs" ? "mp3" : "wav";
    return papka / kKeshPapkasi / shablon("{}-{}.{}", s.xizmat, h, std::string(e));
}

bool cache_valid(const fs::path& yol) {
    std::error_code ec;
    if (!fs::is_regular_file(yol, ec)) return false;
    const auto hajm = fs::file_size(yol, ec);
    if (ec) return false;
    return hajm >= (yol.extension() == ".mp3" ? kMp3Eng : kWavEng);
}

fs::path sidecar_path(const fs::path& yol) {
    fs::path p = yol;
    p.replace_extension("vaqt.json");
    return p;
}

}  // namespace lumivar::tts
