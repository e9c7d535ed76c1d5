// api_sarf: the usage report, with the two figures only the services know.
#include "ai/sarf.hpp"
#include "ai/sozlama.hpp"
#include "kalit/kalit_ombori.hpp"
#include "lib/hujjat.hpp"
#include "lib/json_oqish.hpp"
#include "tarmoq/http_agent.hpp"
#include "tarmoq/xatolar.hpp"
#include "tarmoq/xizmat_manzili.hpp"

namespace lumivar::ai {

namespace {

// Seconds given to the HTTP agent and also to network_error_message, so the wait and the message
// about it come from one value.
constexpr std::uint64_t kOpenRouterSoniya = 30;
constexpr std::uint64_t kElevenLabsSoniya = 20;

// The lookup answers in two layers: an outer error, and an inner optional that is empty when no
// key is stored. Both end up as no value here, so callers only tell a key from no key.
std::optional<std::string> saqlangan_kalit(Sirlar& sirlar, std::string_view xizmat) {
    auto kalit = kalit::first_service_key(sirlar, kIdentifikator, xizmat);
    if (!kalit) return std::nullopt;  // not a service of the key table
    return std::move(*kalit);
}

// A missing, null or non-numeric member counts as 0.0, and an integer is accepted too: 5 reads as
// 5.0.
double dollar(const json& d, std::string_view k) {
    const auto it = d.find(k);
    return it != d.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Keeps "no figure" apart from zero, unlike dollar: a null limit gives no value, which report_json
// writes as null, while a limit of 0 stays 0.
std::optional<double> ixtiyoriy_dollar(const json& d, std::string_view k) {
    const auto it = d.find(k);
    if (it == d.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// The JSON library holds integers as signed or unsigned, so both forms are tried, and the sign is
// checked before the cast. A value of -1 or 12.5 gives no value instead of wrapping or being cut.
std::optional<std::uint64_t> manfiymas_butun(const json& d, std::string_view k) {
    const auto it = d.find(k);
    if (it == d.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(it->get<std::int64_t>());
    return std::nullopt;
}

// GET "{base}/key" of the OpenRouter API with the other service's key: the figures or the failure text.
void openrouter_oqi(UsageReport& r, const std::string& kalit) {
    tarmoq::HttpSorov sorov{.url = tarmoq::xizmat_url("LUMIVAR_URL_OPENROUTER", shablon("{}/key", kOpenRouterManzili)),
                            .sarlavhalar = {{"authorization", "Bearer " + kalit}}};
    const auto javob = tarmoq::new_http_agent(kOpenRouterSoniya).sorov(sorov);
    // Each failure below sets openrouterXato and returns, so r.openrouter stays empty and the rest
    // of the report is still delivered.
    if (!javob) {
        r.openrouterXato = tarmoq::network_error_message(javob.error(), kalit, kOpenRouterSoniya);
        return;
    }
    if (javob->status != 200) {
        r.openrouterXato = tarmoq::status_error_message(javob->status, javob->tana, kalit,
                                                        tarmoq::retry_after_seconds(javob->sarlavhalar), 0)
                               .xabar;
        return;
    }
    const json tana = json_yoki_bekor(javob->tana);
    if (tana.is_discarded()) {
        r.openrouterXato = "Xizmat kutilmagan javob qaytardi.";
        return;
    }
    // A body that parses but has no "data" object is not a failure: d stays an empty object, the
    // four sums read 0.0, and limit and qoldiq stay empty.
    json d = json::object();
    if (tana.is_object())
        if (const auto it = tana.find("data"); it != tana.end() && it->is_object()) d = *it;
    r.openrouter = OpenRouterSarfi{
        .jami = dollar(d, "usage"),
        .bugun = dollar(d, "usage_daily"),
        .hafta = dollar(d, "usage_weekly"),
        .oy = dollar(d, "usage_monthly"),
        .limit = ixtiyoriy_dollar(d, "limit"),
        .qoldiq = ixtiyoriy_dollar(d, "limit_remaining"),
    };
}

// The ElevenLabs character allowance; every failure leaves it out without a word.
std::optional<ElevenLabsSarfi> elevenlabs_oqi(const std::string& kalit) {
    tarmoq::HttpSorov sorov{.url = tarmoq::xizmat_url("LUMIVAR_URL_ELEVENLABS", kElevenLabsObuna),
                            .sarlavhalar = {{"xi-api-key", kalit}}};
    const auto javob = tarmoq::new_http_agent(kElevenLabsSoniya).sorov(sorov);
    if (!javob || javob->status != 200) return std::nullopt;
    const json tana = json_yoki_bekor(javob->tana);
    // Also false for a discarded value, so this one check covers unparsable text and JSON of
    // another shape.
    if (!tana.is_object()) return std::nullopt;
    const auto ishlatilgan = manfiymas_butun(tana, "character_count");
    const auto limit = manfiymas_butun(tana, "character_limit");
    // Both counts are required, but the reset time is not: without it yangilanish stays empty and
    // the report shows null there.
    if (!ishlatilgan || !limit) return std::nullopt;
    return ElevenLabsSarfi{*ishlatilgan, *limit, manfiymas_butun(tana, "next_character_count_reset_unix")};
}

// Both branches are wrapped because a double and nullptr have no common type for the conditional
// operator.
tartibli_json ixtiyoriy(const std::optional<double>& v) { return v ? tartibli_json(*v) : tartibli_json(nullptr); }

}  // namespace

tartibli_json report_json(const UsageReport& r) {
    tartibli_json xizmatlar = tartibli_json::object();  // r.xizmatlar is ordered by id
    for (const auto& [id, x] : r.xizmatlar) xizmatlar[id] = xizmat_json(x);
    // The four top-level keys are present from the start, three of them as null, so a reader finds
    // the same shape whether or not a figure arrived.
    tartibli_json v = {{"xizmatlar", std::move(xizmatlar)}, {"openrouter", nullptr}, {"openrouterXato", nullptr}, {"elevenlabs", nullptr}};
    if (r.openrouter) {
        const auto& o = *r.openrouter;
        v["openrouter"] = {{"jami", o.jami},  {"bugun", o.bugun},
                           {"hafta", o.hafta}, {"oy", o.oy},
                           {"limit", ixtiyoriy(o.limit)}, {"qoldiq", ixtiyoriy(o.qoldiq)}};
    }
    if (r.openrouterXato) v["openrouterXato"] = *r.openrouterXato;
    if (r.elevenlabs) {
        const auto& e = *r.elevenlabs;
        v["elevenlabs"] = {{"ishlatilgan", e.ishlatilgan},
                           {"limit", e.limit},
                           {"yangilanish", e.yangilanish ? tartibli_json(*e.yangilanish) : tartibli_json(nullptr)}};
    }
    return v;
}

Natija<UsageReport> api_sarf(Ilova& ilova) { return api_sarf(ilova, bugungi_kun()); }

// Only the settings or the data folder can make the report fail. The two network readings put
// their failures into r or leave them out.
Natija<UsageReport> api_sarf(Ilova& ilova, std::string_view bugun) {
    auto sozlama = load_ai_settings(*ilova.papkalar);
    if (!sozlama) return xato(sozlama.error());

    // Declared outside the block so the lock covers only the folder lookup and the file read. It
    // is released before the network requests, which would otherwise hold up whoever needs it
    // next.
    Hisob hisob;
    {
        std::lock_guard lock(usage_lock());
        auto papka = app_data_dir(*ilova.papkalar);
        if (!papka) return xato(papka.error());
        hisob = load_usage(*papka);
    }

    Sirlar& sirlar = kalit::sirlar(ilova);
    UsageReport r;
    for (auto& [id, x] : hisob.xizmatlar) {
        // "boshqa" counts as configured by its address, because it may run without a key. The
        // other services need a stored key.
        const bool sozlangan = id == "boshqa" ? !sozlama->boshqaUrl.empty() : saqlangan_kalit(sirlar, id).has_value();
        if (!sozlangan) continue;
        // The roll to bugun comes before the test on shuOy, so the test sees the rolled counters.
        // x belongs to the local hisob, so nothing is written back here.
        roll_usage_day(x, bugun);
        if (x.shuOy.sorov > 0) r.xizmatlar.emplace(id, x);
    }

    // The key stored for "boshqa" belongs to whatever address the user set. Without this exact
    // comparison, a key for another provider would be sent to OpenRouter.
    if (sozlama->boshqaUrl == kOpenRouterManzili)
        if (auto kalit = saqlangan_kalit(sirlar, "boshqa")) openrouter_oqi(r, *kalit);
    if (auto kalit = saqlangan_kalit(sirlar, "elevenlabs")) r.elevenlabs = elevenlabs_oqi(*kalit);
    return r;
}

}  // namespace lumivar::ai
