#include "loyiha/sahna_nusxa.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/ichki_papka.hpp"
#include "loyiha/sahna_nomi.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lumivar::loyiha {

namespace {

constexpr std::size_t kBlok = 8 * 1024;

bool nom_togrimi(const std::string& ichki, const std::string& nom) {
    return ichki == "ovoz" ? ovoz_nomimi(nom) : sahna_media_nomimi(nom);
}

}  // namespace

Natija<std::string> sahna_nusxa(const fs::path& papka, const std::string& manba, const std::string& ichki,
                                const std::string& nom) {
    if (ichki != "rasm" && ichki != "video" && ichki != "ovoz") return xato(shablon("Noto'g'ri papka: {}", ichki));
    if (!nom_togrimi(ichki, nom)) return xato(shablon("Noto'g'ri fayl nomi: {}", nom));

    std::error_code ec;
    if (!fs::is_regular_file(papka / "loyiha.json", ec)) return xato("Bu papkada loyiha yo'q.");

    // Only a regular file is a source, and only the bytes it held when opened are copied: a pipe or a
    // device never blocks the copy, and /dev/zero or a kernel file never fills the disk.
    auto manba_fd = fd_io::open_copy_source(manba);
    if (!manba_fd) {
        const fd_io::FileError& x = manba_fd.error();
        if (fd_io::missing(x.err) || x.err == EISDIR) return xato(shablon("Fayl topilmadi: {}", manba));
        if (x.err == 0 && x.matn == fd_io::kOddiyEmas) return xato(shablon(fd_io::kOddiyEmasJumla, manba));
        return xato(shablon("Faylni o'qib bo'lmadi: {}", x.matn));
    }

    auto joy = ichki_papka(papka, ichki);
    if (!joy) return xato(joy.error());

    // The copy takes its name only once complete (a killed copy leaves no torn file), and never
    // replaces a file, folder or link of that name.
    bool kopiya_xatosi = false;
    auto yozildi = write_new_file_with_at(joy->fd.get(), nom, ".qism", [&](const fd_io::Descriptor& fd) {
        auto r = fd_io::copy_bytes(manba_fd->fd, manba_fd->hajm, fd, kBlok);
        kopiya_xatosi = !r;
        return r;
    });
    if (!yozildi && kopiya_xatosi) return xato(shablon("Nusxalab bo'lmadi: {}", yozildi.error()));
    if (!yozildi) return xato(shablon("Faylni yozib bo'lmadi: {}", yozildi.error()));
    if (!*yozildi) return xato(shablon("{} allaqachon bor, ustiga yozilmadi.", nom));
    return (joy->yol / nom).string();
}

}  // namespace lumivar::loyiha
