#pragma once
// The per-user document store: the application-data folder and the JSON documents kept in it (and,
// with the same writer, in project folders).
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivar {

namespace fs = std::filesystem;
using json = nlohmann::json;

// <data root>/uz.lumivar.app, looked up afresh each call and never created; the root's failure
// (kUyPapkasiTopilmadi) when it cannot be found.
Natija<fs::path> app_data_dir(const Papkalar& papkalar);
Natija<fs::path> whisper_dir(const Papkalar& papkalar);  // app_data_dir / "whisper"

// The largest document of each kind. Its reader refuses a larger file by its size before reading a
// byte of it, and its writer never writes one, so that nothing it stores becomes unreadable.
// A project's documents (loyiha.json, the script work, the narration's words, the prompt list, work
// files): a script file may be 16 MiB, and the project keeps it whole and again cut into its scenes;
// realistic projects are a few MiB.
inline constexpr std::size_t kLoyihaHujjatiChegarasi = std::size_t{32} << 20;
// Per-user documents (settings, lists, the library) unless their owner keeps more: the library
// documents travel in packages, whose reader takes them up to 5 MiB; the others are far smaller.
inline constexpr std::size_t kFoydalanuvchiHujjatiChegarasi = std::size_t{5} << 20;

// The most values (each scalar, array and object) a document of a kind may hold, by the kind's size
// limit. A parse costs time and memory by its values, not its bytes: 32 MiB of `[[[[0]]]],` is some
// 16 million values. The writer puts every value on a line of its own, and realistic documents take
// over 20 bytes a value there (a project's clips 23, word timings 22), their densest parts (the
// [start, end] intervals of speech, a subtitle's word starts) 17 to 20. So one value per 16 bytes of
// the limit admits every realistic document the limit admits (a 32 MiB project of some 30,000 clips
// holds 1.4 million), while a small hostile file costs no more than a realistic one of its kind's
// size. A small kind keeps the 500,000 it always had; no kind gets more than a project document, so
// one bound also covers a request that carries any document. The reader refuses more before building
// them; the writer counts before it writes.
inline constexpr std::size_t kHujjatQiymatlari = 500'000;
inline constexpr std::size_t kEngKopQiymat = kLoyihaHujjatiChegarasi / 16;  // 2,097,152
constexpr std::size_t hujjat_qiymatlari(std::size_t chegara) {
    return std::clamp(chegara / 16, kHujjatQiymatlari, kEngKopQiymat);
}

// The description of a file over its kind's limit: "fayl 32 MB dan katta".
std::string katta_fayl_matni(std::size_t chegara);

// Reads `nom` in `papka`, a document of at most `chegara` bytes. std::nullopt when the file (or the
// folder) does not exist; otherwise "{} faylini o'qib bo'lmadi: {}" or "{} fayli buzilgan: {}" with
// `nom` and the description (a larger file is "buzilgan" with katta_fayl_matni, and is never read;
// one of more than hujjat_qiymatlari(chegara) values is "buzilgan" too).
Natija<std::optional<json>> read_json_doc(const fs::path& papka, const std::string& nom, std::size_t chegara);
// As above, noting where a key was given again in its object (see json_oqi).
Natija<std::optional<json>> read_json_doc(const fs::path& papka, const std::string& nom, std::size_t chegara,
                                          std::vector<json::json_pointer>& takrorlar);

// Writes `qiymat` as `nom` in `papka` through a temporary "<nom>.<random>.yozilmoqda" of its own and a
// rename, creating the folder; a value of more than hujjat_qiymatlari(chegara) values ("{} dan ortiq
// qiymat", counted before anything is serialised) or a text over `chegara` bytes (katta_fayl_matni),
// the reader's limits, is refused with "{} faylini yozib bo'lmadi: {}".
// When the value's `versiya` rises above the stored one, the stored bytes are first kept as
// "<nom less .json>.v<old>.bak.json", never overwriting an existing backup.
// A version is a plain non-negative integer: parsed digits, or a positive integer built in code
// (json(0) built in code is indistinguishable from a parsed -0 and counts as none; use 0u).
Natija<> write_json_files(const fs::path& papka, const std::string& nom, const json& qiymat, std::size_t chegara);

// A per-user document `nom` of at most `chegara` bytes in the app-data folder: its value, or null
// when it does not exist yet.
Natija<json> read_user_doc(const Papkalar& papkalar, const std::string& nom, std::size_t chegara);
// Writes a per-user document `nom` in the app-data folder with write_json_files.
Natija<> write_user_doc(const Papkalar& papkalar, const std::string& nom, const json& qiymat, std::size_t chegara);

// The writer's exact bytes: two-space indent, keys in ascending byte order, non-ASCII unescaped,
// numbers in shortest round-trip form, no final newline. Invalid UTF-8 in a string becomes U+FFFD
// here, whereas the writer refuses it.
std::string json_matni(const json& qiymat);

}  // namespace lumivar
