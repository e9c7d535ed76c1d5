/*
 * Reads and writes small files in a project's subfolders, with every entry point checking the bare
 * name before it builds a path. Reads then go through a look-up, a size limit and a UTF-8 check,
 * and keep an absent file apart from a failed read. Text and picture writes meet in one helper,
 * which opens the subfolder and replaces the file through that descriptor. The aqlli functions
 * apply the same steps to a fixed subfolder, and one of them hands a page to the opener.
 */
#include "loyiha/ish_fayllari.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/ichki_papka.hpp"
#include "lib/xizmatlar.hpp"
#include "lib/tizim_xatosi.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace lumivar::loyiha {

namespace {

constexpr std::size_t kOzakChegarasi = 60;
constexpr std::string_view kNomNotogri = "Fayl nomi noto'g'ri.";
constexpr std::string_view kOqibBolmadi = "{} faylini o'qib bo'lmadi: {}";
constexpr std::string_view kYozibBolmadi = "{} faylini yozib bo'lmadi: {}";

bool ozak_belgisi(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// Writes bytes that already passed the name rule, in the subfolder opened once.
Natija<std::string> yoz(const fs::path& papka, std::string_view ichki, const std::string& nom, std::string_view baytlar,
                        const PapkaQulfi& qulf = {}) {
    // Checked before the subfolder is made, so refused bytes leave nothing on disk.
    if (baytlar.size() > kIshFayliChegarasi) return xato("Fayl juda katta.");
    auto joy = ichki_papka_yarat(papka, std::string(ichki));
    if (!joy) return xato(shablon("{} papkasini yaratib bo'lmadi: {}", ichki, joy.error()));
    // The lock and the write get the same descriptor, so both act on one folder even if its path
    // is swapped in between. A failed lock ends the call before any byte is written.
    if (auto olindi = qulfla(qulf, joy->fd.get()); !olindi) return xato(olindi.error());
    if (auto yozildi = replace_file_at(joy->fd.get(), nom, baytlar, ".yangi"); !yozildi)
        return xato(shablon(kYozibBolmadi, nom, yozildi.error()));
    return (joy->yol / nom).string();
}

}  // namespace

bool ish_nomi_togrimi(std::string_view nom, Kengaytmalar kengaytmalar) {
    auto nuqta = nom.rfind('.');
    // The last dot's index is also the stem's length: ".json" gives 0 and is refused, a stem of 60
    // passes and one of 61 does not.
    if (nuqta == std::string_view::npos || nuqta < 1 || nuqta > kOzakChegarasi) return false;
    std::string_view ozak = nom.substr(0, nuqta);
    // Neither a dot nor a slash is allowed in the stem, so "a.b.json" fails on "a.b" and
    // "../a.json" on "../a".
    if (!std::all_of(ozak.begin(), ozak.end(), ozak_belgisi)) return false;
    return std::find(kengaytmalar.begin(), kengaytmalar.end(), nom.substr(nuqta + 1)) != kengaytmalar.end();
}

Natija<std::optional<std::string>> ish_fayli_oqi(const fs::path& papka, std::string_view ichki,
                                                 const std::string& nom) {
    if (!ish_nomi_togrimi(nom, kMatnKengaytmalari)) return xato(std::string(kNomNotogri));
    const fs::path yol = papka / ichki / nom;
    auto oqib_bolmadi = [&](const std::string& sabab) { return xato(shablon(kOqibBolmadi, nom, sabab)); };

    // Only a document that is not there reads as null: one that exists but cannot be read must
    // not look missing, or its owner would write defaults over it.
    struct stat st;
    if (::stat(yol.c_str(), &st) != 0) {
        if (fd_io::missing(errno)) return std::nullopt;
        return oqib_bolmadi(fd_io::system_text(errno));
    }
    if (static_cast<std::uint64_t>(st.st_size) > kIshFayliChegarasi) return xato(shablon("{} juda katta.", nom));

    auto matn = fd_io::read_file(yol, kIshFayliChegarasi);
    // A file removed between the look-up and the read still counts as absent, not as a failure.
    if (!matn && fd_io::missing(matn.error().err)) return std::nullopt;
    if (!matn && matn.error().err == EFBIG) return xato(shablon("{} juda katta.", nom));  // grew since the look-up
    if (!matn) return oqib_bolmadi(matn.error().matn);
    if (!valid_utf8(*matn)) return oqib_bolmadi("not valid UTF-8 text");
    return std::move(*matn);
}

Natija<std::string> ish_fayli_yoz(const fs::path& papka, std::string_view ichki, const std::string& nom,
                                  std::string_view matn, const PapkaQulfi& qulf) {
    if (!ish_nomi_togrimi(nom, kMatnKengaytmalari)) return xato(std::string(kNomNotogri));
    return yoz(papka, ichki, nom, matn, qulf);
}

Natija<std::string> ish_rasmi_yoz(const fs::path& papka, std::string_view ichki, const std::string& nom,
                                  std::string_view baytlar) {
    if (!ish_nomi_togrimi(nom, kRasmKengaytmalari)) return xato(std::string(kNomNotogri));
    const bool png = nom.ends_with(".png");
    // The name rule has left only png and jpg, so a name that is not .png must be .jpg. Just the
    // leading bytes are compared; the rest of the picture is not examined.
    const bool mos = png ? baytlar.starts_with("\x89PNG") : baytlar.starts_with("\xFF\xD8\xFF");
    if (!mos) return xato("Rasm turi nomiga mos emas.");
    return yoz(papka, ichki, nom, baytlar);
}

Natija<json> aqlli_oqi(const fs::path& papka, const std::string& nom) {
    auto matn = ish_fayli_oqi(papka, "aqlli", nom);
    if (!matn) return xato(matn.error());
    // The outer result carries failure and the inner optional absence, so an empty document stays
    // an empty string and only an absent one becomes null.
    if (!*matn) return json(nullptr);
    return json(std::move(**matn));
}

Natija<std::string> aqlli_yoz(const fs::path& papka, const std::string& nom, const std::string& matn,
                              const PapkaQulfi& qulf) {
    return ish_fayli_yoz(papka, "aqlli", nom, matn, qulf);
}

Natija<> aqlli_och(Ochuvchi& ochuvchi, const fs::path& papka, const std::string& nom) {
    if (!ish_nomi_togrimi(nom, kMatnKengaytmalari)) return xato(std::string(kNomNotogri));
    const fs::path yol = papka / "aqlli" / nom;
    std::error_code ec;
    // The name rule also admits json and txt, hence the separate .html test. With `ec` a failed
    // look-up gives false instead of throwing, and is answered as a page not found.
    if (!nom.ends_with(".html") || !fs::is_regular_file(yol, ec)) return xato("Sahifa topilmadi.");
    // An absolute path, so that the opener never takes it for one of its options.
    fs::path toliq = fs::absolute(yol, ec);
    if (ec) return xato(tizim_xatosi(ec));
    return open_url_with_explorer(ochuvchi, toliq.string());
}

}  // namespace lumivar::loyiha
