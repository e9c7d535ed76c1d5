#pragma once
// Key tests and cancellation: ai_sina proves a text service works as configured, kalit_sina_n proves one
// stored Gemini key works; both send the same tiny request once. ai_bekor stops running AI text and image
// requests (never a test).
#include "ai/holat.hpp"
#include "lib/ilova.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::ai {

inline constexpr std::string_view kSinovMatni = "Reply with the single word OK.";
inline constexpr std::uint64_t kSinovSoniya = 30;
inline constexpr std::size_t kSinovJavobi = 80;  // characters of the reply shown

// The test request sent once to `manzil` with exactly this key: no pool, no key-switch event, one attempt,
// a cancel signal of its own. The reply trimmed and cut to 80 characters, or the failure's sentence.
// Nothing is cached or counted.
Natija<std::string> test_service_key(const std::string& manzil, const std::string& kalit, const std::string& xizmat,
                                     const std::string& model, std::optional<nlohmann::json> qoshimcha,
                                     std::uint64_t soniya = kSinovSoniya);

// The service as the settings have it: its first stored key, its model and, for "boshqa", its address and
// extra parameters.
Natija<std::string> ai_sina(Ilova& ilova, std::string_view xizmat);

// The stored Gemini key at `n` (from 0); on success its pool state is dropped, so a cooling or rejected key
// is usable again at once.
Natija<std::string> kalit_sina_n(Ilova& ilova, std::string_view xizmat, std::uint64_t n);

// Raises the AI cancel signal: every running text and image request stops at its next check.
void ai_bekor(Ai& ai);

}  // namespace lumivar::ai
