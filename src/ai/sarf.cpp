// Usage accounting: ai-sarf.json, its lock and the counting of one text command's use.
#include "ai/sarf.hpp"

#include "lib/hujjat.hpp"

#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>

namespace lumivar::ai {

namespace {

// A count as stored: a missing member is 0, anything but a non-negative integer is an error.
std::optional<std::uint64_t> son_oqi(const json& v, std::string_view k) {
    const auto it = v.find(k);
    if (it == v.end()) return 0;
    // Parsed non-negative integers are stored as unsigned; the next test covers values held as
    // signed. A fraction such as 3.0 passes neither and is an error.
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(it->get<std::int64_t>());
    return std::nullopt;
}

std::optional<UsageCount> hisob_oqi(const json& v, std::string_view k) {
    const auto it = v.find(k);
    // A missing count is zero, while a malformed one returns nothing, which makes the whole entry
    // unreadable in xizmat_oqi.
    if (it == v.end()) return UsageCount{};
    if (!it->is_object()) return std::nullopt;
    auto sorov = son_oqi(*it, "sorov");
    auto token = son_oqi(*it, "token");
    if (!sorov || !token) return std::nullopt;
    return UsageCount{*sorov, *token};
}

std::optional<Xizmat> xizmat_oqi(const json& v) {
    if (!v.is_object()) return std::nullopt;
    Xizmat x;
    // A missing date leaves `kun` empty. roll_usage_day then sees a different day and month and
    // clears both of those counts, keeping `jami`.
    if (const auto kun = v.find("kun"); kun != v.end()) {
        if (!kun->is_string()) return std::nullopt;
        x.kun = kun->get<std::string>();
    }
    auto bugun = hisob_oqi(v, "bugun");
    auto shuOy = hisob_oqi(v, "shuOy");
    auto jami = hisob_oqi(v, "jami");
    if (!bugun || !shuOy || !jami) return std::nullopt;
    x.bugun = *bugun, x.shuOy = *shuOy, x.jami = *jami;
    return x;
}

json count_json(const UsageCount& c) { return {{"sorov", c.sorov}, {"token", c.token}}; }

// Adds without wrapping round: the sum stops at the largest value. With a three below the maximum
// and b = 5, a is greater than the maximum minus 5, so the maximum is returned.
std::uint64_t qosh(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t eng = std::numeric_limits<std::uint64_t>::max();
    return a > eng - b ? eng : a + b;
}

void qosh(UsageCount& c, std::uint64_t sorov, std::uint64_t token) {
    c.sorov = qosh(c.sorov, sorov);
    c.token = qosh(c.token, token);
}

}  // namespace

tartibli_json xizmat_json(const Xizmat& x) {
    return {{"kun", x.kun}, {"bugun", count_json(x.bugun)}, {"shuOy", count_json(x.shuOy)}, {"jami", count_json(x.jami)}};
}

json hisob_json(const Hisob& h) {
    json xizmatlar = json::object();
    for (const auto& [id, x] : h.xizmatlar) xizmatlar[id] = xizmat_json(x);
    return {{"versiya", 1u}, {"xizmatlar", std::move(xizmatlar)}};
}

// Created on first use and shared by all callers. The mutex is not recursive, so a thread that
// holds it must not call record_usage, which takes it again.
std::mutex& usage_lock() {
    static std::mutex mu;
    return mu;
}

std::string bugungi_kun() {
    using namespace std::chrono;
    // system_clock counts in UTC, so the day changes at UTC midnight and not at local midnight.
    const year_month_day kun{floor<days>(system_clock::now())};
    char matn[16];
    std::snprintf(matn, sizeof matn, "%04d-%02u-%02u", int(kun.year()), unsigned(kun.month()), unsigned(kun.day()));
    return matn;
}

void roll_usage_day(Xizmat& x, std::string_view bugun) {
    if (x.kun == bugun) return;
    x.bugun = {};
    // The first seven characters are the year and month. From "2026-12-30" to "2026-12-31" just
    // `bugun` is cleared; from "2026-12-31" to "2027-01-01" `shuOy` goes too. A date too short to
    // compare counts as another month.
    if (x.kun.size() < 7 || bugun.size() < 7 || std::string_view(x.kun).substr(0, 7) != bugun.substr(0, 7))
        x.shuOy = {};
    x.kun = std::string(bugun);
}

Hisob load_usage(const fs::path& papka) {
    auto hujjat = read_json_doc(papka, std::string(kSarfFayli), kFoydalanuvchiHujjatiChegarasi);
    if (!hujjat || !*hujjat || !(*hujjat)->is_object()) return {};
    const json& v = **hujjat;
    const auto xizmatlar = v.find("xizmatlar");
    if (xizmatlar == v.end() || !xizmatlar->is_object()) return {};
    Hisob h;
    for (const auto& [id, qiymat] : xizmatlar->items()) {
        auto x = xizmat_oqi(qiymat);
        // One malformed entry makes the whole document read as empty, not just that service.
        if (!x) return {};
        h.xizmatlar.emplace(id, std::move(*x));
    }
    return h;
}

void record_usage(const Ilova& ilova, std::string_view xizmat, std::uint64_t sorov, std::uint64_t token) {
    record_usage(ilova, xizmat, sorov, token, bugungi_kun());
}

void record_usage(const Ilova& ilova, std::string_view xizmat, std::uint64_t sorov, std::uint64_t token,
                  std::string_view bugun) {
    // The text command's result never depends on its usage being counted.
    try {
        // Held from the read to the write, otherwise two commands ending together could both start
        // from the same counts and one would be lost.
        std::lock_guard lock(usage_lock());
        if (!ilova.papkalar) return;
        auto papka = app_data_dir(*ilova.papkalar);
        if (!papka) return;
        Hisob h = load_usage(*papka);
        // A service counted for the first time gets a new entry with zero counts here.
        Xizmat& x = h.xizmatlar[std::string(xizmat)];
        // Must come before the additions, or the counts of an earlier day would be carried into
        // today.
        roll_usage_day(x, bugun);
        qosh(x.bugun, sorov, token);
        qosh(x.shuOy, sorov, token);
        qosh(x.jami, sorov, token);
        // The event below is sent after a successful write, so a listener that reads the file
        // finds the new counts.
        if (!write_json_files(*papka, std::string(kSarfFayli), hisob_json(h), kFoydalanuvchiHujjatiChegarasi)) return;
        if (ilova.oynalar) ilova.oynalar->olay("ai-sarf", nullptr);
    } catch (const std::exception&) {
    }
}

}  // namespace lumivar::ai
