#include "loyiha/promptlar.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"

#include <system_error>

namespace lumivar::loyiha {

namespace {

constexpr const char* kPromptlar = "promptlar.txt";

}  // namespace

Natija<bool> promptlar_yoz(const fs::path& papka, const std::string& matn, bool ustiga) {
    const fs::path yol = papka / kPromptlar;
    std::error_code ec;
    const bool bor = fs::exists(fs::symlink_status(yol, ec));
    if (bor && !ustiga) return false;
    if (bor) {
        auto eski = fd_io::read_file(yol);
        if (!eski) return xato(shablon("{} zaxirasini yozib bo'lmadi: {}", kPromptlar, eski.error().matn));
        if (auto r = replace_file(papka / "promptlar.bak.txt", *eski, ".yozilmoqda"); !r)
            return xato(shablon("{} zaxirasini yozib bo'lmadi: {}", kPromptlar, r.error()));
    }
    if (auto r = replace_file(yol, matn, ".yangi"); !r)
        return xato(shablon("{} faylini yozib bo'lmadi: {}", kPromptlar, r.error()));
    return true;
}

}  // namespace lumivar::loyiha
