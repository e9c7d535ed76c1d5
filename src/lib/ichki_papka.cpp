#include "lib/ichki_papka.hpp"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace lumivar {

fs::path IchkiPapka::ichidan() const { return fs::path("/proc/self/fd") / std::to_string(fd.get()); }

Natija<IchkiPapka> ichki_papka(const fs::path& papka, const std::string& ichki) {
    auto joy = ichki_papka_yarat(papka, ichki);
    if (!joy) return xato(shablon("Papka ochib bo'lmadi: {}", joy.error()));
    return joy;
}

Natija<IchkiPapka> ichki_papka_yarat(const fs::path& papka, const std::string& ichki) {
    std::error_code ec;
    fs::create_directories(papka, ec);
    // The project folder itself is the one the user named, link or not.
    auto ildiz = fd_io::open(papka, O_RDONLY | O_DIRECTORY);
    if (!ildiz) return xato(fd_io::system_text(ildiz.error()));
    std::optional<fd_io::Descriptor> joriy(std::move(*ildiz));
    fs::path nisbiy;
    for (const fs::path& qism : fs::path(ichki)) {
        nisbiy /= qism;
        const std::string nom = qism.string();
        if (nom.empty() || nom == "." || nom == "..") return xato(fd_io::system_text(EINVAL));
        if (::mkdirat(joriy->get(), nom.c_str(), 0755) != 0 && errno != EEXIST) return xato(fd_io::system_text(errno));
        const int fd = fd_io::open_folder_at(joriy->get(), nom.c_str());
        if (fd < 0) {
            const int sabab = errno;
            struct stat st {};
            const bool havola = sabab == ELOOP ||
                                (::fstatat(joriy->get(), nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode));
            if (havola) return xato(shablon("loyihadagi «{}» papkasi havola (link), unga yozilmaydi", nisbiy.string()));
            return xato(fd_io::system_text(sabab));
        }
        joriy.emplace(fd);
    }
    return IchkiPapka{std::move(*joriy), papka / ichki};
}

}  // namespace lumivar
