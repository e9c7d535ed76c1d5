/*
 * Keeps the script document and its sources text in the project's ssenariy folder. A write
 * prepares the JSON, takes the lock, compares versions and only then replaces files, so a refusal
 * at an earlier step leaves the stored document as it was. The other functions create the AI work
 * folder and read or pick script files, both limited to .txt and .md.
 */
#include "ssenariy/ssenariy.hpp"

#include "lib/fayl.hpp"
#include "lib/hujjat.hpp"
#include "lib/ichki_papka.hpp"
#include "lib/tizim_xatosi.hpp"

#include <algorithm>

namespace lumivar::ssenariy {

namespace {

constexpr std::string_view kIchki = "ssenariy";
constexpr std::string_view kIsh = "ish.json";

// A stored or new `versiya`: a non-negative integer, else none.
std::optional<std::uint64_t> versiya(const json& hujjat) {
    if (!hujjat.is_object()) return std::nullopt;
    auto it = hujjat.find("versiya");
    if (it == hujjat.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    // A value built in code from a signed integer is not flagged unsigned by the JSON library, so
    // it is taken here; -1 and 2.0 both give none.
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return std::uint64_t(it->get<std::int64_t>());
    return std::nullopt;
}

bool bosh_joy(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

Natija<json> ssenariy_oqi(const fs::path& papka) {
    auto hujjat = read_json_doc(papka / kIchki, std::string(kIsh), kLoyihaHujjatiChegarasi);
    if (!hujjat) return xato(hujjat.error());
    // The outer result carries a failed read, the inner one a missing document.
    if (!*hujjat) return json(nullptr);
    return std::move(**hujjat);
}

Natija<> ssenariy_yoz(const fs::path& papka, const json& malumot, const std::string& manbalar, const PapkaQulfi& qulf) {
    // Read and written through the held folder, so a folder swapped for a link meanwhile cannot
    // redirect the write.
    auto ichki = ichki_papka_yarat(papka, std::string(kIchki));
    if (!ichki) return xato(shablon("{} faylini yozib bo'lmadi: {}", kIsh, ichki.error()));
    auto tayyor = prepare_json_doc(std::string(kIsh), malumot, kLoyihaHujjatiChegarasi);
    if (!tayyor) return xato(tayyor.error());
    // Locked before the stored version is read, so the comparison and the write below fall under
    // the same lock.
    if (auto olindi = qulfla(qulf, ichki->fd.get()); !olindi) return olindi;
    // Only a readable stored document written by a newer program blocks the write.
    if (auto saqlangan = read_json_doc(ichki->ichidan(), std::string(kIsh), kLoyihaHujjatiChegarasi); saqlangan && *saqlangan) {
        if (auto eski = versiya(**saqlangan)) {
            // A new document without a usable versiya counts as 0: over a stored 3, a 2 or none is
            // refused and 3 passes. A stored document without one blocks nothing.
            if (versiya(malumot).value_or(0) < *eski)
                return xato("ssenariy/ish.json dasturning yangiroq versiyasida yozilgan: dasturni yangilang.");
        }
    }
    if (auto yozildi = store_json_doc_at(ichki->fd.get(), *tayyor); !yozildi) return yozildi;
    // Blank sources leave an existing manbalar.md as it is; ish.json is already stored by now,
    // even if the next write fails.
    if (std::all_of(manbalar.begin(), manbalar.end(), bosh_joy)) return {};
    if (!replace_file_at(ichki->fd.get(), "manbalar.md", manbalar, ".yangi")) return xato("manbalar.md faylini yozib bo'lmadi.");
    return {};
}

Natija<std::string> usta_ai_papka(const Papkalar& papkalar) {
    auto ildiz = app_data_dir(papkalar);
    if (!ildiz) return xato(ildiz.error());
    const fs::path papka = *ildiz / "usta-ai";
    std::error_code ec;
    // Missing parents are created too, and folders that already exist are no error.
    fs::create_directories(papka / "ssenariy" / "kesh", ec);
    if (ec) return xato(tizim_xatosi(ec));
    return papka.string();
}

Natija<Baytlar> skript_oqi(const fs::path& yol) {
    return read_checked_file(yol, {"txt", "md"}, "Skript .txt yoki .md fayl bo'lishi kerak",
                             "Skript fayli juda katta (16 MB dan ortiq)");
}

Natija<std::vector<std::string>> skript_tanla(Dialoglar& dialoglar, const std::string& sarlavha) {
    return pick_files(dialoglar, sarlavha, "Matn", {"txt", "md"});
}

}  // namespace lumivar::ssenariy
