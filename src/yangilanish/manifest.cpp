/*
 * Turns the text of an update manifest into an update record, or into the finding that there is
 * none. manifest_oqi compares the versions first and leaves the rest unread unless the announced
 * one is newer. It then checks the notes, the publication date and the entry for one platform, and
 * the first malformed field ends the reading with an error. The signature is carried along as text
 * and is not verified here. update_info makes the JSON answer from a finished record, without its
 * address and signature.
 */
#include "yangilanish/manifest.hpp"

#include "lib/json_oqish.hpp"
#include "tarmoq/url_qismlari.hpp"
#include "yangilanish/versiya.hpp"

#include <algorithm>
#include <chrono>

namespace lumivar::yangilanish {

namespace {

using json = nlohmann::json;

// False when the text ends before `i + n`, so a caller that got true may index these positions.
bool raqamlar(std::string_view s, std::size_t i, std::size_t n) {
    return i + n <= s.size() &&
           std::all_of(s.begin() + i, s.begin() + i + n, [](char c) { return c >= '0' && c <= '9'; });
}

// Needs a range that raqamlar has accepted, since neither the bounds nor the digits are tested
// here. "07" gives 0 * 10 + 7 = 7.
unsigned son(std::string_view s, std::size_t i, std::size_t n) {
    unsigned v = 0;
    for (std::size_t k = i; k < i + n; ++k) v = v * 10 + unsigned(s[k] - '0');
    return v;
}

bool bosh_joy(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A text field that may be missing or null; another type is a malformed manifest.
Natija<std::optional<std::string>> ixtiyoriy_matn(const json& j, const char* kalit) {
    const auto it = j.find(kalit);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) return xato(shablon("The update manifest's {} is not text", kalit));
    return it->get<std::string>();
}

}  // namespace

std::string_view joriy_platforma() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#else
    return "linux-unknown";
#endif
}

std::optional<std::string> sana_oqi(std::string_view v) {
    // full-date "T" partial-time time-offset: 2026-12-01T10:00:00[.123](Z|+05:00)
    if (!raqamlar(v, 0, 4) || v.size() < 20 || v[4] != '-' || !raqamlar(v, 5, 2) || v[7] != '-' || !raqamlar(v, 8, 2))
        return std::nullopt;
    const std::chrono::year_month_day kun{std::chrono::year(int(son(v, 0, 4))), std::chrono::month(son(v, 5, 2)),
                                          std::chrono::day(son(v, 8, 2))};
    // The digits of "2026-02-30" are well formed; it is this calendar test that refuses them.
    if (!kun.ok()) return std::nullopt;
    if ((v[10] != 'T' && v[10] != 't') || !raqamlar(v, 11, 2) || v[13] != ':' || !raqamlar(v, 14, 2) || v[16] != ':' ||
        !raqamlar(v, 17, 2))
        return std::nullopt;
    if (son(v, 11, 2) > 23 || son(v, 14, 2) > 59 || son(v, 17, 2) > 60) return std::nullopt;  // 60: a leap second
    // The seconds end at index 18, and the length test above ensures that index 19 exists: the
    // shortest accepted form, "2026-12-01T10:00:00Z", has 20 characters.
    std::size_t i = 19;
    if (i < v.size() && v[i] == '.') {
        const std::size_t boshi = ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
        // A dot must be followed by at least one digit. The fraction is stepped over and not kept.
        if (i == boshi) return std::nullopt;
    }
    // Whatever remains must be the whole offset, so trailing text is refused, and so is a
    // date-time that ends after its fraction.
    const std::string_view siljish = v.substr(i);
    const bool utc = siljish == "Z" || siljish == "z";
    const bool soatli = siljish.size() == 6 && (siljish[0] == '+' || siljish[0] == '-') && raqamlar(siljish, 1, 2) &&
                        siljish[3] == ':' && raqamlar(siljish, 4, 2) && son(siljish, 1, 2) <= 23 &&
                        son(siljish, 4, 2) <= 59;
    if (!utc && !soatli) return std::nullopt;
    // The date is cut out, not converted to UTC: "2026-12-01T02:00:00+05:00" gives "2026-12-01",
    // although it is still November 30 in UTC.
    return std::string(v.substr(0, 10));
}

Natija<std::optional<YangilanishMalumoti>> manifest_oqi(std::string_view matn, std::string_view joriy,
                                                        std::string_view platforma) {
    const json m = json_yoki_bekor(matn);
    if (m.is_discarded() || !m.is_object()) return xato("The update manifest is not a JSON object");
    const auto versiya = m.find("version");
    if (versiya == m.end() || !versiya->is_string()) return xato("The update manifest has no version");
    const auto yangi = versiya_oqi(versiya->get<std::string>());
    if (!yangi)
        return xato(
            shablon("The update manifest's version is not a semantic version: {}", versiya->get<std::string>()));
    const auto hozirgi = versiya_oqi(joriy);
    if (!hozirgi) return xato(shablon("The running version is not a semantic version: {}", joriy));
    // An equal version is no update either, nor is one that differs in build metadata alone.
    // Returning here means that faults in the later fields do not fail the check of an up-to-date
    // program.
    if (*yangi <= *hozirgi) return std::nullopt;

    YangilanishMalumoti y{.versiya = versiya->get<std::string>(), .joriy = std::string(joriy)};
    auto izoh = ixtiyoriy_matn(m, "notes");
    if (!izoh) return xato(izoh.error());
    // Empty notes count as blank too, since all_of holds for an empty text.
    if (*izoh && !std::ranges::all_of(**izoh, bosh_joy)) y.izoh = std::move(*izoh);
    auto vaqt = ixtiyoriy_matn(m, "pub_date");
    if (!vaqt) return xato(vaqt.error());
    if (*vaqt) {
        y.sana = sana_oqi(**vaqt);
        if (!y.sana) return xato(shablon("The update manifest's pub_date is not an RFC 3339 date-time: {}", **vaqt));
    }

    const auto platformalar = m.find("platforms");
    if (platformalar == m.end() || !platformalar->is_object()) return xato("The update manifest has no platforms");
    const auto bu = platformalar->find(platforma);
    if (bu == platformalar->end())
        return xato(shablon("The update manifest has no entry for the platform {}", platforma));
    // On a JSON value that is not an object, find gives end(), so both lookups may come before the
    // is_object test.
    const auto url = bu->find("url");
    const auto imzo = bu->find("signature");
    if (!bu->is_object() || url == bu->end() || !url->is_string() || imzo == bu->end() || !imzo->is_string())
        return xato(shablon("The update manifest's entry for {} needs a url and a signature", platforma));
    y.url = url->get<std::string>();
    y.imzo = imzo->get<std::string>();
    const auto qismlar = tarmoq::url_qismlari(y.url);
    if (!qismlar || qismlar->sxema != "https") return xato(shablon("The update's address is not https: {}", y.url));
    return y;
}

json update_info(const YangilanishMalumoti& y) {
    return json{{"versiya", y.versiya},
                {"joriy", y.joriy},
                {"izoh", y.izoh ? json(*y.izoh) : json(nullptr)},
                {"sana", y.sana ? json(*y.sana) : json(nullptr)}};
}

}  // namespace lumivar::yangilanish
