#pragma once
// The per-user document store: the application-data folder and the JSON documents kept in it (and,
// with the same writer, in project folders).
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The step of a versioned write (hujjat_versiya.hpp) between opening the document's folder and touching
// anything in it: given the held folder, it takes the document's lock and checks the write's base there.
// A writer that takes one calls it once, before it reads or writes there, acts only on that folder
// afterwards, and stops at its failure. An empty one does nothing.
using PapkaQulfi = std::function<Natija<>(int papka)>;
inline Natija<> qulfla(const PapkaQulfi& qulf, int papka) { return qulf ? qulf(papka) : Natija<>{}; }

// A value made ready to be stored as the document `nom`: the writer's bytes and the value's version.
struct TayyorHujjat {
    std::string nom;
    std::string matn;
    std::optional<std::uint64_t> versiya;
    std::size_t chegara;
};
// A value of more than hujjat_qiymatlari(chegara) values ("{} dan ortiq qiymat", counted before
// anything is serialised) or a text over `chegara` bytes (katta_fayl_matni), the reader's limits, is
// refused with "{} faylini yozib bo'lmadi: {}". Touches no file, so it may run before a lock is taken.
Natija<TayyorHujjat> prepare_json_doc(const std::string& nom, const json& qiymat, std::size_t chegara);
// Stores a prepared document in the held folder `papka`: when its `versiya` rises above the stored
// one, the stored bytes are first kept as "<nom less .json>.v<old>.bak.json", never overwriting an
// existing backup; then the bytes go through a temporary "<nom>.<random>.yozilmoqda" of its own and a
// rename. Every step acts on `papka`, never on a path, and never through a link planted in it.
Natija<> store_json_doc_at(int papka, const TayyorHujjat& hujjat);

// Writes `qiymat` as `nom` in `papka`, creating the folder, which is opened once: prepare_json_doc,
// then `qulf`, then store_json_doc_at, all in that folder.
// A version is a plain non-negative integer: parsed digits, or a positive integer built in code
// (json(0) built in code is indistinguishable from a parsed -0 and counts as none; use 0u).
Natija<> write_json_files(const fs::path& papka, const std::string& nom, const json& qiymat, std::size_t chegara,
                          const PapkaQulfi& qulf = {});
// As write_json_files, in the held folder `papka`.
Natija<> write_json_files_at(int papka, const std::string& nom, const json& qiymat, std::size_t chegara,
                             const PapkaQulfi& qulf = {});

// A per-user document `nom` of at most `chegara` bytes in the app-data folder: its value, or null
// when it does not exist yet.
Natija<json> read_user_doc(const Papkalar& papkalar, const std::string& nom, std::size_t chegara);
// Writes a per-user document `nom` in the app-data folder with write_json_files.
Natija<> write_user_doc(const Papkalar& papkalar, const std::string& nom, const json& qiymat, std::size_t chegara,
                        const PapkaQulfi& qulf = {});

// The writer's exact bytes: two-space indent, keys in ascending byte order, non-ASCII unescaped,
// numbers in shortest round-trip form, no final newline. Invalid UTF-8 in a string becomes U+FFFD
// here, whereas the writer refuses it.
std::string json_matni(const json& qiymat);

}  // namespace lumivar
