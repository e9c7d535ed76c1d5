#include "lib/qulf_fayli.hpp"

#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace lumivar {

namespace {

bool bir_fayl(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes what stands under the lock file's name when it is not a plain file: a link, a FIFO or an
// empty folder. Under the lock of the lock files' folder, and looked at again there, so that two
// programs replacing it at once never remove the plain file one of them has made and locked since.
// A folder with something in it is left, and refuses the call.
std::expected<void, int> almashtir(int qulflar, const std::string& nom) {
    const int fd = ::openat(qulflar, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    fd_io::Descriptor papka(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return std::unexpected(errno);  // EWOULDBLOCK: tried again later
    struct stat st {};
    if (::fstatat(fd, nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return {};
        return std::unexpected(errno);
    }
    if (S_ISREG(st.st_mode)) return {};
    if (::unlinkat(fd, nom.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        return std::unexpected(errno);
    return {};
}

}  // namespace

Natija<std::optional<fd_io::Descriptor>> qulflar_papkasini_och(const Papkalar* papkalar, bool yarat,
                                                              struct stat* ilova_holati) {
    std::optional<fd_io::Descriptor> yoq;
    if (papkalar == nullptr) return yoq;
    auto ilova = app_data_dir(*papkalar);
    if (!ilova) return yoq;
    std::error_code ec;
    if (yarat) fs::create_directories(*ilova, ec);
    auto ota = fd_io::open(*ilova, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!ota) return yoq;
    if (ilova_holati != nullptr && ::fstat(ota->get(), ilova_holati) != 0) *ilova_holati = {};
    for (int marta = 0;; ++marta) {
        ::mkdirat(ota->get(), kQulflarPapkasi, 0700);
        const int fd = fd_io::open_folder_at(ota->get(), kQulflarPapkasi);
        if (fd >= 0) return std::optional<fd_io::Descriptor>(std::in_place, fd);
        const int xato_kodi = errno;
        // A file or a link under the name goes (unlinkat never removes a folder, so a folder another
        // copy has just made there stays).
        if ((xato_kodi != ENOTDIR && xato_kodi != ELOOP) || marta >= 3) return xato(fd_io::system_text(xato_kodi));
        if (::unlinkat(ota->get(), kQulflarPapkasi, 0) != 0 && errno != ENOENT) return xato(fd_io::system_text(errno));
    }
}

std::expected<fd_io::Descriptor, int> qulf_faylini_ol(int qulflar, const std::string& nom) {
    // A file that was removed under this one's hands, or something else under its name that was
    // replaced, is tried again at once, a few times.
    for (int marta = 0; marta < 8; ++marta) {
        int fd;
        do {
            fd = ::openat(qulflar, nom.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != ELOOP && errno != EISDIR && errno != ENXIO && errno != EOPNOTSUPP) return std::unexpected(errno);
        if (fd < 0) {
            if (auto almashdi = almashtir(qulflar, nom); !almashdi) return std::unexpected(almashdi.error());
            continue;
        }
        fd_io::Descriptor fayl(fd);
        struct stat bu {};
        if (::fstat(fd, &bu) != 0) return std::unexpected(errno);
        if (!S_ISREG(bu.st_mode)) {
            if (auto almashdi = almashtir(qulflar, nom); !almashdi) return std::unexpected(almashdi.error());
            continue;
        }
        int r;
        do {
            r = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        if (r != 0) return std::unexpected(errno);
        struct stat nomdagi {};
        if (::fstatat(qulflar, nom.c_str(), &nomdagi, AT_SYMLINK_NOFOLLOW) == 0 && bir_fayl(bu, nomdagi)) return fayl;
    }
    return std::unexpected(EWOULDBLOCK);
}

void qulf_faylini_qoy(int qulflar, const std::string& nom, fd_io::Descriptor fayl) {
    struct stat bu {}, nomdagi {};
    if (::fstat(fayl.get(), &bu) == 0 && ::fstatat(qulflar, nom.c_str(), &nomdagi, AT_SYMLINK_NOFOLLOW) == 0 &&
        bir_fayl(bu, nomdagi))
        ::unlinkat(qulflar, nom.c_str(), 0);
    // `fayl` closes as it goes, and the lock with it.
}

}  // namespace lumivar
