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

Natija<> nusxala(const fd_io::Descriptor& manba, const fd_io::Descriptor& nishon) {
    char blok[kBlok];
    while (true) {
        ssize_t n = ::read(manba.get(), blok, sizeof blok);
        if (n < 0) {
            if (errno == EINTR) continue;
            return xato(fd_io::system_text(errno));
        }
        if (n == 0) return {};
        if (auto yozildi = fd_io::write_all(nishon, std::string_view(blok, static_cast<std::size_t>(n))); !yozildi)
            return yozildi;
    }
}

}  // namespace

Natija<std::string> sahna_nusxa(const fs::path& papka, const std::string& manba, const std::string& ichki,
                                const std::string& nom) {
    if (ichki != "rasm" && ichki != "video" && ichki != "ovoz") return xato(shablon("Noto'g'ri papka: {}", ichki));
    if (!nom_togrimi(ichki, nom)) return xato(shablon("Noto'g'ri fayl nomi: {}", nom));

    std::error_code ec;
    if (!fs::is_regular_file(papka / "loyiha.json", ec)) return xato("Bu papkada loyiha yo'q.");
    if (!fs::is_regular_file(manba, ec)) return xato(shablon("Fayl topilmadi: {}", manba));

    auto joy = ichki_papka(papka, ichki);
    if (!joy) return xato(joy.error());

    auto manba_fd = fd_io::open_regular(manba);
    if (!manba_fd) return xato(shablon("Faylni o'qib bo'lmadi: {}", manba_fd.error().matn));

    // The copy takes its name only once complete (a killed copy leaves no torn file), and never
    // replaces a file, folder or link of that name.
    const fs::path nishon = *joy / nom;
    bool kopiya_xatosi = false;
    auto yozildi = write_new_file_with(nishon, ".qism", [&](const fd_io::Descriptor& fd) {
        auto r = nusxala(*manba_fd, fd);
        kopiya_xatosi = !r;
        return r;
    });
    if (!yozildi && kopiya_xatosi) return xato(shablon("Nusxalab bo'lmadi: {}", yozildi.error()));
    if (!yozildi) return xato(shablon("Faylni yozib bo'lmadi: {}", yozildi.error()));
    if (!*yozildi) return xato(shablon("{} allaqachon bor, ustiga yozilmadi.", nom));
    return nishon.string();
}

}  // namespace lumivar::loyiha
