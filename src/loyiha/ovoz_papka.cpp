#include "loyiha/ovoz_papka.hpp"

#include "lib/ascii.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/ichki_papka.hpp"
#include "lib/qulf.hpp"
#include "loyiha/sahna_nomi.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumivar::loyiha {

namespace {

constexpr std::array<std::string_view, 6> kOvozKengaytmalari{"wav", "mp3", "m4a", "aac", "ogg", "flac"};
constexpr std::size_t kBlok = 64 * 1024;
constexpr std::string_view kBand = "papkaga boshqa dastur yozmoqda, birozdan so'ng qayta urinib ko'ring";
constexpr std::string_view kOzimiz =
    "bu papkaga dastur hozir boshqa ovoz faylini saqlamoqda, birozdan so'ng qayta urinib ko'ring";

Natija<fs::path> tur_papkasi(const fs::path& papka, const std::string& joy) {
    if (joy != "quiz" && joy != "olcham" && joy != "diktor") return xato(shablon("Noma'lum ovoz papkasi: {}", joy));
    return papka / "ovoz" / joy;
}

Natija<> loyiha_bormi(const fs::path& papka) {
    std::error_code ec;
    if (!fs::is_regular_file(papka / "loyiha.json", ec)) return xato("Bu papkada loyiha yo'q.");
    return {};
}

// The voice folder, created when missing and held open; a linked folder on the way is refused as
// every project writer refuses it.
Natija<IchkiPapka> papka_yarat(const fs::path& papka, const std::string& joy) {
    if (auto joy_yoli = tur_papkasi(papka, joy); !joy_yoli) return xato(joy_yoli.error());
    auto joy_yoli = ichki_papka_yarat(papka, "ovoz/" + joy);
    if (!joy_yoli) return xato(shablon("{} papkasini yaratib bo'lmadi: {}", "ovoz/" + joy, joy_yoli.error()));
    return joy_yoli;
}

// A non-empty stem and one of the audio extensions, in any case.
bool ovoz_faylimi(std::string_view nom) {
    auto nuqta = nom.rfind('.');
    if (nuqta == std::string_view::npos || nuqta == 0) return false;
    return std::ranges::find(kOvozKengaytmalari, kichik_kengaytma(nom)) != kOvozKengaytmalari.end();
}

std::string ozak(std::string_view nom) { return std::string(nom.substr(0, nom.rfind('.'))); }

Natija<std::vector<std::string>> ovoz_fayllari(const fs::path& joy) {
    return folder_file_names(joy, [](const std::string& nom) { return ovoz_faylimi(nom); });
}

// The audio files of the open folder whose stem is `kalit` (lower case) in any case. Names alone are
// compared and only a match is looked up, so a folder of a hundred thousand other files is one quick
// read, not a list built and sorted while the folder's lock is held.
Natija<std::vector<std::string>> shu_ozakli(int papka, const std::string& kalit) {
    const int nusxa = ::fcntl(papka, F_DUPFD_CLOEXEC, 0);
    if (nusxa < 0) return xato(fd_io::system_text(errno));
    DIR* dir = ::fdopendir(nusxa);
    if (dir == nullptr) {
        const int sabab = errno;
        ::close(nusxa);
        return xato(fd_io::system_text(sabab));
    }
    ::rewinddir(dir);
    std::vector<std::string> out;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (e == nullptr) break;
        const std::string_view nom = e->d_name;
        const auto nuqta = nom.rfind('.');
        if (nuqta != kalit.size() || !ascii_iequals(nom.substr(0, nuqta), kalit) || !ovoz_faylimi(nom)) continue;
        struct stat st;
        if (::fstatat(papka, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) out.emplace_back(nom);
    }
    const int sabab = errno;
    ::closedir(dir);
    if (sabab != 0) return xato(fd_io::system_text(sabab));
    std::ranges::sort(out);
    return out;
}

// The take's working file in the open voice folder, removed when it goes unless it was moved into
// place.
class IshchiNusxa {
public:
    IshchiNusxa(int papka, IshchiFayl fayl) : papka_(papka), fayl_(std::move(fayl)) {}
    IshchiNusxa(const IshchiNusxa&) = delete;
    IshchiNusxa& operator=(const IshchiNusxa&) = delete;
    ~IshchiNusxa() {
        if (!joyida_) ::unlinkat(papka_, fayl_.nom.c_str(), 0);
    }
    const fd_io::Descriptor& fd() const { return fayl_.fd; }
    Natija<> yop() { return fayl_.fd.close(); }
    // Renames the finished copy over `nom` in the same folder.
    Natija<> joyiga_qoy(const std::string& nom) {
        if (::renameat(papka_, fayl_.nom.c_str(), papka_, nom.c_str()) != 0) return xato(fd_io::system_text(errno));
        joyida_ = true;
        return {};
    }

private:
    int papka_;
    IshchiFayl fayl_;
    bool joyida_ = false;
};

// Moves `nom` of the open voice folder into its open eski/ as {stem}-{ms}.{ext}, one millisecond
// later while the name is taken; nothing there is ever replaced.
Natija<> eskiga_kochir(int joy, int eski, const std::string& nom, std::uint64_t ms) {
    const std::string kengaytma = nom.substr(nom.rfind('.') + 1);
    for (;; ++ms) {
        const std::string yangi = ozak(nom) + "-" + std::to_string(ms) + "." + kengaytma;
        if (::renameat2(joy, nom.c_str(), eski, yangi.c_str(), RENAME_NOREPLACE) == 0) return {};
        if (errno != EEXIST) return xato(fd_io::system_text(errno));
    }
}

}  // namespace

Natija<json> quiz_ovoz_papka(const fs::path& papka, const std::optional<std::string>& matn, const std::string& joy) {
    if (auto bor = loyiha_bormi(papka); !bor) return xato(bor.error());
    auto joy_yoli = papka_yarat(papka, joy);
    if (!joy_yoli) return xato(joy_yoli.error());
    if (matn) {
        if (matn->size() > kMatnlarChegarasi) return xato("Matn juda katta.");
        if (auto y = replace_file_at(joy_yoli->fd.get(), "matnlar.txt", *matn, ".yangi"); !y)
            return xato(shablon("matnlar.txt faylini yozib bo'lmadi: {}", y.error()));
    }
    auto fayllar = ovoz_fayllari(joy_yoli->ichidan());
    if (!fayllar) return xato(fayllar.error());
    return json{{"papka", joy_yoli->yol.string()}, {"fayllar", *fayllar}};
}

Natija<> quiz_ovoz_korsat(Ochuvchi& ochuvchi, const fs::path& papka, const std::string& joy) {
    if (auto bor = loyiha_bormi(papka); !bor) return bor;
    auto joy_yoli = tur_papkasi(papka, joy);
    if (!joy_yoli) return xato(joy_yoli.error());
    std::error_code ec;
    const fs::path matnlar = fs::absolute(*joy_yoli / "matnlar.txt", ec);
    if (ec || !fs::is_regular_file(matnlar, ec)) return xato(shablon("Fayl topilmadi: {}", matnlar.string()));
    return show_in_explorer(ochuvchi, matnlar);
}

Natija<std::string> quiz_ovoz_qoy(const fs::path& papka, const std::string& manba, const std::string& nom,
                                  const std::string& joy, std::uint64_t hozir_ms) {
    // The scene-file name rule as well: the name can neither leave the folder nor hide in it.
    if (!ovoz_faylimi(nom) || !ovoz_nomimi(nom)) return xato(shablon("Noto'g'ri fayl nomi: {}", nom));
    if (auto bor = loyiha_bormi(papka); !bor) return xato(bor.error());
    // A take is a regular file, not a link, and only the bytes it held when opened are copied: a pipe
    // or a device never blocks the copy, and a kernel file never fills the disk.
    auto kirish = fd_io::open_copy_source(manba, O_NOFOLLOW);
    if (!kirish) {
        const fd_io::FileError& x = kirish.error();
        if (fd_io::missing(x.err) || x.err == ELOOP || x.err == EISDIR) return xato(shablon("Fayl topilmadi: {}", manba));
        if (x.err == 0 && x.matn == fd_io::kOddiyEmas) return xato(shablon(fd_io::kOddiyEmasJumla, manba));
        return xato(shablon("Faylni nusxalab bo'lmadi: {}", x.matn));
    }
    auto joy_yoli = papka_yarat(papka, joy);
    if (!joy_yoli) return xato(joy_yoli.error());
    const fd_io::Descriptor& joy_fd = joy_yoli->fd;

    // The copy is written relative to the held folder, under a fresh name created exclusively: a link
    // planted beside the take is never written through, and two stores of one name never share a file.
    auto ishchi = create_fresh_sibling(joy_fd.get(), nom, ".yangi");
    if (!ishchi) return xato(shablon("Faylni nusxalab bo'lmadi: {}", fd_io::system_text(ishchi.error())));
    IshchiNusxa nusxa(joy_fd.get(), std::move(*ishchi));
    auto n = fd_io::copy_bytes(kirish->fd, kirish->hajm, nusxa.fd(), kBlok);
    if (n) n = nusxa.yop();
    if (!n) return xato(shablon("Faylni nusxalab bo'lmadi: {}", n.error()));

    // From the look at the old takes to the new one's rename, one store of this folder at a time (in
    // this program and in any other copy of it): otherwise a take renamed in meanwhile is replaced.
    // Another copy of the program may hold the lock without end (stopped while holding it): the wait
    // has a deadline.
    auto qulf = qulf_ol(joy_fd.get());
    if (!qulf && qulf.error() == EWOULDBLOCK) return xato(shablon("Faylni saqlab bo'lmadi: {}", std::string(kBand)));
    if (!qulf && qulf.error() == EBUSY) return xato(shablon("Faylni saqlab bo'lmadi: {}", std::string(kOzimiz)));
    if (!qulf) return xato(shablon("Faylni saqlab bo'lmadi: {}", fd_io::system_text(qulf.error())));
    auto fayllar = shu_ozakli(joy_fd.get(), ascii_lower(ozak(nom)));
    if (!fayllar) return xato(shablon("Eski {} faylini eski/ ga o'tkazib bo'lmadi: {}", nom, fayllar.error()));
    std::optional<fd_io::Descriptor> eski;
    for (const auto& bor : *fayllar) {
        auto kochdi = [&]() -> Natija<> {
            if (!eski) {
                if (::mkdirat(joy_fd.get(), "eski", 0755) != 0 && errno != EEXIST) return xato(fd_io::system_text(errno));
                // A link under the name is refused, as for any project folder.
                const int fd = fd_io::open_folder_at(joy_fd.get(), "eski");
                if (fd < 0) {
                    const int sabab = errno;
                    struct stat st;
                    if (::fstatat(joy_fd.get(), "eski", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                        return xato(shablon("loyihadagi «{}» papkasi havola (link), unga yozilmaydi", "ovoz/" + joy + "/eski"));
                    return xato(fd_io::system_text(sabab));
                }
                eski.emplace(fd);
            }
            return eskiga_kochir(joy_fd.get(), eski->get(), bor, hozir_ms);
        }();
        if (!kochdi) return xato(shablon("Eski {} faylini eski/ ga o'tkazib bo'lmadi: {}", bor, kochdi.error()));
    }
    if (auto q = nusxa.joyiga_qoy(nom); !q) return xato(shablon("Faylni saqlab bo'lmadi: {}", q.error()));
    return nom;
}

}  // namespace lumivar::loyiha
