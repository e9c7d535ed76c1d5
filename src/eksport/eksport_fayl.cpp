#include "eksport/eksport_fayl.hpp"

#include "lib/ascii.hpp"
#include "lib/tizim_xatosi.hpp"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumivar::eksport {

namespace {

constexpr std::string_view kAlmashtirilgan = "Eksportning ishchi fayli o'rniga boshqa narsa qo'yilgan.";
constexpr std::uint64_t kEngKattaOrin = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

// Plain decimal, at most one leading "+", no sign alone and nothing that overflows 64 bits.
std::optional<std::uint64_t> pozitsiya_oqi(std::string_view matn) {
    if (matn.starts_with('+')) matn.remove_prefix(1);
    std::uint64_t qiymat = 0;
    auto [oxiri, xato_kodi] = std::from_chars(matn.data(), matn.data() + matn.size(), qiymat);
    if (matn.empty() || xato_kodi != std::errc() || oxiri != matn.data() + matn.size()) return std::nullopt;
    return qiymat;
}

// Whether the working name in the folder is still this export's own file, not a link or file put in
// its place.
bool oz_faylimi(const EksportFayl& e) {
    struct stat st, nom_st;
    return ::fstat(e.fayl.get(), &st) == 0 &&
           ::fstatat(e.papka.get(), e.ishchi.c_str(), &nom_st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(nom_st.st_mode) &&
           nom_st.st_dev == st.st_dev && nom_st.st_ino == st.st_ino;
}

// Closes and deletes the working file of a dropped export, unless its name now holds another one's;
// there is nobody to tell of a failure.
void tashla(EksportFayl& e) {
    const bool ozi = oz_faylimi(e);
    (void)e.fayl.close();
    if (ozi) ::unlinkat(e.papka.get(), e.ishchi.c_str(), 0);
}

// Clears the working name of whatever holds it (a killed export's file, a link, an empty folder)
// without following it, then creates the working file there exclusively, never through a link.
Natija<fd_io::Descriptor> ishchi_yarat(int papka, const std::string& nom) {
    if (::unlinkat(papka, nom.c_str(), 0) != 0 && errno != ENOENT) {
        if (errno != EISDIR) return xato(fd_io::system_text(errno));
        // A folder goes only when it is empty: what it holds is not ours to delete.
        if (::unlinkat(papka, nom.c_str(), AT_REMOVEDIR) != 0)
            return xato(errno == ENOTEMPTY || errno == EEXIST ? std::string(kAlmashtirilgan) : fd_io::system_text(errno));
    }
    int fd;
    do {
        fd = ::openat(papka, nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    // Taken again between the two steps: something else put there.
    if (fd < 0) return xato(errno == EEXIST ? std::string(kAlmashtirilgan) : fd_io::system_text(errno));
    return fd_io::Descriptor(fd);
}

Natija<> pwrite_all(int fd, std::string_view baytlar, std::uint64_t orin) {
    while (!baytlar.empty()) {
        ssize_t n = ::pwrite(fd, baytlar.data(), baytlar.size(), static_cast<off_t>(orin));
        if (n < 0) {
            if (errno == EINTR) continue;
            return xato(fd_io::system_text(errno));
        }
        baytlar.remove_prefix(static_cast<std::size_t>(n));
        orin += static_cast<std::uint64_t>(n);
    }
    return {};
}

// Flush, length, close, rename: the export is done only when every step is.
Natija<std::uint64_t> tugat(EksportFayl& e) {
    if (::fsync(e.fayl.get()) != 0) return xato(fd_io::system_text(errno));
    struct stat st;
    if (::fstat(e.fayl.get(), &st) != 0) return xato(fd_io::system_text(errno));
    // Only the file written here takes the target's name: never a link or file put in its place.
    if (!oz_faylimi(e)) return xato(std::string(kAlmashtirilgan));
    if (auto yopildi = e.fayl.close(); !yopildi) return xato(yopildi.error());
    if (::renameat(e.papka.get(), e.ishchi.c_str(), e.papka.get(), e.manzil.filename().c_str()) != 0)
        return xato(fd_io::system_text(errno));
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

bool mp4_nomimi(const fs::path& yol) {
    return ascii_lower(yol.extension().native()) == ".mp4";
}

Natija<> eksport_och(Eksport& holat, const std::string& yol) {
    const fs::path manzil(yol);
    if (!mp4_nomimi(manzil)) return xato("fayl .mp4 bo'lishi kerak");

    // The system would silently cut the path at a NUL byte and write over another file.
    if (yol.find('\0') != std::string::npos) return xato(fd_io::system_text(EINVAL));

    std::lock_guard lock(holat.mu);
    if (auto eski = std::exchange(holat.ochiq, nullptr)) tashla(*eski);
    if (manzil.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(manzil.parent_path(), ec);
        if (ec) return xato(tizim_xatosi(ec));
    }
    auto papka = fd_io::open(manzil.has_parent_path() ? manzil.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    if (!papka) return xato(fd_io::system_text(papka.error()));
    // One working name per target, so an export killed midway leaves one file that the next export
    // to that target replaces.
    fs::path nom = manzil.filename();
    nom.replace_extension("mp4");
    std::string ishchi = nom.native() + ".qism";
    auto fayl = ishchi_yarat(papka->get(), ishchi);
    if (!fayl) return xato(fayl.error());
    holat.ochiq =
        std::make_shared<EksportFayl>(EksportFayl{std::move(*papka), std::move(*fayl), std::move(ishchi), manzil});
    return {};
}

Natija<> eksport_yoz(Eksport& holat, std::string_view pozitsiya,
                     const Natija<std::reference_wrapper<Baytlar>>& bolak) {
    auto orin = pozitsiya_oqi(pozitsiya);
    if (!orin) return xato("pozitsiya yo'q");

    std::lock_guard lock(holat.mu);
    if (!holat.ochiq) return xato("eksport boshlanmagan");
    // Where a seek would fail: an offset the file system cannot address.
    if (*orin > kEngKattaOrin) return xato(fd_io::system_text(EINVAL));
    if (!bolak) return xato(bolak.error());
    const Baytlar& baytlar = bolak->get();
    if (baytlar.size() > kEngKattaOrin - *orin) return xato(fd_io::system_text(EFBIG));
    return pwrite_all(holat.ochiq->fayl.get(), baytlar, *orin);
}

Natija<json> eksport_yop(Eksport& holat) {
    std::lock_guard lock(holat.mu);
    auto e = std::exchange(holat.ochiq, nullptr);
    if (!e) return xato("eksport boshlanmagan");
    // A failure keeps the working file under its name: a complete video whose rename failed is not
    // lost.
    auto baytlar = tugat(*e);
    if (!baytlar) return xato(baytlar.error());
    return json{{"fayl", e->manzil.string()}, {"baytlar", *baytlar}};
}

void eksport_bekor(Eksport& holat) {
    std::lock_guard lock(holat.mu);
    if (auto e = std::exchange(holat.ochiq, nullptr)) tashla(*e);
}

}  // namespace lumivar::eksport
