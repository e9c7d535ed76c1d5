/*
 * Turns a failed call into what the program acts on: a sentence for the user, a wait before the
 * next attempt and, for Gemini, a verdict on the key. For an answered call, classify_failed_call
 * tests account trouble first, then a refused key, then 404, and leaves the rest to the status
 * rules. A call without an answer is sorted by transport_failure_kind from the wording of its
 * description. Marker searches run on the raw body, while the service's message passes through
 * mask_key_and_cut before it is quoted. No state is kept between calls: the caller supplies the
 * attempt number.
 */
#include "tarmoq/xatolar.hpp"

#include "lib/ascii.hpp"
#include "lib/json_oqish.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace lumivar::tarmoq {

namespace {

constexpr std::size_t kIqtibosChegarasi = 300;  // characters of a quoted reply
constexpr std::size_t kKalitBolagi = 8;         // the shortest run of a key's characters that is masked
constexpr std::size_t kKoriladiganQism = 65'536;  // bytes of a text looked at; the quote comes from them
// Both ceilings are in seconds: this one bounds the wait before a retry, the next one a key's
// cool-down, at one day.
constexpr std::uint64_t kEngUzunKutish = 120;
constexpr std::uint64_t kEngUzunSovish = 86'400;

bool ichida(std::string_view matn, std::string_view qism) { return matn.find(qism) != std::string_view::npos; }

bool birortasi(std::string_view matn, std::initializer_list<std::string_view> qismlar) {
    return std::ranges::any_of(qismlar, [&](std::string_view q) { return ichida(matn, q); });
}

// base × 3^n, stopping at `chegara` instead of overflowing.
std::uint64_t uch_daraja(std::uint64_t asos, unsigned n, std::uint64_t chegara) {
    // The result can overshoot the limit by one step, so the caller clamps it: from 20 with limit
    // 120, n = 0, 1, 2 give 20, 60, 180, and a larger n stays at 180.
    std::uint64_t v = asos;
    for (unsigned i = 0; i < n && v < chegara; ++i) v *= 3;
    return v;
}

// Signs, spaces and fractions give nullopt, and so does a number too large for 64 bits, which
// from_chars reports instead of wrapping.
std::optional<std::uint64_t> onlik(std::string_view s) {
    if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// True for a UTF-8 continuation byte (10xxxxxx), one that cannot begin a character.
bool davomi(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int onoltilik(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char k = ascii_lower(c);
    return k >= 'a' && k <= 'f' ? k - 'a' + 10 : -1;
}

// Every run of `n` bytes of the key, lower-cased and packed into one number, sorted.
std::vector<std::uint64_t> kalit_bolaklari(std::string_view kalit, std::size_t n) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i + n <= kalit.size(); ++i) {
        std::uint64_t v = 0;
        // n is at most 8, so a run fits in 64 bits; "AB" packs to 0x6162.
        for (char c : kalit.substr(i, n)) v = (v << 8) | static_cast<unsigned char>(ascii_lower(c));
        out.push_back(v);
    }
    // The marking pass looks runs up by binary search, which needs this order.
    std::ranges::sort(out);
    return out;
}

// Marks in `yopiq` every byte of `matn` inside a run of `n` bytes that is one of the key's runs, widened to
// whole characters. With `ochib` a %XX counts as the byte it stands for.
void kalit_bolaklarini_belgila(std::string_view matn, const std::vector<std::uint64_t>& bolaklar, std::size_t n,
                               bool ochib, std::vector<bool>& yopiq) {
    // Eight bytes get a case of their own because shifting a 64-bit value by 64 is undefined; n =
    // 3 gives 0xFFFFFF.
    const std::uint64_t niqob = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    std::array<std::size_t, kKalitBolagi> boshlar{};  // where the last `n` bytes start in `matn`, as a ring
    std::uint64_t oyna = 0;
    std::size_t soni = 0;
    for (std::size_t i = 0; i < matn.size();) {
        // The position is noted before any decoding, so for %41 it is that of the percent sign and
        // the whole escape gets masked.
        boshlar[soni++ % n] = i;
        char c = matn[i++];
        // A percent sign without two hex digits after it is taken as an ordinary character.
        if (ochib && c == '%' && i + 1 < matn.size() && onoltilik(matn[i]) >= 0 && onoltilik(matn[i + 1]) >= 0) {
            c = static_cast<char>(onoltilik(matn[i]) * 16 + onoltilik(matn[i + 1]));
            i += 2;
        }
        oyna = ((oyna << 8) | static_cast<unsigned char>(ascii_lower(c))) & niqob;
        // Until n bytes have been read the window is partly filler zeros and must not be compared.
        if (soni < n || !std::ranges::binary_search(bolaklar, oyna)) continue;
        // soni has already moved on, so this slot holds the oldest start: with n = 3 after five
        // plain bytes, slot 5 % 3 = 2 holds offset 2, the first of the last three.
        std::size_t bosh = boshlar[soni % n];
        std::size_t oxir = i;
        while (bosh > 0 && davomi(matn[bosh])) --bosh;
        while (oxir < matn.size() && davomi(matn[oxir])) ++oxir;
        std::fill(yopiq.begin() + static_cast<std::ptrdiff_t>(bosh), yopiq.begin() + static_cast<std::ptrdiff_t>(oxir),
                  true);
    }
}

// The body is searched as well, so a refused key is recognised under other statuses too, such as
// 400.
bool kalit_rad_etildi(long status, std::string_view tana) {
    return status == 401 || status == 403 || ichida(tana, "API_KEY_INVALID") || ichida(tana, "API key not valid");
}

}  // namespace

// Masking is done before the 300-character cut, so a key run lying across that cut is still
// recognised whole.
std::string mask_key_and_cut(std::string_view matn, std::string_view kalit) {
    if (matn.size() > kKoriladiganQism) {
        // Bounds the work on a huge reply; stepping back over continuation bytes keeps the last
        // character whole.
        std::size_t n = kKoriladiganQism;
        while (n > 0 && davomi(matn[n])) --n;
        matn = matn.substr(0, n);
    }
    std::string out;
    if (kalit.empty()) {
        out = matn;
    } else {
        // A service may quote part of the key, in another letter case or percent-encoded: each run of eight of
        // its characters is looked for both as written and decoded, and a span of such runs becomes one mask.
        const std::size_t n = std::min(kalit.size(), kKalitBolagi);
        // For the key "abcdefghij" there are three runs, from a, b and c; the text "xCDEFGHIJy"
        // contains the third and comes out as "x***y".
        const auto bolaklar = kalit_bolaklari(kalit, n);
        std::vector<bool> yopiq(matn.size(), false);
        // Both passes add to the same flags, so spans found as written and decoded merge where
        // they touch.
        kalit_bolaklarini_belgila(matn, bolaklar, n, false, yopiq);
        kalit_bolaklarini_belgila(matn, bolaklar, n, true, yopiq);
        for (std::size_t i = 0; i < matn.size(); ++i) {
            if (!yopiq[i])
                out += matn[i];
            else if (i == 0 || !yopiq[i - 1])
                out += "***";
        }
    }
    // Count characters by their lead bytes, so a cut never splits one.
    std::size_t belgilar = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
        // Reached at the lead byte of character 301, so the cut falls exactly between two
        // characters.
        if (belgilar == kIqtibosChegarasi) {
            out.resize(i);
            break;
        }
        ++belgilar;
    }
    return out;
}

// Each level's type is checked before it is used, so a body of another shape gives an empty
// detail, which log_service_detail then skips.
std::string extract_error_detail(std::string_view tana, std::string_view kalit) {
    const auto j = json_yoki_bekor(tana);
    if (!j.is_object()) return {};
    const auto e = j.find("error");
    if (e == j.end() || !e->is_object()) return {};
    const auto m = e->find("message");
    if (m == e->end() || !m->is_string()) return {};
    return mask_key_and_cut(m->get_ref<const std::string&>(), kalit);
}

void log_service_detail(long status, std::string_view detail) {
    if (detail.empty()) return;
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "xizmat javobi (kod %ld): %.*s\n", status, static_cast<int>(detail.size()), detail.data());
}

void log_transport_failure(std::string_view tavsif, std::string_view kalit) {
    std::fprintf(stderr, "tarmoq: %s\n", mask_key_and_cut(tavsif, kalit).c_str());
}

std::optional<std::uint64_t> retry_after_seconds(const HttpSarlavhalar& sarlavhalar) {
    // The first header of that name decides; if its value is unusable, a later duplicate is not
    // tried.
    const auto qiymat = [&]() -> std::optional<std::string> {
        for (const auto& [nom, q] : sarlavhalar)
            if (ascii_iequals(nom, "retry-after")) return q;
        return std::nullopt;
    }();
    if (!qiymat) return std::nullopt;
    // Control characters and bytes outside ASCII make the header count as absent.
    const bool korinadi =
        std::ranges::all_of(*qiymat, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
    if (!korinadi) return std::nullopt;
    std::string_view s = *qiymat;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // One leading plus is accepted, so " +30 " gives 30.
    if (s.starts_with('+')) s.remove_prefix(1);
    return onlik(s);
}

// A wait named by the service takes precedence over the growing one. Without it, attempts 0, 1, 2
// wait 20, 60, 120 seconds after a 429, and attempts 0 to 4 wait 3, 9, 27, 81, 120 after a 5xx.
XatoBaho retry_wait_for_status(long status, std::string_view detail, std::optional<std::uint64_t> retry_after,
                               unsigned n) {
    const std::string kod = std::to_string(status);
    log_service_detail(status, detail);
    XatoBaho b;
    if (status == 429) {
        b.xabar = shablon("Xizmat limiti tugadi: keyinroq urinib ko'ring. {}", detail);
        b.kutish = retry_after ? *retry_after : uch_daraja(20, n, kEngUzunKutish);
    } else if (status >= 500 && status <= 599) {
        b.xabar = shablon("Xizmat vaqtincha ishlamayapti (kod {}). {}", kod, detail);
        b.kutish = retry_after ? *retry_after : uch_daraja(3, n, kEngUzunKutish);
    } else {
        b.xabar = shablon("Xizmat so'rovni rad etdi (kod {}). {}", kod, detail);
        // Returning with kutish unset is what makes the failure final.
        return b;
    }
    // Applies to the service's figure as well: a retry-after of 0 becomes 1 and 600 becomes 120.
    b.kutish = std::clamp<std::uint64_t>(*b.kutish, 1, kEngUzunKutish);
    return b;
}

XatoBaho status_error_message(long status, std::string_view tana, std::string_view kalit,
                              std::optional<std::uint64_t> retry_after, unsigned n) {
    const std::string detail = extract_error_detail(tana, kalit);
    // The raw body is tested, not the detail, since the marker may stand outside error.message or
    // be lost to the cut.
    if (kalit_rad_etildi(status, tana))
        return {shablon("Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: {}", detail), std::nullopt};
    if (status == 404) {
        // This branch returns before retry_wait_for_status, which does the logging for the
        // statuses below.
        log_service_detail(status, detail);
        return {shablon("Model topilmadi: boshqasini tanlang. {}", detail), std::nullopt};
    }
    return retry_wait_for_status(status, detail, retry_after, n);
}

// The account check has to come first: a 429 that says "insufficient_quota" would otherwise be
// retried after 20 seconds, though waiting does not refill an account. The search runs on the
// lower-cased body, so new phrases must be added in lower case.
XatoBaho classify_http_error(long status, std::string_view tana, std::string_view kalit,
                             std::optional<std::uint64_t> retry_after, unsigned n) {
    const std::string kichik = ascii_lower(tana);
    if (birortasi(kichik, {"insufficient_quota", "insufficient credits", "more credits", "credit balance", "billing",
                           "payment"})) {
        const std::string detail = extract_error_detail(tana, kalit);
        log_service_detail(status, detail);
        return {shablon("Hisobda mablag' yoki limit yetmadi: xizmat sahifasida tekshiring. {}", detail), std::nullopt};
    }
    XatoBaho b = status_error_message(status, tana, kalit, retry_after, n);
    // kutish is unset when the 503 body reports a refused key; the advice to change models is left
    // out then.
    if (status == 503 && b.kutish) b.xabar += " Sozlamalarda boshqa modelni tanlab ko'ring.";
    return b;
}

// A plain text scan, not a JSON parse: it takes the first digits anywhere after the first
// "retryDelay". A delay of 0.5s gives 0, which classify_gemini_error raises to 1.
std::optional<std::uint64_t> parse_retry_delay(std::string_view tana) {
    const auto joy = tana.find("retryDelay");
    if (joy == std::string_view::npos) return std::nullopt;
    auto s = tana.substr(joy + std::string_view("retryDelay").size());
    const auto raqam = s.find_first_of("0123456789");
    if (raqam == std::string_view::npos) return std::nullopt;
    s.remove_prefix(raqam);
    const auto oxiri = std::ranges::find_if(s, [](char c) { return c < '0' || c > '9'; }) - s.begin();
    return onlik(s.substr(0, static_cast<std::size_t>(oxiri)));
}

// A refused key is ruled out first, so it is never reported as merely limited. For a limit, the
// words for a daily quota outrank any stated delay, because a short pause would not bring the
// quota back: "perDay" with a retry-after of 5 gives 3600. Next come the header, the body's
// retryDelay, and 60 seconds when neither is there.
GeminiBaho classify_gemini_error(long status, std::string_view tana, std::optional<std::uint64_t> retry_after) {
    if (kalit_rad_etildi(status, tana)) return {XatoSinfi::rad, 0};
    if (status != 429 && !ichida(tana, "RESOURCE_EXHAUSTED")) return {XatoSinfi::boshqa, 0};
    std::uint64_t sovish = 60;
    if (birortasi(ascii_lower(tana), {"perday", "per day", "daily"}))
        sovish = 3600;
    else if (retry_after)
        sovish = *retry_after;
    else if (auto kechikish = parse_retry_delay(tana))
        sovish = *kechikish;
    return {XatoSinfi::limit, std::clamp<std::uint64_t>(sovish, 1, kEngUzunSovish)};
}

bool gemini_band(long status, std::string_view tana) { return status == 503 || ichida(tana, "high demand"); }

TashuvTuri transport_failure_kind(std::string_view tavsif) {
    // The agent hands over libcurl's own description; its wording tells the kinds apart. A time-out while
    // the body was still going out is told apart by the agent itself.
    if (tavsif == kYuborishdaVaqtTugadi) return TashuvTuri::yuborish;
    // The agent's phrase for a time-out while sending also contains "timed out", so it must be
    // compared before this line. Time-outs are tested before connection trouble: a text with both
    // "Failed to connect" and "timed out" counts as vaqt.
    if (birortasi(tavsif, {"timed out", "Timeout was reached"})) return TashuvTuri::vaqt;
    if (birortasi(tavsif, {"Could not resolve", "Couldn't resolve", "Failed to connect", "Couldn't connect",
                           "Connection refused", "Send failure", "Recv failure", "Connection reset",
                           "Connection died", "Empty reply from server", "transfer closed with"}))
        return TashuvTuri::ulanish;
    return TashuvTuri::boshqa;
}

// From network_error_message only the boshqa kind arrives here; the other cases serve direct
// callers.
std::string transport_failure_words(std::string_view tavsif, std::string_view kalit) {
    log_transport_failure(tavsif, kalit);
    switch (transport_failure_kind(tavsif)) {
    case TashuvTuri::vaqt:
    case TashuvTuri::yuborish:
        return "xizmat vaqtida javob bermadi";
    case TashuvTuri::ulanish:
        return "xizmatga ulanib bo'lmadi, internetni tekshiring";
    case TashuvTuri::boshqa:
        break;
    }
    // The first match wins, so a description that names both a certificate and a header gets the
    // secure-connection words.
    if (birortasi(tavsif, {"SSL", "TLS", "certificate"})) return "xavfsiz ulanish o'rnatilmadi";
    if (birortasi(tavsif, {"redirect"})) return "xizmat boshqa manzilga noto'g'ri yo'naltirdi";
    if (birortasi(tavsif, {"header"})) return "so'rov sarlavhasi noto'g'ri";
    return "xizmat bilan aloqa buzildi";
}

// The two time-outs get different advice: yuborish means the request was still going out, so the
// user is told to check the connection, while vaqt suggests another model.
std::string network_error_message(std::string_view tavsif, std::string_view kalit, std::uint64_t soniya) {
    switch (transport_failure_kind(tavsif)) {
    case TashuvTuri::vaqt:
        return shablon(
            "Xizmat {} soniya ichida javob bermadi. Qayta bossangiz, so'rov yana yuboriladi. Sozlamalarda boshqa "
            "modelni tanlab ko'ring.",
            std::to_string(soniya));
    case TashuvTuri::yuborish:
        return shablon("Xizmatga {} soniyada ulanib bo'lmadi: internetni tekshiring. Qayta bossangiz, so'rov yana "
                       "yuboriladi.",
                       std::to_string(soniya));
    case TashuvTuri::ulanish:
        return "Xizmatga ulanib bo'lmadi: internetni yoki manzilni tekshiring.";
    case TashuvTuri::boshqa:
        break;
    }
    return shablon("Tarmoq xatosi: {}.", transport_failure_words(tavsif, kalit));
}

// The wait and the key's verdict are worked out separately from the same reply. A plain Gemini 429
// on attempt 0 without a stated delay gives kutish 20 and sovish 60; if its body mentions billing,
// kutish is unset and the key still cools down.
ChaqiruvXatosi classify_failed_call(long status, std::string_view tana, std::string_view kalit,
                                    std::optional<std::uint64_t> retry_after, unsigned n, bool gemini) {
    auto b = classify_http_error(status, tana, kalit, retry_after, n);
    ChaqiruvXatosi x{.xabar = std::move(b.xabar), .kutish = b.kutish};
    // For other services sinf, sovish and band keep their defaults, which leave the key's state
    // alone.
    if (gemini) {
        const auto g = classify_gemini_error(status, tana, retry_after);
        x.sinf = g.sinf;
        x.sovish = g.sovish;
        x.band = gemini_band(status, tana);
    }
    return x;
}

}  // namespace lumivar::tarmoq
