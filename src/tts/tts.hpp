#pragma once
// The speech commands: one chunk synthesised into the project's speech cache (tts_yarat), the cache
// question (tts_holat), the timing-sidecar reader (tts_vaqt), the plain text writer (tts_matn_yoz) and the
// voice list (tts_ovozlar). The long ones block their thread: run them inside a task.
#include "lib/ilova.hpp"
#include "lib/natija.hpp"
#include "tts/format.hpp"
#include "tts/sorov.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace lumivar::tts {

inline constexpr unsigned kUrinishlar = 3;
inline constexpr std::string_view kKalitYoq = "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.";
inline constexpr std::string_view kLimitBelgisi = "[limit] ";  // a spent quota or rate limit, for the page

// The chunk's audio file: {`yol`, `keshdan`}. `kutish_xabari` is told the whole seconds of each wait before it
// starts (may be empty).
Natija<nlohmann::ordered_json> tts_yarat(Ilova& ilova, const fs::path& papka, const Sorov& sorov,
                       std::function<void(std::uint64_t)> kutish_xabari = {});

// Whether each request's cache file is valid, in order; the first failing check ends it.
Natija<std::vector<bool>> tts_holat(const fs::path& papka, const std::vector<Sorov>& sorovlar);

// The sidecar of the ElevenLabs file `yol` inside `papka`/ovoz/tts, or null.
json tts_vaqt(const fs::path& papka, const fs::path& yol);

// `papka`/ovoz/tts-matn.txt written whole.
Natija<> tts_matn_yoz(const fs::path& papka, std::string_view matn);

// Narration files chosen in the open dialog (several at once); empty when cancelled.
Natija<std::vector<std::string>> ovoz_tanla(Dialoglar& dialoglar, const std::string& sarlavha);

// The user's ElevenLabs voices.
Natija<std::vector<OvozYozuvi>> tts_ovozlar(Ilova& ilova);

// The voice samples folder <app data>/ovoz-namunalar, created with its parents and added, with
// everything below it, to the asset scope; answers its path.
Natija<std::string> namuna_papka(Ilova& ilova);

// The `sorovlar` argument: an array of requests.
Natija<std::vector<Sorov>> sorovlar_oqi(const json& v);

}  // namespace lumivar::tts
