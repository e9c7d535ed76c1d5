#pragma once
// The user's AI choices, `ai.json` in the application-data folder: the model of each text service, the
// address, model, coordinate mode and extra parameters of the other (OpenAI-compatible) service, the image
// model and size, and the main service. Loaded afresh at every use, never cached.
#include "lib/hujjat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace lumivar {
class Sirlar;  // the platform's secret store (src/kalit)
}

namespace lumivar::ai {

using json = nlohmann::json;
using tartibli_json = nlohmann::ordered_json;  // answers whose member order is fixed

struct Sozlama {
    std::string gemini;
    std::string chatgpt;
    std::string claude;
    std::string boshqa;
    std::string boshqaUrl;         // the base before "/chat/completions", without a trailing "/"
    std::string rasmModel;
    std::string rasmOlcham;        // "1K", "2K" or "4K"
    std::string boshqaKoordinata;  // "1000" or "piksel"
    std::string boshqaParam;       // extra request parameters of the other service, JSON text
    std::string asosiyXizmat;      // "gemini", "chatgpt", "claude", "boshqa", or empty for the automatic choice

    bool operator==(const Sozlama&) const = default;
};

inline constexpr std::string_view kSozlamaFayli = "ai.json";

// The base address of the OpenRouter API, as the settings screen's one-click setup writes it.
inline constexpr std::string_view kOpenRouterManzili = "https://openrouter.ai/api/v1";

Sozlama default_ai_settings();

// The repaired record, or the first failing member's message.
Natija<Sozlama> validate_ai_settings(Sozlama s);

// Extra request parameters: none for a blank text, else the JSON object of allowed members, or a message.
Natija<std::optional<json>> check_extra_params(std::string_view matn);

// ai.json's settings: the defaults when the file is missing, unusable or fails the checks; an error only
// when the folder or the file cannot be read or the text does not parse.
Natija<Sozlama> load_ai_settings(const Papkalar& papkalar);

// The ten members as a JSON object of strings.
tartibli_json sozlama_json(const Sozlama& s);  // the ten members in their order

// The `sozlama` argument of ai_sozlama_yoz: a missing member takes its default, a member of another JSON
// type is an error (the reason alone, for the dispatcher).
Natija<Sozlama> sozlama_oqi(const json& qiymat);

// ai_sozlama_yoz: checks and stores `yangi`; when the other service's address changed, its stored key goes
// first (it was given for the old address). True when a key was deleted.
// The app-data folder is opened once, and `qulf` given it before the stored settings are read.
Natija<bool> ai_sozlama_yoz(const Papkalar& papkalar, Sirlar& sirlar, const Sozlama& yangi, const PapkaQulfi& qulf = {});

// The full request address of a text service: "chatgpt", "gemini", "boshqa" ("{boshqaUrl}/chat/completions")
// or any other id (Anthropic). The public hosts follow LUMIVAR_URL_OPENAI, _GEMINI, _ANTHROPIC, and the
// other service at the OpenRouter address follows LUMIVAR_URL_OPENROUTER.
std::string service_endpoint(std::string_view xizmat, std::string_view boshqaUrl);

}  // namespace lumivar::ai
