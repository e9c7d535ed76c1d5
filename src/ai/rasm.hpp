#pragma once
// Scene pictures drawn by a Gemini image model (`rasm_yarat`): the request's checks, its interactions body,
// the picture read out of the answer, and the whole call, which stores the picture as the scene's next free
// variant. It shares the endpoint, the key pool and the attempt loop with the text requests, but has no
// fallback models, no web search, no answer cache and no usage accounting.
#include "ai/holat.hpp"
#include "ai/sozlama.hpp"
#include "ai/yozuvlar.hpp"
#include "lib/ilova.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::ai {

inline constexpr std::uint64_t kRasmSoniya = 300;         // time-out of one image call
inline constexpr unsigned kRasmUrinishlari = 3;
inline constexpr std::size_t kRasmPromptUzunligi = 400'000;  // characters of the prompt
inline constexpr std::size_t kRasmJavobMatni = 300;       // characters of a text answer quoted back
// Models whose thinking is turned down to its least.
inline constexpr std::string_view kTezRasmModeli = "gemini-nano-banana-2";

// A blank (all white space) model or size becomes the settings' `rasmModel` or `rasmOlcham`.
void apply_image_settings(RasmSorov& sorov, const Sozlama& sozlama);

// The first failing check's message: model, prompt, ratio and size, the number of samples, the samples.
Natija<> validate_image_request(const RasmSorov& sorov);

// The Gemini interactions body of a checked request.
json build_image_body(const RasmSorov& sorov);

// The PNG or JPEG bytes of the answer's first image block, or why there are none (a broken or unknown
// picture, the text the model wrote instead, or nothing at all).
Natija<std::string> read_image_answer(const json& javob);

// The body of `rasm_yarat`: draws one picture with a stored Gemini key and saves it under papka/rasm as the
// scene's next free variant; its full path. `kutish` is told the whole seconds of each wait before another
// attempt, before the wait starts. A cancel (`ai_bekor`) after the call began fails with "bekor".
Natija<std::string> generate_image(Ilova& ilova, Ai& ai, const std::filesystem::path& papka, const std::string& sahna,
                                   RasmSorov sorov, const std::function<void(std::uint64_t soniya)>& kutish);

}  // namespace lumivar::ai
