/*
 * Installs an update archive over the program's folder so that a failure midway puts the earlier
 * files back. The entry list is read and checked whole before anything is written; the files are
 * then unpacked into a staging folder, and a second pass over the same list renames them into
 * place. Replaced files wait in that staging folder, which is what the undo draws on, so it is
 * removed last, whatever the outcome.
 */
#include "yangilanish/arxiv.hpp"

#include "lib/fd_io.hpp"
#include "zipfayl/zipfayl.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace lumivar::yangilanish {

namespace {

namespace fs = std::filesystem;

// Discards instead of closing: the archive is opened read-only, so there is nothing to write back.
struct ZipYop {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipYop>;

struct Yozuv {
    zip_uint64_t indeks = 0;
    std::string nom;  // without a folder's final "/"
    bool papka = false;
    std::optional<mode_t> rejim;  // the Unix permissions the archive records
};

// One bad entry refuses the whole archive. The final "/" is cut before the name check, so "lib/"
// is tested and stored as the folder "lib".
Natija<std::vector<Yozuv>> yozuvlar(zip_t* z) {
    const zip_int64_t soni = zip_get_num_entries(z, 0);
    std::vector<Yozuv> out;
    bool dastur_bor = false;
    for (zip_int64_t i = 0; i < soni; ++i) {
        const char* nom = zip_get_name(z, zip_uint64_t(i), 0);
        if (nom == nullptr) return xato(zipfayl::xato_matni(zip_get_error(z)));
        Yozuv y{.indeks = zip_uint64_t(i), .nom = nom};
        if (y.nom.ends_with('/')) {
            y.papka = true;
            y.nom.pop_back();
        }
        const std::string xavfli = shablon("The update archive has an unsafe entry: {}", nom);
        if (!zipfayl::nisbiy_nommi(y.nom)) return xato(xavfli);
        zip_uint8_t tizim = 0;
        zip_uint32_t belgilar = 0;
        if (zip_file_get_external_attributes(z, y.indeks, 0, &tizim, &belgilar) == 0 && tizim == ZIP_OPSYS_UNIX) {
            // The upper 16 bits hold the Unix mode: 0x81ED0000 gives 0100755, a regular file with
            // 0755. A type of 0 means none was recorded, and the entry passes as a file.
            const mode_t rejim = belgilar >> 16;
            const mode_t tur = rejim & S_IFMT;
            if (tur == S_IFDIR)
                y.papka = true;
            else if (tur != 0 && tur != S_IFREG)
                return xato(xavfli);  // links, devices, pipes
            // Permission bits of 0 count as not recorded, which leaves the choice to rejim(). The
            // mask also drops setuid, setgid and sticky bits.
            if ((rejim & 0777) != 0) y.rejim = rejim & 0777;
        }
        // The full name is compared, so the program must be a file at the archive's top level; one
        // inside a subfolder does not count.
        if (!y.papka && y.nom == kDasturNomi) dastur_bor = true;
        out.push_back(std::move(y));
    }
    if (!dastur_bor) return xato(shablon("The update archive has no {}", kDasturNomi));
    return out;
}

// The new file's permissions: the archive's when it records them, else those of the file it replaces.
mode_t rejim(const Yozuv& y, const fs::path& eski) {
    if (y.nom == kDasturNomi) return 0755;
    // Any execute bit selects 0755, otherwise 0644: 0700 becomes 0755, and 0640 becomes 0644.
    if (y.rejim) return (*y.rejim & 0111) != 0 ? 0755 : 0644;
    struct stat st {};
    if (::stat(eski.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return (st.st_mode & 0111) != 0 ? 0755 : 0644;
    return 0644;
}

Natija<> chiqar(zip_t* z, const Yozuv& y, const fs::path& yol, mode_t rejim) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z, y.indeks, 0), zip_fclose);
    if (!f) return xato(shablon("{}: {}", y.nom, zipfayl::xato_matni(zip_get_error(z))));
    // O_EXCL makes a second file entry of the same name fail here, while the installed files are
    // still untouched.
    auto fd = fd_io::open(yol, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, rejim);
    if (!fd) return xato(shablon("{}: {}", y.nom, fd_io::system_text(fd.error())));
    std::vector<char> bufer(256 * 1024);
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), bufer.data(), bufer.size());
        if (n < 0) return xato(shablon("{}: {}", y.nom, zipfayl::xato_matni(zip_file_get_error(f.get()))));
        if (n == 0) break;
        if (auto r = fd_io::write_all(*fd, std::string_view(bufer.data(), std::size_t(n))); !r) return r;
    }
    // The umask must not take the executable bit; the bytes reach the disk before the rename.
    if (::fchmod(fd->get(), rejim) != 0 || ::fsync(fd->get()) != 0)
        return xato(shablon("{}: {}", y.nom, fd_io::system_text(errno)));
    return fd->close();
}

// The staging folder, beside the program's folder so the renames stay on one file system.
Natija<fs::path> sahna_yarat(const fs::path& papka) {
    // For /opt/app the template is /opt/.app.yangilanish-XXXXXX; mkdtemp replaces the X's in
    // place, hence the writable string.
    std::string nom = (papka.parent_path() / ("." + papka.filename().string() + ".yangilanish-XXXXXX")).string();
    if (::mkdtemp(nom.data()) == nullptr)
        return xato(shablon("Yangilanish uchun ishchi papkani yaratib bo'lmadi: {}", fd_io::system_text(errno)));
    return fs::path(nom);
}

// Makes `nisbiy` (a safe relative path) a folder inside `papka`, one component at a time, never
// following a link: each component must be a real folder there or is created as one. So no file of
// the archive lands outside the program's folder through a link planted in it.
Natija<> haqiqiy_papka(const fs::path& papka, const fs::path& nisbiy, const std::string& nom) {
    fs::path joy = papka;
    // For "a/b" this checks `papka`/a, then `papka`/a/b. An empty path, the parent of a top-level
    // file, passes with no step.
    for (const auto& qism : nisbiy) {
        joy /= qism;
        struct stat st {};
        if (::lstat(joy.c_str(), &st) != 0) {
            if (errno != ENOENT) return xato(shablon("{} uchun papka yaratib bo'lmadi: {}", nom, fd_io::system_text(errno)));
            if (::mkdir(joy.c_str(), 0755) == 0) continue;
            // Something else took the name after the first lstat; the second one fills `st` for
            // the folder check below.
            if (errno != EEXIST || ::lstat(joy.c_str(), &st) != 0)
                return xato(shablon("{} uchun papka yaratib bo'lmadi: {}", nom, fd_io::system_text(errno)));
        }
        if (!S_ISDIR(st.st_mode))
            return xato(shablon("{} uchun papka yaratib bo'lmadi: {} papka emas", nom,
                                joy.lexically_relative(papka).string()));
    }
    return {};
}

// An empty `eski` means nothing stood at `joy` before, so undoing deletes the new file instead of
// moving an old one back.
struct Almashish {
    fs::path joy;
    std::optional<fs::path> eski;  // where the replaced file waits until the install is through
};

// Each file over the installed one, the replaced file kept in the staging folder; on failure, back again.
Natija<> almashtir(const std::vector<Yozuv>& yozuvlar, const fs::path& yangilar, const fs::path& eskilar,
                   const fs::path& papka) {
    std::vector<Almashish> qilingan;
    auto buzildi = [&](std::string matn) {
        // Undone newest first. Errors here are dropped, so the caller gets the message of the
        // failure that started the undo.
        for (auto it = qilingan.rbegin(); it != qilingan.rend(); ++it) {
            std::error_code ec;
            if (it->eski)
                fs::rename(*it->eski, it->joy, ec);
            else
                fs::remove(it->joy, ec);
        }
        return xato(std::move(matn));
    };
    for (const Yozuv& y : yozuvlar) {
        const fs::path joy = papka / y.nom;
        std::error_code ec;
        const fs::path nisbiy(y.nom);
        if (auto r = haqiqiy_papka(papka, y.papka ? nisbiy : nisbiy.parent_path(), y.nom); !r)
            return buzildi(r.error());
        if (y.papka) continue;
        Almashish a{joy, std::nullopt};
        // Looks at the name itself, so an installed link is moved aside as a link and its target
        // stays as it was.
        const auto holat = fs::symlink_status(joy, ec);
        if (fs::is_directory(holat)) return buzildi(shablon("{} faylini almashtirib bo'lmadi: uning o'rnida papka bor", y.nom));
        if (fs::exists(holat)) {
            // The backup keeps the entry's relative path, so a/x and b/x do not collide.
            const fs::path eski = eskilar / y.nom;
            fs::create_directories(eski.parent_path(), ec);
            if (!ec) fs::rename(joy, eski, ec);
            if (ec) return buzildi(shablon("{} faylini almashtirib bo'lmadi: {}", y.nom, tizim_xatosi(ec)));
            a.eski = eski;
        }
        fs::rename(yangilar / y.nom, joy, ec);
        if (ec) {
            std::error_code ec2;
            // This entry is not in `qilingan` yet, so its old file is put back here before buzildi
            // undoes the earlier ones.
            if (a.eski) fs::rename(*a.eski, joy, ec2);
            return buzildi(shablon("{} faylini almashtirib bo'lmadi: {}", y.nom, tizim_xatosi(ec)));
        }
        qilingan.push_back(std::move(a));
    }
    return {};
}

}  // namespace

Natija<> arxivni_ornat(const fs::path& arxiv, const fs::path& dastur_papkasi) {
    fs::path papka = dastur_papkasi.lexically_normal();
    // With "/opt/app/" the filename is empty and the parent is /opt/app itself, which would place
    // the staging folder inside the program's folder.
    if (!papka.has_filename()) papka = papka.parent_path();  // written with a final "/"
    int xato_kodi = 0;
    Zip z(zip_open(arxiv.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &xato_kodi));
    if (!z) {
        return xato(shablon("Yangilanish arxivini ochib bo'lmadi: {}", zipfayl::ochish_xatosi(xato_kodi)));
    }
    auto royxat = yozuvlar(z.get());
    if (!royxat) return xato(royxat.error());

    auto sahna = sahna_yarat(papka);
    if (!sahna) return xato(sahna.error());
    const fs::path yangilar = *sahna / "yangi", eskilar = *sahna / "eski";

    // Run as a lambda so that each return inside it still reaches the staging folder's removal.
    auto natija = [&]() -> Natija<> {
        std::error_code ec;
        for (const Yozuv& y : *royxat) {
            const fs::path yol = yangilar / y.nom;
            fs::create_directories(y.papka ? yol : yol.parent_path(), ec);
            if (ec) return xato(shablon("{}: {}", y.nom, tizim_xatosi(ec)));
            if (y.papka) continue;
            // The mode is worked out against the installed path, where the old file still stands
            // during unpacking.
            if (auto r = chiqar(z.get(), y, yol, rejim(y, papka / y.nom)); !r)
                return xato(shablon("Yangilanish arxivini ochib chiqarib bo'lmadi: {}", r.error()));
        }
        return almashtir(*royxat, yangilar, eskilar, papka);
    }();
    std::error_code ec;
    // Takes the kept old files with it. Its error is ignored, so leftover staging files do not
    // turn a finished install into a failure.
    fs::remove_all(*sahna, ec);
    return natija;
}

}  // namespace lumivar::yangilanish
