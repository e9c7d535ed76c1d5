#include "loyiha/paket.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"

#include <map>
#include <string>
#include <system_error>

namespace lumivar::loyiha {

namespace {

// A package is hand-made text; anything larger is not one.
constexpr std::size_t kFaylChegarasi = 16u << 20;
constexpr std::size_t kPromptlarChegarasi = 10000;

Natija<std::string> matn_oqi(const fs::path& yol) {
    auto baytlar = fd_io::read_file(yol, kFaylChegarasi);
    if (!baytlar) return xato(std::move(baytlar.error().matn));
    if (baytlar->size() > kFaylChegarasi) return xato("fayl 16 MB dan katta");
    return utf8_lossy(*baytlar);
}

json ixtiyoriy_matn(const fs::path& yol) {
    auto matn = matn_oqi(yol);
    return matn ? json(*matn) : json(nullptr);
}

// Every ".txt" file of the folder, by name in byte order; a missing folder gives none.
Natija<json> promptlar(const fs::path& papka) {
    std::map<std::string, fs::path> fayllar;
    std::error_code ec;
    for (fs::directory_iterator it(papka, ec), oxir; !ec && it != oxir; it.increment(ec)) {
        const std::string nom = it->path().filename().native();
        std::error_code ec2;
        if (!nom.ends_with(".txt") || !fs::is_regular_file(it->path(), ec2)) continue;
        fayllar.emplace(nom, it->path());
        if (fayllar.size() > kPromptlarChegarasi) return xato(shablon("{}: fayllar juda ko'p", papka.filename().string()));
    }
    json out = json::object();
    for (const auto& [nom, yol] : fayllar) {
        auto matn = matn_oqi(yol);
        if (!matn) return xato(shablon("{} faylini o'qib bo'lmadi: {}", utf8_lossy(nom), matn.error()));
        out[utf8_lossy(nom)] = std::move(*matn);
    }
    return out;
}

}  // namespace

Natija<json> paket_oqi(const fs::path& papka) {
    const fs::path csv = papka / "montaj.csv";
    std::error_code ec;
    if (!fs::exists(csv, ec)) return xato("Bu papkada montaj.csv yo'q: stickman paketi emas.");
    auto montaj = matn_oqi(csv);
    if (!montaj) return xato(shablon("montaj.csv faylini o'qib bo'lmadi: {}", montaj.error()));
    auto rasm = promptlar(papka / "rasm");
    if (!rasm) return xato(rasm.error());
    auto video = promptlar(papka / "video");
    if (!video) return xato(video.error());
    json out = json::object();
    out["montaj"] = std::move(*montaj);
    out["boblar"] = ixtiyoriy_matn(papka / "boblar.txt");
    out["rasmPromptlari"] = std::move(*rasm);
    out["videoPromptlari"] = std::move(*video);
    out["skript"] = ixtiyoriy_matn(papka / "01-skript.md");
    return out;
}

}  // namespace lumivar::loyiha
