#pragma once
// The road of one AI text request (ai_yoz): settings, checks, the answer cache, the service's address and
// keys, up to three attempts per model with their waits reported, the Gemini fallback models, one retry
// without web search, the cache write and usage counting. ai_keshda asks the cache alone. Blocking: run
// inside a task.
#include "ai/format_yuborish.hpp"
#include "ai/sozlama.hpp"
#include "ai/yozuvlar.hpp"
#include "lib/ilova.hpp"
#include "lib/natija.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::ai {

namespace fs = std::filesystem;

inline constexpr std::string_view kKeshPapkasi = "ssenariy/kesh";  // inside the request folder
inline constexpr std::uint64_t kMatnSoniya = 600;                   // per call
inline constexpr unsigned kMatnUrinishlari = 3;                     // per model

// SHA-256 over the request's pieces, each followed by a zero byte (service, model, system text, text,
// search flag, the other service's address, each image, the extra parameters); 32 raw bytes. `yangidan`
// is not a piece.
std::string request_digest(const Sorov& sorov, std::string_view boshqaUrl);

// `papka`/ssenariy/kesh/{xizmat}-{16 hex digits}.json; `boshqaUrl` counts only for "boshqa".
fs::path answer_cache_path(const fs::path& papka, const Sorov& sorov, std::string_view boshqaUrl);

// The request checked, then its cached answer (with `keshdan` true); none when `yangidan` is set or the
// file is missing, unreadable or not an answer.
Natija<std::optional<Javob>> lookup_cached_answer(const fs::path& papka, const Sorov& sorov,
                                                  std::string_view boshqaUrl);

// Gemini's fallback models for the request's model, in order; none for the other services.
std::vector<std::string> fallback_models(const Sorov& sorov);

// The request with its own model, then, while the model is busy, with each fallback model in turn
// (the answer then names it in `zaxira`). A non-busy failure of a fallback hands its quota mark to `u`.
Natija<Javob> try_with_fallback_models(tarmoq::UrinishSozlamasi& u, const Sorov& sorov,
                                       const std::vector<std::string>& zaxiralar);

// Where a service's requests go, its first stored key and the settings they were read with.
struct XizmatManzili {
    std::string manzil;
    std::string kalit;  // empty only for "boshqa"
    Sozlama sozlama;
};
Natija<XizmatManzili> resolve_service_target(Ilova& ilova, std::string_view xizmat);

// ai_yoz. `kutish_xabari` is told the whole seconds of each wait before it starts (may be empty).
Natija<Javob> write_with_ai(Ilova& ilova, const fs::path& papka, Sorov sorov,
                            std::function<void(std::uint64_t)> kutish_xabari = {});

// ai_keshda: whether a readable cached answer exists for the request as the settings complete it.
Natija<bool> ai_keshda(Ilova& ilova, const fs::path& papka, Sorov sorov);

}  // namespace lumivar::ai
