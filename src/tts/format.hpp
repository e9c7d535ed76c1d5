#pragma once
// What goes over the wire when a speech request is synthesised by ElevenLabs or Gemini, how replies become
// audio bytes (and ElevenLabs' character timings), how failures become sentences and key-pool classes, and
// the ElevenLabs voice list.
#include "lib/natija.hpp"
#include "tarmoq/http_agent.hpp"
#include "tarmoq/xatolar.hpp"
#include "tts/sorov.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::tts {

inline constexpr std::string_view kElevenLabsManzili = "https://api.elevenlabs.io";
inline constexpr std::string_view kGeminiManzili = "https://generativelanguage.googleapis.com/v1beta/interactions";
inline constexpr std::uint64_t kSintezSoniya = 300;   // one synthesis call
inline constexpr std::uint64_t kOvozlarSoniya = 30;   // the voice list
inline constexpr std::uint64_t kElevenLabsSovish = 60;  // cool-down after a rate limit or spent quota

// An address of the ElevenLabs API ("/v2/voices?...") and the Gemini interactions endpoint, LUMIVAR_URL_*
// overrides applied.
std::string elevenlabs_address(std::string_view yol);
std::string gemini_endpoint();

// One synthesised chunk: the audio as it will be stored and, from ElevenLabs, the timings object.
struct Ovoz {
    std::string baytlar;
    std::optional<json> vaqtlar;
};

// Request addresses and bodies.
std::string elevenlabs_url(const Sorov& s);
json build_elevenlabs_body(const Sorov& s);
json build_gemini_body(const Sorov& s);

// Replies with status 200; every failure is final, class 2.
Natija<Ovoz> read_elevenlabs_reply(std::string_view tana);
Natija<Ovoz> read_gemini_reply(std::string_view tana);

// The kind (`detail.code` and `detail.status`, space-joined) and the masked detail message of an ElevenLabs
// error body.
struct ElevenLabsXatosi {
    std::string tur;
    std::string xabar;
};
ElevenLabsXatosi read_elevenlabs_error(std::string_view tana, std::string_view kalit);

// Failed statuses. `n` is the attempt number, from 0.
tarmoq::ChaqiruvXatosi classify_elevenlabs_failure(long status, std::string_view tana, std::string_view kalit,
                                               std::optional<std::uint64_t> retry_after, unsigned n);
tarmoq::ChaqiruvXatosi classify_gemini_speech_failure(long status, std::string_view tana, std::string_view kalit,
                                                  std::optional<std::uint64_t> retry_after, unsigned n);

// A call that produced no answer: final, class 2.
std::string speech_network_error(std::string_view tavsif, std::string_view kalit);

// One synthesis call with the key (through a new HTTP agent bounded to 300 s).
std::expected<Ovoz, tarmoq::ChaqiruvXatosi> synthesize(const Sorov& s, std::string_view kalit, unsigned n);

// One element of the voice list.
struct OvozYozuvi {
    std::string id;
    std::string nom;
    std::string tur;
};
void to_json(json& j, const OvozYozuvi& o);

// The user's ElevenLabs voices, page after page (at most 20).
Natija<std::vector<OvozYozuvi>> list_voices(std::string_view kalit);

}  // namespace lumivar::tts
