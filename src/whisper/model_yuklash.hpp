#pragma once
// The recogniser's model file in the per-user whisper folder: whether a usable one is there, and its
// download, proved by its SHA-256 digest before it takes its final name.
#include "lib/bekor.hpp"
#include "lib/chaqiruv.hpp"
#include "whisper/holat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::whisper {

namespace fs = std::filesystem;

inline constexpr std::string_view kModelNomi = "ggml-small-q5_1.bin";
inline constexpr std::string_view kQismNomi = "ggml-small-q5_1.qism";  // the download until it is proved
inline constexpr std::uint64_t kModelHajmi = 190'085'487;
// A second download while one runs (in this program or another copy of it) is refused with this.
inline constexpr std::string_view kYuklanmoqda = "Model allaqachon yuklanmoqda.";
// Free space a download needs: the model and 50,000,000 bytes to spare.
inline constexpr std::uint64_t kKerakliJoy = kModelHajmi + 50'000'000;

// Where a model comes from and the digest its bytes must have.
struct ModelManbasi {
    std::string url;
    std::string sha256;  // 64 lower-case hexadecimal digits
    std::uint64_t hajm = kModelHajmi;  // its size: a body that runs on past it is stopped there
};

// A body longer than the model's size and this much to spare is stopped with kJudaKatta.
inline constexpr std::uint64_t kOrtiqcha = 1'048'576;
inline constexpr std::string_view kJudaKatta =
    "Yuklanayotgan fayl modeldan katta, yuklash to'xtatildi. Qayta urinib ko'ring.";

// The published model: its address on the model-hosting service (LUMIVAR_URL_MODEL may point it at a
// loopback fake) and its published digest.
ModelManbasi model_manbasi();

// The download into the existing folder `papka`, given what the command measured (the volume's free
// bytes, none when unknown) and where the model comes from; `hisobot` receives the byte totals.
// Fails with the command's sentences; a failure after the partial file was created removes it. The
// partial file is locked while it is written, so a concurrent download refuses rather than truncate it.
Natija<> model_yuklash(const fs::path& papka, std::optional<std::uint64_t> bosh_joy, const BekorHisob& bekor,
                       const ModelManbasi& manba, const std::function<void(std::uint64_t)>& hisobot);

// model_yukla {kanal}: the published model into whisper_dir, with the byte totals on `kanal`.
Natija<> model_yukla(const Papkalar& papkalar, Whisper& holat, const Kanal& kanal);

// model_holati {}: {"bor": a model file of exactly the model's size is there, "hajm": that size}.
Natija<nlohmann::json> model_holati(const Papkalar& papkalar);

}  // namespace lumivar::whisper
