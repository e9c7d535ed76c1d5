/*
 * Finds or makes one subfolder of a project and returns its path, judging the entry itself with
 * lstat so that a link is refused even when it leads to a folder.
 */
#include "loyiha/ichki_papka.hpp"

#include "lib/fd_io.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace lumivar::loyiha {

Natija<fs::path> ichki_papka(const fs::path& papka, const std::string& ichki) {
    const fs::path joy = papka / ichki;
    auto xatolik = [](const std::string& sabab) { return xato(shablon("Papka ochib bo'lmadi: {}", sabab)); };
    struct stat st {};
    if (::lstat(joy.c_str(), &st) != 0) {
        if (errno != ENOENT) return xatolik(fd_io::system_text(errno));
        std::error_code ec;
        fs::create_directories(papka, ec);
        if (::mkdir(joy.c_str(), 0755) != 0 && errno != EEXIST) return xatolik(fd_io::system_text(errno));
        // Looked up again since EEXIST passes above: whatever another process put there meanwhile
        // must still face the link and folder checks.
        if (::lstat(joy.c_str(), &st) != 0) return xatolik(fd_io::system_text(errno));
    }
    if (S_ISLNK(st.st_mode)) return xatolik(shablon("loyihadagi «{}» papkasi havola (link), unga yozilmaydi", ichki));
    if (!S_ISDIR(st.st_mode)) return xatolik(fd_io::system_text(ENOTDIR));
    return joy;
}

}  // namespace lumivar::loyiha
