#pragma once
// The speech recogniser run as a child process: job WAV files in <whisper>/ish, the command line,
// progress read from its error stream, the inactivity time-out, cancellation and its JSON output.
#include "lib/chaqiruv.hpp"
#include "whisper/holat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::whisper {

namespace fs = std::filesystem;

inline constexpr std::string_view kBand = "Whisper hozir boshqa ovozni tanimoqda. U tugagach qayta urinib ko'ring.";

// The 44-byte header of a 16 kHz mono 16-bit PCM WAV whose samples take `n` bytes.
std::string wav_sarlavhasi(std::uint32_t n);

// Job WAV in the existing-or-created folder `papka`/ish: the next job number, "Ovoz juda uzun" for a
// body whose sizes would not fit the header's 32-bit fields.
Natija<std::string> wav_yoz(const fs::path& papka, Whisper& holat, std::string_view baytlar);

// whisper_wav: the uploaded samples as a job file in whisper_dir.
Natija<std::string> whisper_wav(const Papkalar& papkalar, Whisper& holat,
                                Natija<std::reference_wrapper<Baytlar>> yuklama);

// "-t": half the logical processors when there are more than 5, else 2; at most 8.
unsigned iplar_soni(unsigned protsessorlar);

// The inactivity time-out for audio of `soniya` seconds: that long, but never under 300 s.
std::chrono::seconds sukut_muddati(std::uint64_t soniya);

// The recogniser's arguments after its own path, in the order it receives them.
std::vector<std::string> buyruq_qatori(std::string_view id, std::string_view til, unsigned iplar, bool dtw);

// A progress line's percentage ("... progress =  42%"), or none when the line is not one.
std::optional<std::uint64_t> foiz_satri(std::string_view satr);

// The largest result read back. The longest narration the program takes is one upload of at most
// 512 MiB of 16 kHz 16-bit samples: 16,777 s, some 4.7 hours. Fast narration is 3 words a second,
// an Uzbek word some 3 of the recogniser's tokens, and its full JSON output spends 254 bytes on a
// token with its times, offsets, id, probability and DTW time: 16,777 x 3 x 3 x 254 B = 37 MiB, plus
// about 1 MiB for the segments around them. 64 MiB leaves room beyond that; anything larger is no
// honest result, and would come back to the page as a JSON answer larger still.
inline constexpr std::size_t kNatijaChegarasi = std::size_t{64} << 20;

// How one recognition runs: where, with which program, and its limits (tests shorten them).

struct Sozlama {
    fs::path papka;   // the whisper folder: the working folder, with the model and ish/
    fs::path dastur;  // the recogniser
    unsigned protsessorlar = 1;
    // Replaces the time-out computed from the audio length.
    std::optional<std::chrono::milliseconds> sukut;
    // The largest result file read back; a larger one fails the run.
    std::size_t natija_chegarasi = kNatijaChegarasi;
};

// One recognition of job `id`: {json, dtw}. `foizda` receives the percentages.
Natija<tartibli_json> tanib_ol(Whisper& holat, const Sozlama& sozlama, std::string_view id, std::string_view til,
                                std::uint64_t soniya, const std::function<void(std::uint64_t)>& foizda);

// whisper_ishla {id, til, soniya, kanal} with the recogniser from the resource folder.
Natija<tartibli_json> whisper_ishla(const Papkalar& papkalar, Whisper& holat, std::string_view id,
                                     std::string_view til, std::uint64_t soniya, const Kanal& kanal);

}  // namespace lumivar::whisper
