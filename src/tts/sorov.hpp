#pragma once
// One speech-synthesis request: its JSON form, its checks and the cache file it is stored in.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::tts {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline constexpr std::string_view kKeshPapkasi = "ovoz/tts";  // inside the project folder
inline constexpr std::uintmax_t kMp3Eng = 1'600;              // bytes of the smallest MP3 kept
inline constexpr std::uintmax_t kWavEng = 4'844;              // bytes of the smallest WAV kept

struct OvozSozlama {
    double stability = 0;
    double style = 0;
    double speed = 1;
};

struct Sorov {
    std::string xizmat;  // "elevenlabs" or "gemini"
    std::string model;
    std::string ovoz;
    std::string matn;
    std::string til;
    std::string oldingi;
    std::string keyingi;
    std::string uslub;
    std::optional<OvozSozlama> sozlama;
};

// The record as the page sends it; the reason when a field is missing or of the wrong JSON type.
Natija<Sorov> sorov_oqi(const json& v);

// A model, voice or voice-list id: 1 to 100 ASCII letters, digits, "_", "." or "-".
bool nom_togrimi(std::string_view s);

// The request's rules in order; the first failing rule's sentence.
Natija<> check_voice_request(const Sorov& s);

// SHA-256 over the fields that decide the audio, each followed by a zero byte; 32 raw bytes.
std::string request_digest(const Sorov& s);

// `papka`/ovoz/tts/{xizmat}-{16 hex digits}.{mp3|wav}
fs::path cache_path(const fs::path& papka, const Sorov& s);

// The file exists and is at least the smallest size of its kind.
bool cache_valid(const fs::path& yol);

// The timing sidecar beside an ElevenLabs file: the extension replaced by "vaqt.json".
fs::path sidecar_path(const fs::path& yol);

}  // namespace lumivar::tts
