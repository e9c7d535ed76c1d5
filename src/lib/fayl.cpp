#include "lib/fayl.hpp"

#include "lib/ascii.hpp"
#include "lib/fd_io.hpp"
#include "lib/tizim_xatosi.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace lumivar {

namespace {

constexpr std::uintmax_t kEngKatta = 16 * 1024 * 1024;
constexpr std::string_view kNotogriSarlavha = "noto'g'ri sarlavha";

// The well-formed UTF-8 sequence at the start of `s`, or the length of its maximal ill-formed
// prefix (what one U+FFFD replaces, as Unicode recommends).
struct Sequence {
    std::size_t length;
    bool valid;
};

Sequence next_sequence(std::string_view s) {
    auto bayt = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = bayt(0);
    if (c < 0x80) return {1, true};
    std::size_t keyin;
    unsigned char past = 0x80, yuqori = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) keyin = 1;
    else if (c == 0xE0) keyin = 2, past = 0xA0;
    else if (c == 0xED) keyin = 2, yuqori = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) keyin = 2;
    else if (c == 0xF0) keyin = 3, past = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) keyin = 3;
    else if (c == 0xF4) keyin = 3, yuqori = 0x8F;  // nothing above U+10FFFF
    else return {1, false};
    for (std::size_t i = 1; i <= keyin; ++i) {
        if (i >= s.size()) return {i, false};
        unsigned char d = bayt(i);
        if (d < (i == 1 ? past : 0x80) || d > (i == 1 ? yuqori : 0xBF)) return {i, false};
    }
    return {keyin + 1, true};
}

}  // namespace

std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        auto q = next_sequence(s);
        if (q.valid) out.append(s.substr(0, q.length));
        else out += "\xEF\xBF\xBD";
        s.remove_prefix(q.length);
    }
    return out;
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The part after the last dot of the file name, unless that dot starts the name.
std::optional<std::string_view> extension_of(std::string_view nom) {
    auto nuqta = nom.rfind('.');
    if (nuqta == std::string_view::npos || nuqta == 0) return std::nullopt;
    return nom.substr(nuqta + 1);
}

// "abc.mp3" -> "abc.<random>.qism": the extension replaced, with a random part so that concurrent
// writers (of abc.mp3 twice, or of abc.mp3 and abc.wav) never share a file. The name still ends in
// ".qism", which folder walks skip.
fs::path temp_sibling(const fs::path& yol) {
    thread_local std::mt19937_64 tasodif{std::random_device{}()};
    std::string nom = yol.filename().native();
    if (extension_of(nom)) nom.erase(nom.rfind('.'));
    char qism[32];
    std::snprintf(qism, sizeof qism, ".%012llx.qism",
                  static_cast<unsigned long long>(tasodif() & 0xFFFFFFFFFFFFull));
    return yol.parent_path() / (nom + qism);
}

// "<nom>.<random><qoshimcha>": a name no other writer of the same file uses at the same time.
std::string fresh_name(const std::string& nom, std::string_view qoshimcha) {
    thread_local std::mt19937_64 tasodif{std::random_device{}()};
    char qism[24];
    std::snprintf(qism, sizeof qism, ".%012llx", static_cast<unsigned long long>(tasodif() & 0xFFFFFFFFFFFFull));
    return nom + qism + std::string(qoshimcha);
}

fs::path fresh_sibling(const fs::path& yol, std::string_view qoshimcha) { return fresh_name(yol.native(), qoshimcha); }

}  // namespace

std::optional<std::string> percent_decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;  // fewer than two characters follow
        int yuqori = hex_value(s[i + 1]), past = hex_value(s[i + 2]);
        if (yuqori < 0 || past < 0) return std::nullopt;
        out += static_cast<char>(yuqori * 16 + past);
        i += 2;
    }
    return out;
}

bool valid_utf8(std::string_view s) {
    while (!s.empty()) {
        auto q = next_sequence(s);
        if (!q.valid) return false;
        s.remove_prefix(q.length);
    }
    return true;
}

Natija<> write_file_atomically(const fs::path& yol, std::string_view baytlar) {
    if (yol.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(yol.parent_path(), ec);
        if (ec) return xato(tizim_xatosi(ec));
    }
    for (int urinish = 0;; ++urinish) {
        auto yozildi = fd_io::write_and_rename(temp_sibling(yol), yol, baytlar);
        if (!yozildi && yozildi.error().err == EEXIST && urinish < 16) continue;
        if (!yozildi) return xato(shablon("Ovoz faylini yozib bo'lmadi: {}", yozildi.error().matn));
        return {};
    }
}

Natija<> replace_file(const fs::path& yol, std::string_view baytlar, std::string_view qoshimcha) {
    for (int urinish = 0;; ++urinish) {
        auto yozildi = fd_io::write_and_rename(fresh_sibling(yol, qoshimcha), yol, baytlar);
        if (!yozildi && yozildi.error().err == EEXIST && urinish < 16) continue;
        if (!yozildi) return xato(std::move(yozildi.error().matn));
        return {};
    }
}

Natija<bool> write_new_file(const fs::path& yol, std::string_view baytlar, std::string_view qoshimcha) {
    // A taken temporary name is told from a taken target by looking first; the move itself never
    // replaces, so a target that appears meanwhile still stays.
    for (int urinish = 0;; ++urinish) {
        const fs::path vaqtincha = fresh_sibling(yol, qoshimcha);
        auto yozildi = fd_io::write_and_move_new(vaqtincha, yol, baytlar);
        if (yozildi) return true;
        if (yozildi.error().err != EEXIST) return xato(std::move(yozildi.error().matn));
        struct stat st;
        if (::lstat(yol.c_str(), &st) == 0 || urinish >= 16) return false;
    }
}

Natija<bool> write_new_file_with(const fs::path& yol, std::string_view qoshimcha,
                                 const std::function<Natija<>(const fd_io::Descriptor&)>& yoz) {
    auto ishchi = create_fresh_sibling(AT_FDCWD, yol.native(), qoshimcha);
    if (!ishchi) return xato(fd_io::system_text(ishchi.error()));
    const fs::path vaqtincha = ishchi->nom;
    auto yozildi = yoz(ishchi->fd);
    if (yozildi) yozildi = ishchi->fd.close();
    if (!yozildi) {
        ::unlink(vaqtincha.c_str());
        return xato(yozildi.error());
    }
    auto kochdi = fd_io::move_new(vaqtincha, yol);
    if (kochdi) return true;
    if (kochdi.error().err == EEXIST) return false;
    return xato(std::move(kochdi.error().matn));
}

namespace {

// A fresh working file for `nom` in the held folder, filled by `yoz` and closed; removed again on a
// failure. The error is the system's description (or `yoz`'s own message).
Natija<std::string> fill_fresh_sibling(int papka, const std::string& nom, std::string_view qoshimcha,
                                       const std::function<Natija<>(const fd_io::Descriptor&)>& yoz) {
    auto ishchi = create_fresh_sibling(papka, nom, qoshimcha);
    if (!ishchi) return xato(fd_io::system_text(ishchi.error()));
    auto yozildi = yoz(ishchi->fd);
    if (yozildi) yozildi = ishchi->fd.close();
    if (!yozildi) {
        ::unlinkat(papka, ishchi->nom.c_str(), 0);
        return xato(yozildi.error());
    }
    return std::move(ishchi->nom);
}

}  // namespace

Natija<> replace_file_at(int papka, const std::string& nom, std::string_view baytlar, std::string_view qoshimcha) {
    auto vaqtincha = fill_fresh_sibling(papka, nom, qoshimcha, [&](const fd_io::Descriptor& fd) {
        return fd_io::write_all(fd, baytlar);
    });
    if (!vaqtincha) return xato(vaqtincha.error());
    if (::renameat(papka, vaqtincha->c_str(), papka, nom.c_str()) != 0) {
        const int err = errno;
        ::unlinkat(papka, vaqtincha->c_str(), 0);
        return xato(fd_io::system_text(err));
    }
    return {};
}

Natija<bool> write_new_file_with_at(int papka, const std::string& nom, std::string_view qoshimcha,
                                    const std::function<Natija<>(const fd_io::Descriptor&)>& yoz) {
    auto vaqtincha = fill_fresh_sibling(papka, nom, qoshimcha, yoz);
    if (!vaqtincha) return xato(vaqtincha.error());
    auto kochdi = fd_io::move_new_at(papka, vaqtincha->c_str(), nom.c_str());
    if (kochdi) return true;
    if (kochdi.error().err == EEXIST) return false;
    return xato(std::move(kochdi.error().matn));
}

Natija<bool> write_new_file_at(int papka, const std::string& nom, std::string_view baytlar, std::string_view qoshimcha) {
    return write_new_file_with_at(papka, nom, qoshimcha,
                                  [&](const fd_io::Descriptor& fd) { return fd_io::write_all(fd, baytlar); });
}

std::expected<IshchiFayl, int> create_fresh_sibling(int papka, const std::string& nom, std::string_view qoshimcha,
                                                    int flags) {
    for (int urinish = 0;; ++urinish) {
        std::string vaqtincha = fresh_name(nom, qoshimcha);
        int fd;
        do {
            fd = ::openat(papka, vaqtincha.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            // Held while it is written: whoever can take the lock knows its writer has gone.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return IshchiFayl{fd_io::Descriptor(fd), std::move(vaqtincha)};
        }
        if (errno != EEXIST || urinish >= 16) return std::unexpected(errno);
    }
}

namespace {

// "<anything>.<12 hex digits><qoshimcha>" with something before the dot.
bool temp_name(std::string_view nom, std::string_view qoshimcha) {
    if (!nom.ends_with(qoshimcha)) return false;
    nom.remove_suffix(qoshimcha.size());
    if (nom.size() < 14 || nom[nom.size() - 13] != '.') return false;
    return std::ranges::all_of(nom.substr(nom.size() - 12),
                               [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Each entry of the open folder with its own type (links not followed); the folder is read from
// its start and stays open.
void each_entry(int papka, const std::function<void(const char*, const struct stat&)>& qil) {
    const int nusxa = ::fcntl(papka, F_DUPFD_CLOEXEC, 0);
    if (nusxa < 0) return;
    DIR* dir = ::fdopendir(nusxa);
    if (dir == nullptr) {
        ::close(nusxa);
        return;
    }
    ::rewinddir(dir);
    std::vector<std::string> nomlar;
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) nomlar.emplace_back(e->d_name);
    ::closedir(dir);
    for (const std::string& nom : nomlar) {
        struct stat st;
        if (::fstatat(papka, nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) qil(nom.c_str(), st);
    }
}

// One step of emptying the open folder `ichi`: its files go, and each subfolder goes once its files
// are removed and its own subfolders moved up into `ichi` under fresh names. No recursion and two
// descriptors at a time, so a chain of any depth exhausts neither the stack nor the descriptors.
// Whether anything was removed or moved.
bool lift_one_level(int ichi) {
    bool qildi = false;
    each_entry(ichi, [&](const char* n, const struct stat& st) {
        if (!S_ISDIR(st.st_mode)) {
            qildi |= ::unlinkat(ichi, n, 0) == 0;
            return;
        }
        const int fd = fd_io::open_folder_at(ichi, n);
        if (fd < 0) return;
        {
            fd_io::Descriptor pastki(fd);
            each_entry(pastki.get(), [&](const char* m, const struct stat& e) {
                if (!S_ISDIR(e.st_mode)) {
                    qildi |= ::unlinkat(pastki.get(), m, 0) == 0;
                    return;
                }
                for (int urinish = 0; urinish < 16; ++urinish) {
                    const std::string yangi = fresh_name("d", "");
                    if (::renameat2(pastki.get(), m, ichi, yangi.c_str(), RENAME_NOREPLACE) == 0) {
                        qildi = true;
                        break;
                    }
                    if (errno != EEXIST) break;
                }
            });
        }
        qildi |= ::unlinkat(ichi, n, AT_REMOVEDIR) == 0;
    });
    return qildi;
}

// Removes the folder `nom` of the open folder `papka` with all it holds, relative to descriptors
// opened without following links, so nothing outside it is touched even when an entry is swapped.
void remove_tree_at(int papka, const char* nom) {
    const int fd = fd_io::open_folder_at(papka, nom);
    if (fd < 0) return;
    {
        fd_io::Descriptor ichi(fd);
        // Each pass lifts the next level into the folder itself; a pass that changes nothing ends it.
        while (lift_one_level(ichi.get())) {
        }
    }
    ::unlinkat(papka, nom, AT_REMOVEDIR);
}

bool changed_before(const struct stat& st, std::chrono::system_clock::time_point chegara) {
    return std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) <= chegara;
}

void remove_stale_in(int papka, std::chrono::system_clock::time_point chegara, const NomTanlovi& yana = {}) {
    each_entry(papka, [&](const char* n, const struct stat& st) {
        const std::string_view nom = n;
        const bool fayl = temp_name(nom, ".yozilmoqda") || temp_name(nom, ".qism") || temp_name(nom, ".yangi") ||
                          temp_name(nom, ".wav.yangi") || (yana && yana(nom));
        const bool papkami = nom.starts_with(".zip.") && nom.size() == 22 && temp_name(nom, ".qism");
        if (!fayl && !papkami) return;
        if (!changed_before(st, chegara)) return;
        if (S_ISREG(st.st_mode)) ::unlinkat(papka, n, 0);
        else if (S_ISDIR(st.st_mode) && papkami) remove_tree_at(papka, n);
    });
}

}  // namespace

void remove_stale_temporaries(const fs::path& papka, const std::vector<std::string>& ichkilar, std::chrono::seconds yosh,
                              const NomTanlovi& yana) {
    const auto chegara = std::chrono::system_clock::now() - yosh;
    // The folder itself is the caller's choice; below it, every step is a real folder.
    auto ildiz = fd_io::open(papka, O_RDONLY | O_DIRECTORY);
    if (!ildiz) return;
    remove_stale_in(ildiz->get(), chegara, yana);
    for (const std::string& ichki : ichkilar) {
        std::optional<fd_io::Descriptor> joriy;
        int fd = ildiz->get();
        for (const auto& qism : fs::path(ichki)) {
            fd = fd_io::open_folder_at(fd, qism.c_str());
            if (fd < 0) break;
            joriy.reset();
            joriy.emplace(fd);
        }
        if (fd >= 0 && joriy) remove_stale_in(joriy->get(), chegara);
    }
}

void remove_abandoned_at(int papka, std::string_view qoshimcha) {
    const auto chegara = std::chrono::system_clock::now() - std::chrono::seconds(10);
    each_entry(papka, [&](const char* n, const struct stat& st) {
        if (!S_ISREG(st.st_mode) || !temp_name(n, qoshimcha) || !changed_before(st, chegara)) return;
        const int fd = ::openat(papka, n, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        fd_io::Descriptor fayl(fd);
        struct stat ozi;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &ozi) != 0) return;
        if (ozi.st_dev == st.st_dev && ozi.st_ino == st.st_ino) ::unlinkat(papka, n, 0);
    });
}

void remove_own_folder(int papka, const std::string& nom, int fd) {
    struct stat ozi;
    if (::fstat(fd, &ozi) != 0) return;
    auto bizniki = [&](const struct stat& st) {
        return S_ISDIR(st.st_mode) && st.st_dev == ozi.st_dev && st.st_ino == ozi.st_ino;
    };
    struct stat st;
    if (::fstatat(papka, nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (bizniki(st)) {
            ::unlinkat(papka, nom.c_str(), AT_REMOVEDIR);
            return;
        }
        // The name was fresh and ours: a link under it was put there by whoever moved the folder.
        if (S_ISLNK(st.st_mode)) ::unlinkat(papka, nom.c_str(), 0);
    }
    bool topildi = false;
    each_entry(papka, [&](const char* n, const struct stat& e) {
        if (topildi || !bizniki(e)) return;
        topildi = true;
        ::unlinkat(papka, n, AT_REMOVEDIR);
    });
}

Natija<Baytlar> read_checked_file(const fs::path& yol, const std::vector<std::string>& kengaytmalar,
                                  const std::string& notogri_tur, const std::string& juda_katta) {
    auto kengaytma = extension_of(yol.filename().native());
    if (!kengaytma || !valid_utf8(*kengaytma)) return xato(notogri_tur);
    if (std::none_of(kengaytmalar.begin(), kengaytmalar.end(),
                     [&](const std::string& k) { return ascii_iequals(k, *kengaytma); }))
        return xato(notogri_tur);

    // A pipe or device under a fitting name is no such file either.
    auto fd = fd_io::open_regular(yol);
    if (!fd && fd.error().matn == fd_io::kOddiyEmas) return xato(notogri_tur);
    if (!fd) return xato(std::move(fd.error().matn));
    struct stat st;
    if (::fstat(fd->get(), &st) != 0) return xato(fd_io::system_text(errno));
    if (static_cast<std::uintmax_t>(st.st_size) > kEngKatta) return xato(juda_katta);

    auto baytlar = fd_io::read_all(*fd, kEngKatta);
    if (!baytlar) return xato(std::move(baytlar.error()));
    if (baytlar->size() > kEngKatta) return xato(juda_katta);  // it grew after the size check
    return std::move(*baytlar);
}

std::optional<std::uint64_t> free_disk_space(const fs::path& yol) {
    // Down from the root one name at a time, each opened relative to the folder before it: the walk
    // is linear in the path's length however long it is, where looking up ever shorter prefixes was not.
    const std::string& matn = yol.native();
    if (matn.empty()) return std::nullopt;
    std::optional<fd_io::Descriptor> papka;
    papka.emplace(::open(matn.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (papka->get() < 0) return std::nullopt;
    for (std::size_t boshi = 0; boshi < matn.size();) {
        std::size_t oxiri = matn.find('/', boshi);
        if (oxiri == std::string::npos) oxiri = matn.size();
        const std::string nom = matn.substr(boshi, oxiri - boshi);
        boshi = oxiri + 1;
        if (nom.empty() || nom == ".") continue;
        const int ichki = ::openat(papka->get(), nom.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (ichki < 0) break;  // missing, not a folder, or a name too long: the folder so far is nearest
        papka.emplace(ichki);
    }
    struct statvfs s;
    if (::fstatvfs(papka->get(), &s) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
}

Natija<std::string> percent_decode_header(std::string_view qiymat) {
    auto baytlar = percent_decode(qiymat);
    if (!baytlar || !valid_utf8(*baytlar)) return xato(std::string(kNotogriSarlavha));
    return std::move(*baytlar);
}

Natija<std::string> upload_header(const std::map<std::string, std::string>& sarlavhalar, const std::string& nom) {
    auto it = sarlavhalar.find(nom);
    auto korinadi = [](char c) { return c == '\t' || (c >= 32 && c <= 126); };
    if (it == sarlavhalar.end() || !std::all_of(it->second.begin(), it->second.end(), korinadi))
        return xato(shablon("{} yo'q", nom));
    return percent_decode_header(it->second);
}

Natija<fs::path> convert_dialog_path(const std::string& yozuv) {
    std::string_view qolgan = yozuv;
    if (!ascii_iequals(qolgan.substr(0, 5), "file:")) return fs::path(yozuv);
    qolgan.remove_prefix(5);
    auto notogri = [&] { return xato(shablon("{} manzilini fayl yo'liga aylantirib bo'lmadi", yozuv)); };
    if (qolgan.starts_with("//")) {
        qolgan.remove_prefix(2);
        auto chiziq = qolgan.find('/');
        if (chiziq == std::string_view::npos) return notogri();
        auto xost = qolgan.substr(0, chiziq);
        if (!xost.empty() && !ascii_iequals(xost, "localhost")) return notogri();
        qolgan.remove_prefix(chiziq);
    }
    if (!qolgan.starts_with('/') || qolgan.find_first_of("?#") != std::string_view::npos) return notogri();
    auto baytlar = percent_decode(qolgan);
    if (!baytlar || baytlar->find('\0') != std::string::npos) return notogri();
    return fs::path(std::move(*baytlar));
}

Natija<std::vector<std::string>> pick_files(Dialoglar& dialoglar, const std::string& sarlavha,
                                            const std::string& filtr_nomi,
                                            const std::vector<std::string>& kengaytmalar) {
    auto javob = dialoglar.fayllar(sarlavha, {FaylFiltri{filtr_nomi, kengaytmalar}}, true);
    if (!javob) return xato(javob.error());
    std::vector<std::string> yollar;
    if (!*javob) return yollar;
    for (const auto& yozuv : **javob) {
        auto yol = convert_dialog_path(yozuv);
        if (!yol) return xato(yol.error());
        yollar.push_back(utf8_lossy(yol->native()));
    }
    return yollar;
}

Natija<std::vector<std::string>> folder_file_names(const fs::path& papka,
                                                    const std::function<bool(const std::string&)>& olinadi) {
    std::vector<std::string> nomlar;
    std::error_code ec;
    for (fs::directory_iterator it(papka, ec), oxir; !ec && it != oxir; it.increment(ec)) {
        std::error_code turi;
        if (!it->is_regular_file(turi)) continue;
        std::string nom = it->path().filename().native();
        if (olinadi(nom)) nomlar.push_back(std::move(nom));
    }
    if (ec) return xato(tizim_xatosi(ec));
    std::ranges::sort(nomlar);
    return nomlar;
}

}  // namespace lumivar
