/*
 * Writes a project's prompt list, keeping the list it replaces as a backup. An existing list is
 * touched only when the caller allows it, and the answer tells a write (true) from a list left
 * alone (false).
 */
#include "loyiha/promptlar.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"

#include <cerrno>

#include <system_error>

namespace lumivar::loyiha {

namespace {

constexpr const char* kPromptlar = "promptlar.txt";

}  // namespace

Natija<bool> promptlar_yoz(const fs::path& papka, const std::string& matn, bool ustiga) {
    const fs::path yol = papka / kPromptlar;
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as an
    // existing list.
    const bool bor = fs::exists(fs::symlink_status(yol, ec));
    if (bor && !ustiga) return false;
    // The project's reader takes the list up to this size; a longer one is never written.
    if (matn.size() > kLoyihaHujjatiChegarasi)
        return xato(shablon("{} faylini yozib bo'lmadi: {}", kPromptlar, katta_fayl_matni(kLoyihaHujjatiChegarasi)));
    if (bor) {
        auto eski = fd_io::read_file(yol, kLoyihaHujjatiChegarasi);
        if (!eski && eski.error().err == EFBIG)
            return xato(shablon("{} zaxirasini yozib bo'lmadi: {}", kPromptlar, katta_fayl_matni(kLoyihaHujjatiChegarasi)));
        if (!eski) return xato(shablon("{} zaxirasini yozib bo'lmadi: {}", kPromptlar, eski.error().matn));
        // The backup comes before the new list: if reading or saving the old text fails, the
        // function returns with the list unchanged.
        if (auto r = replace_file(papka / "promptlar.bak.txt", *eski, ".yozilmoqda"); !r)
            return xato(shablon("{} zaxirasini yozib bo'lmadi: {}", kPromptlar, r.error()));
    }
    if (auto r = replace_file(yol, matn, ".yangi"); !r)
        return xato(shablon("{} faylini yozib bo'lmadi: {}", kPromptlar, r.error()));
    return true;
}

}  // namespace lumivar::loyiha
