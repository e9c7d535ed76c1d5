/*
 * Reads a prompt package folder into one JSON object, with the file texts as strings. One byte
 * budget is passed by reference through each read, so the order of reads decides which file meets
 * its end. The scene table must be readable, and a prompt file that fails ends the whole read,
 * while the chapter list and the script may fail and become null.
 */
#include "loyiha/paket.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <system_error>

namespace lumivar::loyiha {

namespace {

// A package is hand-made text: each file at most 16 MiB, the whole answer at most 64 MiB.
constexpr std::size_t kFaylChegarasi = 16u << 20;
constexpr std::size_t kPaketChegarasi = 64u << 20;
constexpr std::size_t kPromptlarChegarasi = 10000;

// What is left of the answer's budget.
struct Qoldiq {
    std::size_t bayt = kPaketChegarasi;
};

Natija<std::string> matn_oqi(const fs::path& yol, Qoldiq& qoldiq) {
    auto baytlar = fd_io::read_file(yol, kFaylChegarasi);
    if (!baytlar && baytlar.error().err == EFBIG) return xato("fayl 16 MB dan katta");
    if (!baytlar) return xato(std::move(baytlar.error().matn));
    if (baytlar->size() > qoldiq.bayt) return xato("paket 64 MB dan katta");
    // Charged before the UTF-8 check, so an optional file refused for its encoding still uses up
    // budget.
    qoldiq.bayt -= baytlar->size();
    if (!valid_utf8(*baytlar)) return xato("matn UTF-8 emas");
    return std::move(*baytlar);
}

// Any failure gives null, not just a missing file: one over a size limit or not in UTF-8 does too.
json ixtiyoriy_matn(const fs::path& yol, Qoldiq& qoldiq) {
    auto matn = matn_oqi(yol, qoldiq);
    return matn ? json(*matn) : json(nullptr);
}

// Every ".txt" file of the folder, by name in byte order; a missing folder gives none.
Natija<json> promptlar(const fs::path& papka, Qoldiq& qoldiq) {
    std::map<std::string, fs::path> fayllar;
    std::error_code ec;
    for (fs::directory_iterator it(papka, ec), oxir; !ec && it != oxir; it.increment(ec)) {
        const std::string nom = it->path().filename().native();
        std::error_code ec2;
        if (!nom.ends_with(".txt") || !fs::is_regular_file(it->path(), ec2)) continue;
        fayllar.emplace(nom, it->path());
        // Checked after the insert: 10000 files pass and the 10001st ends the read.
        if (fayllar.size() > kPromptlarChegarasi) return xato(shablon("{}: fayllar juda ko'p", papka.filename().string()));
    }
    json out = json::object();
    for (const auto& [nom, yol] : fayllar) {
        auto matn = matn_oqi(yol, qoldiq);
        if (!matn) return xato(shablon("{} faylini o'qib bo'lmadi: {}", utf8_lossy(nom), matn.error()));
        // JSON text must be UTF-8 and a file name need not be, so the key is the converted name.
        out[utf8_lossy(nom)] = std::move(*matn);
    }
    return out;
}

}  // namespace

Natija<json> paket_oqi(const fs::path& papka) {
    const fs::path csv = papka / "montaj.csv";
    std::error_code ec;
    if (!fs::exists(csv, ec)) return xato("Bu papkada montaj.csv yo'q: stickman paketi emas.");
    Qoldiq qoldiq;
    auto montaj = matn_oqi(csv, qoldiq);
    if (!montaj) return xato(shablon("montaj.csv faylini o'qib bo'lmadi: {}", montaj.error()));
    // With the scene table, these two take at most 3 × 16 = 48 MiB, which leaves at least 16 MiB
    // for the prompts.
    json boblar = ixtiyoriy_matn(papka / "boblar.txt", qoldiq);
    json skript = ixtiyoriy_matn(papka / "01-skript.md", qoldiq);
    auto rasm = promptlar(papka / "rasm", qoldiq);
    if (!rasm) return xato(rasm.error());
    auto video = promptlar(papka / "video", qoldiq);
    if (!video) return xato(video.error());
    json out = json::object();
    out["montaj"] = std::move(*montaj);
    out["boblar"] = std::move(boblar);
    out["rasmPromptlari"] = std::move(*rasm);
    out["videoPromptlari"] = std::move(*video);
    out["skript"] = std::move(skript);
    return out;
}

}  // namespace lumivar::loyiha
