#pragma once
// What each text service is sent and how its answer is read: Gemini (interactions), OpenAI (Responses),
// Anthropic (Messages) and any OpenAI-compatible chat-completions service ("boshqa"). Pure functions over
// JSON; the call itself is in ai/format_yuborish.hpp.
#include "ai/yozuvlar.hpp"
#include "lib/natija.hpp"
#include "tarmoq/yuborish.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::ai {

using json = nlohmann::json;

inline constexpr std::uint64_t kChiqishTokenlari = 32'000;         // max output tokens, three services
inline constexpr std::uint64_t kChatChiqishTokenlari = 16'000;     // the same for chat completions
inline constexpr std::size_t kManbalarChegarasi = 50;
inline constexpr std::size_t kManbaUrlChegarasi = 2000;            // bytes
inline constexpr std::size_t kManbaNomiChegarasi = 200;            // characters
inline constexpr std::string_view kGeminiReviziya = "2026-05-20";
inline constexpr std::string_view kAnthropicVersiya = "2026-10-21";

inline constexpr std::string_view kRadJavob =
    "AI bu so'rovga javob bermadi. Mavzuni yoki matnni o'zgartirib ko'ring.";

// One request's answer as it is gathered (kept across Anthropic continuations).
struct Tahlil {
    std::string matn;             // pieces appended with no separator
    std::vector<Manba> manbalar;
    bool kesildi = false;
    bool rad = false;             // the service refused (OpenAI's refusal element)
};

// The headers of a call besides content-type: Gemini's and Anthropic's key header always (even empty) with
// their version header, any other service a bearer authorization only when the key is not empty.
tarmoq::HttpSarlavhalar auth_headers(std::string_view xizmat, std::string_view kalit);

json build_gemini_body(const Sorov& sorov);
json build_openai_body(const Sorov& sorov);
json build_anthropic_content(const Sorov& sorov);
// `xabarlar`: the message list, [user message] first and then with the kept assistant blocks.
json build_anthropic_body(const Sorov& sorov, const json& xabarlar);
json build_chat_completions_body(const Sorov& sorov);

// Readers of a successful answer into the parse state. Missing members and members of another type add
// nothing. The refusal answers fail with kRadJavob when no text was gathered.
void parse_gemini_answer(Tahlil& t, const json& javob);
Natija<> parse_openai_answer(Tahlil& t, const json& javob);
void parse_anthropic_answer(Tahlil& t, const json& javob);
Natija<> parse_chat_completions_answer(Tahlil& t, const json& javob);

// The gathered text as a `Javob`, or the empty-answer message (the length one when the answer was cut).
Natija<Javob> finish_answer(const Tahlil& t);

// A source, when its url is an http(s) address of at most 2000 bytes not listed yet and fewer than 50 are
// listed; named by its title (trimmed, 200 characters) or else by the url's host.
void add_source(Tahlil& t, const json& url, const json& nom);

// One more request, and its tokens from `usage` or `usageMetadata`.
void add_usage_from_response(tarmoq::Hisoblagich& h, const json& javob);

// Whether the text holds nothing but white space.
bool bosh_matn(std::string_view matn);

}  // namespace lumivar::ai
