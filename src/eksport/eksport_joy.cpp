#include "eksport/eksport_joy.hpp"

#include "eksport/eksport_fayl.hpp"
#include "lib/fayl.hpp"
#include "lib/xizmatlar.hpp"

#include <system_error>

namespace lumivar::eksport {

namespace {

// A failure to look counts as free: the export's own open reports any real problem.
bool bosh(const fs::path& yol) {
    std::error_code ec;
    auto holat = fs::symlink_status(yol, ec);
    return ec || holat.type() == fs::file_type::not_found;
}

}  // namespace

Natija<std::string> eksport_nom(const fs::path& papka, const std::string& nom) {
    // A NUL would cut the probed path short, so the answer could name a taken file.
    if (nom.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return xato("fayl nomi noto'g'ri");
    fs::path nomzod = papka / (nom + ".mp4");
    if (bosh(nomzod)) return nomzod.string();
    for (int n = 1; n <= kNomlarChegarasi; ++n) {
        nomzod = papka / (nom + " (" + std::to_string(n) + ").mp4");
        if (bosh(nomzod)) return nomzod.string();
    }
    return xato("bo'sh nom topilmadi");
}

json eksport_disk(const fs::path& yol) {
    auto bosh_joy = free_disk_space(yol);
    if (!bosh_joy) return nullptr;
    return *bosh_joy;
}

Natija<json> eksport_joy_tanla(Dialoglar& dialoglar, const std::string& sarlavha, const std::string& papka,
                               const std::string& nom) {
    std::error_code ec;
    const std::string boshlangich = fs::is_directory(papka, ec) ? papka : std::string();
    auto tanlov = dialoglar.saqlash(sarlavha, boshlangich, nom, {FaylFiltri{"MP4", {"mp4"}}});
    if (!tanlov) return xato(tanlov.error());
    if (!*tanlov) return json(nullptr);
    auto yol = convert_dialog_path(**tanlov);
    if (!yol) return xato(yol.error());
    // Bytes of a name that are not UTF-8 become U+FFFD where the answer is sent.
    return json(yol->string());
}

Natija<> eksport_korsat(Ochuvchi& ochuvchi, const std::string& yol) {
    const fs::path p(yol);
    std::error_code ec;
    if (yol.find('\0') != std::string::npos || !mp4_nomimi(p) || !fs::is_regular_file(p, ec))
        return xato("fayl topilmadi");
    return show_in_explorer(ochuvchi, p);
}

}  // namespace lumivar::eksport
