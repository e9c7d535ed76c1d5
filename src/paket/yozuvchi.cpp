/*
 * Builds a project package as a ZIP archive. write_package checks the target name, lists the
 * project folder, adds the extra files and texts, compares the total with the free space, writes a
 * work file beside the target and renames it at the end. libzip only registers entries at first;
 * it pulls the file bytes during zip_close through the FaylManbasi callback. One Yozish is shared
 * by these sources and carries the cancel state, the progress, the first error and the read
 * buffer, so it must outlive the archive handle.
 */
#include "paket/yozuvchi.hpp"

#include "lib/argumentlar.hpp"
#include "lib/ascii.hpp"
#include "lib/fd_io.hpp"
#include "lib/yozuv_oquvchi.hpp"
#include "paket/yol.hpp"
#include "zipfayl/zipfayl.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>
#include <system_error>

namespace lumivar::paket {

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// Adds with a ceiling: a sum that would overflow becomes the largest 64-bit value. A wrapped,
// small total would otherwise pass the free space check.
uint64_t toyingan_yigindi(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Already compressed media are stored as they are.
bool siqilmaydi(std::string_view ichida) {
    static constexpr std::array<std::string_view, 14> kMedia{"png", "jpg",  "jpeg", "webp", "gif", "webm", "mp4",
                                                              "mov", "wav", "mp3",  "m4a",  "aac", "ogg",  "flac"};
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken. A dot
    // in a folder name does not count as an extension.
    const std::string_view oxirgi = ichida.substr(ichida.rfind('/') + 1);
    const auto nuqta = oxirgi.rfind('.');
    if (nuqta == std::string_view::npos) return false;
    const std::string kengaytma = ascii_lower(oxirgi.substr(nuqta + 1));
    return std::ranges::find(kMedia, kengaytma) != kMedia.end();
}

bool kengaytmasi(const fs::path& yol, std::string_view kutilgan) {
    // "x.lumpak" has one; ".lumpak" (a name that only begins with a dot) and ".." have none.
    const std::string k = yol.filename().extension().string();
    // `kutilgan` comes without the dot, which substr(1) strips from `k`; the empty test has to
    // come first, as substr(1) throws on an empty string.
    return !k.empty() && ascii_iequals(std::string_view(k).substr(1), kutilgan);
}

// Whether `yol` lies in `papka` (or is it), compared by whole components.
bool ichidami(const fs::path& yol, const fs::path& papka) {
    // A normalized "/p/x/" ends in an empty component that would match nothing in "/p/x/y", so the
    // trailing slash is dropped first. The root keeps its form.
    auto tekis = [](const fs::path& p) {
        fs::path n = p.lexically_normal();
        if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
        return n;
    };
    const fs::path y = tekis(yol), p = tekis(papka);
    // `yol` is inside when `papka` runs out first: "/a/b/c" is in "/a/b", but "/a/bc" is not,
    // because "bc" and "b" differ as components.
    auto [pi, yi] = std::mismatch(p.begin(), p.end(), y.begin(), y.end());
    return pi == p.end();
}

// --- the ZIP writer's sources ---

struct Yozish {
    const BekorHisob& bekor;
    // The value of bekor.boshla() from the start of this run; each cancel test is made against it.
    std::uint64_t boshidagi;
    const Jarayon& jarayon;
    // Sum of the uncompressed sizes of files and texts; it has to be set before writing starts, as
    // progress is reported against it.
    std::uint64_t jami = 0;
    std::uint64_t ishlandi = 0;
    std::uint64_t oxirgi_xabar = 0;
    std::optional<std::string> xato;  // our own failure, reported instead of the writer's text
    // One buffer serves all the file sources, which works because libzip reads entries one after
    // another.
    std::vector<char> bufer = std::vector<char>(kBlok);

    // After a true answer `xato` is set, so callers may read it at once. An error recorded earlier
    // is kept.
    bool bekormi() {
        if (!bekor.bekormi(boshidagi)) return false;
        if (!xato) xato = std::string(kToxtatildi);
        return true;
    }
    void qoshildi(std::uint64_t n) {
        ishlandi += n;
        // Reports only after another kJarayonOraligi bytes, so the callback is not run for each
        // small read.
        if (ishlandi - oxirgi_xabar >= kJarayonOraligi) {
            oxirgi_xabar = ishlandi;
            if (jarayon) jarayon({ishlandi, jami});
        }
    }
};

// One project or extra file, opened when the writer reaches it and copied in 1 MiB reads, never more
// than the size it had when listed: a file that grows meanwhile (or a kernel file) cannot make the
// package endless.
struct FaylManbasi {
    // Both pointers are borrowed: the Yozish and the file list must stay in place, unmoved, until
    // the archive is closed or discarded.
    Yozish* y;
    const PaketFayli* fayl;
    int fd = -1;
    std::uint64_t qolgan = 0;  // bytes still to be read
    std::size_t bosh = 0, oxir = 0;  // the unread part of the shared buffer
    zip_error_t xato_holati{};

    // Closes a descriptor that is still open when the source is freed without a close command.
    ~FaylManbasi() {
        if (fd >= 0) ::close(fd);
        zip_error_fini(&xato_holati);
    }

    // Keeps the first message for the user in the shared state and gives libzip a code of its own;
    // -1 is how a source callback signals failure.
    zip_int64_t buzildi(std::string matn, int kod = ZIP_ER_READ) {
        if (!y->xato) y->xato = std::move(matn);
        zip_error_set(&xato_holati, kod, 0);
        return -1;
    }
    std::string oqilmadi(int err) const { return oqilmadi(fd_io::system_text(err)); }
    std::string oqilmadi(const std::string& sabab) const {
        return shablon("Faylni o'qib bo'lmadi ({}): {}", fayl->yol.string(), sabab);
    }

    // Hands out buffered bytes and refills only when they are used up. If the writer asks for 8
    // KiB at a time, a full 1 MiB read serves 128 calls, and cancelling is tested once per refill.
    zip_int64_t oqi(void* joy, zip_uint64_t sigim) {
        if (bosh == oxir) {
            if (y->bekormi()) return buzildi(y->xato.value_or(""));
            // With nothing left to read `bolak` is 0, the read is skipped and n stays 0, which
            // ends the entry even if the file has grown.
            const std::size_t bolak = std::size_t(std::min<std::uint64_t>(y->bufer.size(), qolgan));
            ssize_t n = 0;
            if (bolak > 0) {
                do n = ::read(fd, y->bufer.data(), bolak);
                while (n < 0 && errno == EINTR);
            }
            if (n < 0 && errno == EPIPE) n = 0;
            if (n < 0) return buzildi(oqilmadi(errno));
            bosh = 0;
            oxir = std::size_t(n);
            qolgan -= std::uint64_t(n);
            if (n == 0) return 0;
        }
        const std::size_t k = std::min<std::size_t>(oxir - bosh, sigim);
        std::copy_n(y->bufer.data() + bosh, k, static_cast<char*>(joy));
        bosh += k;
        // Progress counts bytes handed to libzip, not bytes read from disk.
        y->qoshildi(k);
        return zip_int64_t(k);
    }

    // libzip drives each source through this one function; `holat` is the FaylManbasi given at
    // registration, and `data` and `uzunlik` change meaning with the command.
    static zip_int64_t chaqiruv(void* holat, void* data, zip_uint64_t uzunlik, zip_source_cmd_t buyruq) {
        auto* m = static_cast<FaylManbasi*>(holat);
        switch (buyruq) {
            case ZIP_SOURCE_OPEN: {
                // Tested here as well as on refill, so a cancel is seen before the next file is
                // opened.
                if (m->y->bekormi()) return m->buzildi(m->y->xato.value_or(""));
                // A pipe or device put in the file's place is refused, never waited on.
                auto manba = fd_io::open_copy_source(m->fayl->yol);
                // An err of 0 with this text marks a file that is not regular rather than a system
                // error, so it gets its own sentence.
                if (!manba && manba.error().err == 0 && manba.error().matn == fd_io::kOddiyEmas)
                    return m->buzildi(shablon(fd_io::kOddiyEmasJumla, m->fayl->yol.string()), ZIP_ER_OPEN);
                if (!manba) return m->buzildi(m->oqilmadi(manba.error().matn), ZIP_ER_OPEN);
                // The descriptor now belongs to this source and is closed by the close command or
                // the destructor.
                m->fd = manba->fd.release();
                // The smaller size wins: listed at 10 MB and now 12, 10 are copied; now 8, only 8
                // are expected.
                m->qolgan = std::min(manba->hajm, m->fayl->hajm);
                m->bosh = m->oxir = 0;
                return 0;
            }
            case ZIP_SOURCE_READ:
                return m->oqi(data, uzunlik);
            case ZIP_SOURCE_CLOSE:
                if (m->fd >= 0) ::close(m->fd);
                // Reset so that the destructor does not close the same number again, which may by
                // then belong to another file.
                m->fd = -1;
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                // Answered from the listing, so it does not depend on the file being open.
                st->size = m->fayl->hajm;
                st->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&m->xato_holati, data, uzunlik);
            case ZIP_SOURCE_FREE:
                // Once libzip has accepted the source, this is where it is destroyed; nobody else
                // may delete it.
                delete m;
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                // The list ends with -1. Seeking is not offered, so libzip has to read the source
                // from front to back.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                zip_error_set(&m->xato_holati, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }
};

// Discarding drops the archive without writing its entries and frees the sources added so far,
// which makes every early return in write_package_zip leak-free.
struct ZipTashla {
    void operator()(zip_t* z) const { zip_discard(z); }
};

std::string zip_matni(zip_t* z) { return zipfayl::xato_matni(zip_get_error(z)); }

Natija<> entry_add(zip_t* z, zip_source_t* manba, const std::string& ichida, bool saqla) {
    const zip_int64_t i = zip_file_add(z, ichida.c_str(), manba, ZIP_FL_ENC_GUESS);
    // zip_file_add takes over the source only on success, so it is freed here and must not be
    // freed after a later failure. A name already in the archive ends here too, since no overwrite
    // flag is given.
    if (i < 0) {
        zip_source_free(manba);
        return xato(zip_matni(z));
    }
    if (zip_set_file_compression(z, zip_uint64_t(i), saqla ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
        return xato(zip_matni(z));
    return {};
}

Natija<> write_package_zip(Yozish& y, const fs::path& ish_yoli, const std::vector<PaketFayli>& fayllar,
                           const std::vector<Matn>& matnlar) {
    {
        // Creating the file first applies our own flags: a symbolic link at the work name is
        // refused, and leftovers of an earlier run are emptied. libzip then opens it by name.
        auto fd = fd_io::open(ish_yoli, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (!fd) return xato(shablon("Paket faylini ochib bo'lmadi: {}", fd_io::system_text(fd.error())));
        if (auto r = fd->close(); !r) return xato(shablon("Paket faylini ochib bo'lmadi: {}", r.error()));
    }
    int kod = 0;
    std::unique_ptr<zip_t, ZipTashla> z(zip_open(ish_yoli.c_str(), ZIP_TRUNCATE, &kod));
    if (!z) {
        return xato(shablon("Paket faylini ochib bo'lmadi: {}", zipfayl::ochish_xatosi(kod)));
    }
    for (const Matn& m : matnlar) {
        // The final 0 leaves the text with its owner, and libzip keeps only a pointer, so
        // `matnlar` must live until zip_close is done.
        zip_source_t* s = zip_source_buffer(z.get(), m.matn.data(), m.matn.size(), 0);
        if (s == nullptr) return xato(zip_matni(z.get()));
        if (auto r = entry_add(z.get(), s, m.ichida, false); !r) return r;
        // Texts are counted when registered, as their sources do not report progress.
        y.ishlandi += m.matn.size();
    }
    y.oxirgi_xabar = y.ishlandi;
    for (const PaketFayli& f : fayllar) {
        if (y.bekormi()) return xato(*y.xato);
        auto* manba = new FaylManbasi{.y = &y, .fayl = &f};
        zip_error_init(&manba->xato_holati);
        zip_source_t* s = zip_source_function(z.get(), &FaylManbasi::chaqiruv, manba);
        if (s == nullptr) {
            // libzip did not take the object, so its free command will never come.
            delete manba;
            return xato(zip_matni(z.get()));
        }
        if (auto r = entry_add(z.get(), s, f.ichida, siqilmaydi(f.ichida)); !r) return r;
    }
    // The entries' bytes are copied here, in the order they were added.
    if (zip_close(z.get()) != 0) {
        // Our own reason goes first, because libzip knows just the code set by buzildi. After a
        // failed close the handle is still ours, and the unique_ptr discards it.
        if (y.xato) return xato(*y.xato);
        const zip_error_t* e = zip_get_error(z.get());
        const std::string matn = zipfayl::xato_matni(e);
        if (zip_error_code_zip(e) == ZIP_ER_WRITE) return xato(shablon("Paketga yozib bo'lmadi: {}", matn));
        return xato(shablon("Paketni yakunlab bo'lmadi: {}", matn));
    }
    z.release();  // zip_close freed it
    // The file is reopened because libzip does not hand out its descriptor. The sync comes before
    // the rename, so the final name does not appear before the data has been flushed.
    auto fd = fd_io::open(ish_yoli, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (!fd) return xato(fd_io::system_text(fd.error()));
    if (::fsync(fd->get()) != 0) return xato(fd_io::system_text(errno));
    if (auto r = fd->close(); !r) return r;
    // The last report is forced to the full total, since the interval or a file that shrank can
    // leave the count short.
    if (y.jarayon) y.jarayon({y.jami, y.jami});
    return {};
}

// Moves the finished package to its name, never over a file that appeared there meanwhile.
Natija<> yangi_nomga(const fs::path& ish_yoli, const fs::path& chiqish) {
    if (::renameat2(AT_FDCWD, ish_yoli.c_str(), AT_FDCWD, chiqish.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Saved at once, before another call can change errno.
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename: a hard link refuses an existing name too.
        if (::link(ish_yoli.c_str(), chiqish.c_str()) == 0) {
            ::unlink(ish_yoli.c_str());
            return {};
        }
        err = errno;
    }
    return xato(shablon("Faylni nomlab bo'lmadi: {}", fd_io::system_text(err)));
}

// A JSON array of records; `maydonlar` reads one record's members, `tur` names it in a type error.
template <class T, class F>
Natija<std::vector<T>> yozuvlar_oqi(const json& v, std::string_view tur, F maydonlar) {
    if (!v.is_array()) return xato(tur_xatosi(v, "a sequence"));
    std::vector<T> out;
    for (const json& e : v) {
        if (!e.is_object()) return xato(tur_xatosi(e, tur));
        // The record is built first and natija then turns it into a value or an error; the first
        // bad record ends the whole reading.
        YozuvOquvchi o(e);
        auto r = o.natija(maydonlar(o));
        if (!r) return xato(std::move(r.error()));
        out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace

Natija<std::vector<Qoshimcha>> qoshimchalar_oqi(const json& v) {
    return yozuvlar_oqi<Qoshimcha>(v, "struct Qoshimcha with 2 elements", [](YozuvOquvchi& o) {
        return Qoshimcha{.yol = o.yol("yol", true), .ichida = o.matn("ichida", true)};
    });
}

Natija<std::vector<Matn>> matnlar_oqi(const json& v) {
    return yozuvlar_oqi<Matn>(v, "struct Matn with 2 elements", [](YozuvOquvchi& o) {
        return Matn{.ichida = o.matn("ichida", true), .matn = o.matn("matn", true)};
    });
}

// Walks the tree with an explicit stack instead of recursion. One unreadable folder or unusable
// name fails the whole listing, so a package is not made with such files silently left out.
Natija<std::vector<PaketFayli>> collect_project_files(const fs::path& papka, bool eksport) {
    std::error_code ec;
    if (!fs::is_regular_file(papka / "loyiha.json", ec)) return xato("Bu papkada loyiha yo'q.");
    std::vector<PaketFayli> out;
    std::vector<fs::path> stek{papka};
    while (!stek.empty()) {
        const fs::path joriy = std::move(stek.back());
        stek.pop_back();
        auto royxat_xatosi = [&](const std::error_code& e) {
            return xato(shablon("Papkani o'qib bo'lmadi ({}): {}", joriy.string(), tizim_xatosi(e)));
        };
        fs::directory_iterator it(joriy, ec);
        if (ec) return royxat_xatosi(ec);
        // A failed increment also makes the iterator equal to the end, so the loop just stops and
        // `ec` has to be tested after it.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            const fs::directory_entry& e = *it;
            const fs::path nisbiy = e.path().lexically_relative(papka);
            // Only the first component is compared: "eksport" at the top is skipped,
            // "rasm/eksport" is kept.
            if (!eksport && *nisbiy.begin() == "eksport") continue;
            // Work files end in ".qism"; a folder with that ending is skipped with all it holds.
            if (kengaytmasi(e.path(), "qism")) continue;
            const auto holat = e.symlink_status(ec);
            if (ec) return royxat_xatosi(ec);
            // The status is taken without following links. Following them could bring in files
            // from outside the project or loop forever.
            if (fs::is_symlink(holat)) continue;
            if (fs::is_directory(holat)) {
                stek.push_back(e.path());
                continue;
            }
            if (!fs::is_regular_file(holat)) continue;  // sockets, pipes and devices hold no file's bytes
            std::string ichida = "loyiha";
            // "rasm/a.png" becomes "loyiha/rasm/a.png". The 7 added bytes count towards the 499
            // limit, leaving 492 for the relative path.
            for (const auto& q : nisbiy) ichida += "/" + q.string();
            if (!package_entry_path_ok(ichida)) return xato(shablon("Noto'g'ri paket yo'li: {}", ichida));
            const std::uint64_t hajm = e.file_size(ec);
            if (ec) return royxat_xatosi(ec);
            if (out.size() >= kFayllarChegarasi) return xato("Loyihada fayllar juda ko'p.");
            out.push_back({e.path(), std::move(ichida), hajm});
        }
        if (ec) return royxat_xatosi(ec);
    }
    // Directory order depends on the file system; sorting by entry name gives the same order on
    // each run.
    std::ranges::sort(out, {}, &PaketFayli::ichida);
    return out;
}

Natija<json> paket_hajm(const fs::path& papka, bool eksport) {
    auto fayllar = collect_project_files(papka, eksport);
    if (!fayllar) return xato(fayllar.error());
    std::uint64_t hajm = 0;
    for (const auto& f : *fayllar) hajm = toyingan_yigindi(hajm, f.hajm);
    return json{{"hajm", hajm}, {"soni", fayllar->size()}};
}

// An unmeasured free space passes. The message shows whole MiB rounded down, so 1.9 appears as 1.
Natija<> joy_yetadimi(std::uint64_t kerak, std::optional<std::uint64_t> bosh_joy) {
    const std::uint64_t jami = toyingan_yigindi(kerak, kZaxiraJoy);
    if (!bosh_joy || *bosh_joy >= jami) return {};
    return xato(shablon("Diskda joy yetmaydi: kerak ~{} MB, bo'sh {} MB.", std::to_string(jami / kMiB),
                        std::to_string(*bosh_joy / kMiB)));
}

Natija<json> write_package(const BekorHisob& bekor, const YozishSorovi& s, std::optional<std::uint64_t> bosh_joy,
                           const Jarayon& jarayon) {
    Yozish y{.bekor = bekor, .boshidagi = bekor.boshla(), .jarayon = jarayon};
    const fs::path chiqish(s.chiqish), papka(s.papka);
    std::error_code ec;
    // The link itself is examined, so even a dangling symbolic link counts as an existing file.
    if (fs::exists(fs::symlink_status(chiqish, ec)))
        return xato(shablon("{} allaqachon bor, ustiga yozilmaydi.", s.chiqish));
    if (!kengaytmasi(chiqish, "lumpak")) return xato("Paket fayli .lumpak bo'lishi kerak.");
    const fs::path chiqish_haqiqiy = fs::weakly_canonical(fs::absolute(chiqish, ec), ec);
    const fs::path papka_haqiqiy = fs::weakly_canonical(fs::absolute(papka, ec), ec);
    // Compared both as written and with links resolved; either match refuses. A package saved
    // inside the folder would be collected as a project file the next time.
    if (ichidami(chiqish, papka) || (!ec && ichidami(chiqish_haqiqiy, papka_haqiqiy)))
        return xato("Paketni loyiha papkasining o'ziga saqlab bo'lmaydi.");

    auto fayllar = collect_project_files(papka, s.eksport);
    if (!fayllar) return xato(fayllar.error());
    std::vector<PaketFayli> yozuvlar = std::move(*fayllar);
    // The "loyiha/" prefix is reserved for files from the listing, so an extra file or text cannot
    // take the name of one.
    auto nom_yaroqli = [](const std::string& ichida) {
        return package_entry_path_ok(ichida) && !ichida.starts_with("loyiha/");
    };
    for (const Qoshimcha& q : s.qoshimcha) {
        if (!nom_yaroqli(q.ichida)) return xato(shablon("Noto'g'ri paket yo'li: {}", q.ichida));
        // A regular file only: a pipe, a device or a kernel file would keep the writer busy without end.
        auto manba = fd_io::open_copy_source(q.yol);
        if (!manba) {
            const fd_io::FileError& x = manba.error();
            if (fd_io::missing(x.err) || x.err == EISDIR) return xato(shablon("Fayl topilmadi: {}", q.yol));
            if (x.err == 0 && x.matn == fd_io::kOddiyEmas) return xato(shablon(fd_io::kOddiyEmasJumla, q.yol));
            return xato(shablon("Faylni o'qib bo'lmadi ({}): {}", q.yol, x.matn));
        }
        // This opening serves only the check and the size; the source opens the file again when
        // its turn comes.
        yozuvlar.push_back({q.yol, q.ichida, manba->hajm});
    }
    for (const Matn& m : s.matnlar)
        if (!nom_yaroqli(m.ichida)) return xato(shablon("Noto'g'ri paket yo'li: {}", m.ichida));

    for (const auto& f : yozuvlar) y.jami = toyingan_yigindi(y.jami, f.hajm);
    for (const auto& m : s.matnlar) y.jami = toyingan_yigindi(y.jami, m.matn.size());
    if (auto r = joy_yetadimi(y.jami, bosh_joy); !r) return xato(r.error());

    // Placed beside the target so that the rename stays within one file system.
    const fs::path ish_yoli = s.chiqish + ".qism";
    if (auto r = write_package_zip(y, ish_yoli, yozuvlar, s.matnlar); !r) {
        fs::remove(ish_yoli, ec);
        return r.error() == kToxtatildi ? xato(std::string(kToxtatildi)) : xato(r.error());
    }
    if (auto r = yangi_nomga(ish_yoli, chiqish); !r) {
        fs::remove(ish_yoli, ec);
        return xato(r.error());
    }
    // The package is already complete here, so an unreadable size is answered as 0 instead of
    // failing.
    std::uint64_t hajm = fs::file_size(chiqish, ec);
    if (ec) hajm = 0;
    return json{{"yol", s.chiqish}, {"hajm", hajm}, {"soni", yozuvlar.size() + s.matnlar.size()}};
}

}  // namespace lumivar::paket
