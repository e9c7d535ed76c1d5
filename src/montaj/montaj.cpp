#include "montaj/montaj.hpp"

#include "lib/fayl.hpp"
#include "lib/ichki_papka.hpp"

namespace lumivar::montaj {

namespace {

constexpr std::string_view kNomXato = "Fayl nomi noto'g'ri.";

bool ozak_harfi(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

fs::path musiqa_joyi(const fs::path& papka) { return papka / "ovoz" / "musiqa"; }

}  // namespace

bool musiqa_nomimi(std::string_view nom) {
    constexpr std::string_view kengaytma = ".wav";
    if (!nom.ends_with(kengaytma)) return false;
    const std::string_view ozak = nom.substr(0, nom.size() - kengaytma.size());
    if (ozak.empty() || ozak.size() > 60) return false;
    for (char c : ozak)
        if (!ozak_harfi(c)) return false;
    return true;
}

Natija<nlohmann::json> musiqa_bormi(const fs::path& papka, const std::string& nom) {
    if (!musiqa_nomimi(nom)) return xato(std::string(kNomXato));
    const fs::path yol = musiqa_joyi(papka) / nom;
    std::error_code ec;
    // A link or folder under the name is not a stored piece.
    if (!fs::is_regular_file(fs::symlink_status(yol, ec))) return nlohmann::json(nullptr);
    return nlohmann::json(yol.string());
}

Natija<std::string> musiqa_yoz(const fs::path& papka, const std::string& nom, std::string_view baytlar) {
    if (!musiqa_nomimi(nom)) return xato(std::string(kNomXato));
    if (baytlar.size() > kMusiqaChegarasi) return xato("Musiqa juda katta.");
    if (baytlar.size() < 44 || !baytlar.starts_with("RIFF") || baytlar.substr(8, 4) != "WAVE") return xato("WAV fayl emas.");
    auto joy = ichki_papka_yarat(papka, "ovoz/musiqa");
    if (!joy) return xato(shablon("ovoz/musiqa papkasini yaratib bo'lmadi: {}", joy.error()));
    if (auto yozildi = replace_file_at(joy->fd.get(), nom, baytlar, ".wav.yangi"); !yozildi)
        return xato(shablon("{} faylini yozib bo'lmadi: {}", nom, yozildi.error()));
    return (joy->yol / nom).string();
}

Natija<nlohmann::json> srt_tanla(Dialoglar& dialoglar, const std::string& sarlavha) {
    auto javob = dialoglar.fayllar(sarlavha, {FaylFiltri{"SRT", {"srt"}}}, false);
    if (!javob) return xato(javob.error());
    if (!*javob || (*javob)->empty()) return nlohmann::json(nullptr);
    auto yol = convert_dialog_path((*javob)->front());
    if (!yol) return xato(yol.error());
    return nlohmann::json(utf8_lossy(yol->native()));
}

Natija<Baytlar> srt_oqi(const fs::path& yol) {
    return read_checked_file(yol, {"srt"}, "Bu SRT fayl emas", "SRT fayl juda katta (16 MB dan ortiq)");
}

Natija<std::string> kutubxona_papka(const Papkalar& papkalar) { return (papkalar.resurslar() / "kutubxona").string(); }

}  // namespace lumivar::montaj
