#pragma once
// The program's own count of AI text requests and their tokens, per service, for today, this month and
// all time (`ai-sarf.json`), and the usage report that adds the OpenRouter key's spending and the
// ElevenLabs character allowance.
#include "lib/ilova.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::ai {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tartibli_json = nlohmann::ordered_json;  // answers whose member order is fixed

inline constexpr std::string_view kSarfFayli = "ai-sarf.json";
// The ElevenLabs subscription endpoint; its host follows LUMIVAR_URL_ELEVENLABS.
inline constexpr std::string_view kElevenLabsObuna = "https://api.elevenlabs.io/v1/user/subscription";

struct UsageCount {
    std::uint64_t sorov = 0;
    std::uint64_t token = 0;

    bool operator==(const UsageCount&) const = default;
};

// One service's counts; `kun` is the UTC date ("2026-12-31") of its last counted request.
struct Xizmat {
    std::string kun;
    UsageCount bugun;
    UsageCount shuOy;
    UsageCount jami;

    bool operator==(const Xizmat&) const = default;
};

// ai-sarf.json: {versiya: 1, xizmatlar: {id: Xizmat}}.
struct Hisob {
    std::map<std::string, Xizmat> xizmatlar;
};

struct OpenRouterSarfi {
    double jami = 0, bugun = 0, hafta = 0, oy = 0;  // US dollars
    std::optional<double> limit;
    std::optional<double> qoldiq;
};

struct ElevenLabsSarfi {
    std::uint64_t ishlatilgan = 0;
    std::uint64_t limit = 0;
    std::optional<std::uint64_t> yangilanish;  // Unix seconds of the next reset
};

// The answer of api_sarf.
struct UsageReport {
    std::map<std::string, Xizmat> xizmatlar;
    std::optional<OpenRouterSarfi> openrouter;
    std::optional<std::string> openrouterXato;
    std::optional<ElevenLabsSarfi> elevenlabs;
};

tartibli_json xizmat_json(const Xizmat& x);
json hisob_json(const Hisob& h);
tartibli_json report_json(const UsageReport& r);

// The process-wide usage lock: held while ai-sarf.json is read for a report, and while it is read,
// changed and written for a count.
std::mutex& usage_lock();

// Today's UTC date as "YYYY-MM-DD".
std::string bugungi_kun();

// Moves an entry to `bugun`: a new day clears `bugun`, a new month `shuOy` too.
void roll_usage_day(Xizmat& x, std::string_view bugun);

// ai-sarf.json in `papka`; anything missing, unreadable or not of the document's shape reads as empty.
Hisob load_usage(const fs::path& papka);

// Counts one text command's successful replies and their tokens for `xizmat`, then sends `ai-sarf`.
// Called by the text pipeline when its request counter is above 0; every error here is swallowed.
void record_usage(const Ilova& ilova, std::string_view xizmat, std::uint64_t sorov, std::uint64_t token);
// The same on the given date (tests).
void record_usage(const Ilova& ilova, std::string_view xizmat, std::uint64_t sorov, std::uint64_t token,
                  std::string_view bugun);

// api_sarf: the counts of the services still set up, moved to today, with the OpenRouter key's figures
// (when the other service is OpenRouter and has a key) and the ElevenLabs allowance (when its key is
// stored). Fails only when the settings or the application-data folder cannot be read.
Natija<UsageReport> api_sarf(Ilova& ilova);
// The same on the given date (tests).
Natija<UsageReport> api_sarf(Ilova& ilova, std::string_view bugun);

}  // namespace lumivar::ai
