#include "lib/ichki_papka.hpp"

#include "lib/fd_io.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace lumivar {

Natija<fs::path> ichki_papka(const fs::path& papka, const std::string& ichki) {
    auto joy = ichki_papka_yarat(papka, ichki);
    if (!joy) return xato(shablon("Papka ochib bo'lmadi: {}", joy.error()));
    return joy;
}

Natija<fs::path> ichki_papka_yarat(const fs::path& papka, const std::string& ichki) {
    auto xatolik = [](const std::string& sabab) { return xato(sabab); };
    std::error_code ec;
    fs::create_directories(papka, ec);
    fs::path joy = papka;
    fs::path nisbiy;
    for (const fs::path& qism : fs::path(ichki)) {
        joy /= qism;
        nisbiy /= qism;
        struct stat st {};
        if (::lstat(joy.c_str(), &st) != 0) {
            if (errno != ENOENT) return xatolik(fd_io::system_text(errno));
            if (::mkdir(joy.c_str(), 0755) != 0 && errno != EEXIST) return xatolik(fd_io::system_text(errno));
            if (::lstat(joy.c_str(), &st) != 0) return xatolik(fd_io::system_text(errno));
        }
        if (S_ISLNK(st.st_mode))
            return xatolik(shablon("loyihadagi «{}» papkasi havola (link), unga yozilmaydi", nisbiy.string()));
        if (!S_ISDIR(st.st_mode)) return xatolik(fd_io::system_text(ENOTDIR));
    }
    return joy;
}

}  // namespace lumivar
