#include "loyiha/zip_och.hpp"

#include "lib/ascii.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/ichki_papka.hpp"
#include "zipfayl/zipfayl.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <cerrno>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumivar::loyiha {

namespace {

constexpr const char* kBuzilgan = "bu ZIP fayl emas yoki buzilgan";
constexpr std::size_t kBlok = 8 * 1024;
constexpr const char* kUzunNom = "arxivdagi fayl nomi juda uzun";
// Room for " (n)" within the system's 255-byte limit of one name.
constexpr std::size_t kNomChegarasi = 240;

struct ZipYop {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipYop>;

struct Tur {
    std::string_view papka;
    std::array<std::string_view, 6> kengaytmalar;
};
constexpr std::array<Tur, 3> kTurlar{{
    {"rasm", {"png", "jpg", "jpeg", "webp"}},
    {"video", {"mp4", "webm", "mov"}},
    {"ovoz", {"wav", "mp3", "m4a", "aac", "ogg", "flac"}},
}};

std::optional<std::string_view> tur_papkasi(std::string_view kengaytma) {
    const std::string k = ascii_lower(std::string(kengaytma));
    for (const Tur& t : kTurlar)
        for (std::string_view e : t.kengaytmalar)
            if (!e.empty() && e == k) return t.papka;
    return std::nullopt;
}

// The entry's file name when its path stays inside the archive's own tree: relative, no "..", no
// drive, not under __MACOSX, with a file name at the end. Both separators count.
std::optional<std::string> xavfsiz_fayl_nomi(std::string nom) {
    for (char& c : nom)
        if (c == '\\') c = '/';
    if (nom.empty() || nom.front() == '/') return std::nullopt;
    std::string_view qolgan = nom;
    std::string oxirgi;
    bool birinchi = true;
    while (!qolgan.empty()) {
        const auto i = qolgan.find('/');
        const std::string_view qism = qolgan.substr(0, i);
        if (qism == ".." || qism == "__MACOSX") return std::nullopt;
        if (birinchi && qism.find(':') != std::string_view::npos) return std::nullopt;
        birinchi = false;
        oxirgi = std::string(qism);
        qolgan = i == std::string_view::npos ? std::string_view{} : qolgan.substr(i + 1);
    }
    if (oxirgi.empty() || oxirgi == ".") return std::nullopt;
    return oxirgi;
}

// The archive's entries are unpacked into a hidden folder of the project first and take their
// names only when every one of them is complete: a failure (or a killed program) leaves none.
constexpr std::string_view kQism = ".qism";
constexpr const char* kOraliqXato = "Arxivni ochish uchun vaqtinchalik fayl yozib bo'lmadi: {}";
constexpr const char* kQoyibBolmadi = "Arxivdagi faylni loyihaga qo'yib bo'lmadi: {}";

// The free-name search: "name.ext", then "name (1).ext", "name (2).ext", ... A name once given is
// not tried again, so many entries of one name cost one attempt each.
class BoshNomlar {
public:
    // Moves the finished file `tayyor` of the open staging folder to the first free name in the
    // open folder `papka` (`tur` names it), never replacing anything (a link included).
    Natija<std::string> joyiga_qoy(int oraliq, const std::string& tayyor, int papka, std::string_view tur,
                                   const std::string& nom) {
        const auto nuqta = nom.rfind('.');
        std::string ozak = nom.substr(0, nuqta);
        const std::string kengaytma = nom.substr(nuqta + 1);
        if (ozak.empty()) ozak = "fayl";
        unsigned& n = keyingi_[std::string(tur) + '/' + ozak + '.' + kengaytma];
        for (;; ++n) {
            std::string tanlov = n == 0 ? ozak + "." + kengaytma : shablon("{} ({}).{}", ozak, std::to_string(n), kengaytma);
            int err = ::renameat2(oraliq, tayyor.c_str(), papka, tanlov.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
            // A file system without the flag: a second hard link never replaces either.
            if (err == EINVAL || err == ENOSYS) {
                err = ::linkat(oraliq, tayyor.c_str(), papka, tanlov.c_str(), 0) == 0 ? 0 : errno;
                if (err == 0) ::unlinkat(oraliq, tayyor.c_str(), 0);
            }
            if (err == EEXIST) continue;
            if (err == ENAMETOOLONG) return xato(kUzunNom);
            if (err != 0) return xato(shablon(kQoyibBolmadi, fd_io::system_text(err)));
            ++n;
            return tanlov;
        }
    }

private:
    std::map<std::string, unsigned> keyingi_;
};

// Copies one entry in 8 KiB blocks, never more than it declares; a checksum that does not match is
// reported by libzip when the entry is closed.
Natija<> kochir(zip_t* z, zip_uint64_t i, zip_uint64_t elon, const fd_io::Descriptor& nishon) {
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (f == nullptr) return xato(kBuzilgan);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> ochiq(f, zip_fclose);
    std::array<char, kBlok> bufer;
    zip_uint64_t jami = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, bufer.data(), bufer.size());
        if (n < 0) return xato(kBuzilgan);
        if (n == 0) break;
        jami += zip_uint64_t(n);
        if (jami > elon) return xato(kBuzilgan);
        if (auto r = fd_io::write_all(nishon, std::string_view(bufer.data(), std::size_t(n))); !r) return r;
    }
    if (jami != elon) return xato(kBuzilgan);
    if (zip_fclose(ochiq.release()) != 0) return xato(kBuzilgan);
    return {};
}

Natija<Zip> och(const fs::path& zip) {
    auto fd = fd_io::open_regular(zip);
    if (!fd && fd.error().matn == fd_io::kOddiyEmas) return xato(kBuzilgan);
    if (!fd) return xato(std::move(fd.error().matn));
    int kod = 0;
    zip_t* z = zip_fdopen(fd->get(), ZIP_RDONLY, &kod);
    if (z == nullptr) return xato(kBuzilgan);
    (void)fd->release();  // the archive owns the descriptor from here on
    return Zip(z);
}

// A hidden folder in the project for the unpacked entries, held open: every entry is written and
// moved relative to it, so swapping its name for a link sends nothing elsewhere. What it holds is
// removed with it when it goes, and so is a link put under its name.
class StagingFolder {
public:
    static Natija<StagingFolder> och(int loyiha) {
        thread_local std::mt19937_64 tasodif{std::random_device{}()};
        for (int urinish = 0;; ++urinish) {
            char nom[40];
            std::snprintf(nom, sizeof nom, ".zip.%012llx%s", static_cast<unsigned long long>(tasodif() & 0xFFFFFFFFFFFFull),
                          kQism.data());
            if (::mkdirat(loyiha, nom, 0700) == 0) {
                const int fd = ::openat(loyiha, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (fd < 0) return xato(shablon(kOraliqXato, fd_io::system_text(errno)));
                return StagingFolder(loyiha, nom, fd);
            }
            if (errno != EEXIST || urinish >= 16) return xato(shablon(kOraliqXato, fd_io::system_text(errno)));
        }
    }
    StagingFolder(StagingFolder&& o) noexcept
        : loyiha_(o.loyiha_), nom_(std::move(o.nom_)), fd_(std::move(o.fd_)), fayllar_(std::move(o.fayllar_)) {}
    ~StagingFolder() {
        if (fd_.get() < 0) return;
        for (const std::string& f : fayllar_) ::unlinkat(fd_.get(), f.c_str(), 0);
        remove_own_folder(loyiha_, nom_, fd_.get());
    }
    int fd() const { return fd_.get(); }
    // A new file `nom` in the folder, for writing.
    Natija<fd_io::Descriptor> yarat(const std::string& nom) {
        const int fd = ::openat(fd_.get(), nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return xato(shablon(kOraliqXato, fd_io::system_text(errno)));
        fayllar_.push_back(nom);
        return fd_io::Descriptor(fd);
    }

private:
    StagingFolder(int loyiha, std::string nom, int fd) : loyiha_(loyiha), nom_(std::move(nom)), fd_(fd) {}
    int loyiha_;
    std::string nom_;
    fd_io::Descriptor fd_;
    std::vector<std::string> fayllar_;
};

// The kind folder `tur` of the open project folder, checked (a link is refused) and held open.
Natija<fd_io::Descriptor> tur_papkasini_och(const fs::path& papka, int loyiha, std::string_view tur) {
    if (auto p = ichki_papka(papka, std::string(tur)); !p) return xato(p.error());
    const int fd = ::openat(loyiha, std::string(tur).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return xato(shablon("Papka ochib bo'lmadi: {}", fd_io::system_text(errno)));
    return fd_io::Descriptor(fd);
}

json natija(int rasm, int video, json ovoz, int otkazildi) {
    json out = json::object();
    out["rasm"] = rasm;
    out["video"] = video;
    out["ovoz"] = std::move(ovoz);
    out["otkazildi"] = otkazildi;
    return out;
}

struct Olinadigan {
    zip_uint64_t indeks;
    std::string_view tur;
    std::string nom;
    zip_uint64_t hajm;
};

}  // namespace

Natija<json> zip_och(const fs::path& zip, const fs::path& papka, const std::function<void()>& har_yozuvdan_keyin) {
    const auto joy = free_disk_space(papka);
    auto z = och(zip);
    if (!z) return xato(z.error());

    const zip_int64_t soni = zip_get_num_entries(z->get(), 0);
    if (soni < 0) return xato(kBuzilgan);
    if (zip_uint64_t(soni) > zipfayl::kYozuvlarChegarasi) return xato("Arxivda fayllar juda ko'p.");
    std::vector<zip_stat_t> statlar(static_cast<std::size_t>(soni));
    zip_uint64_t jami = 0;
    for (zip_int64_t i = 0; i < soni; ++i) {
        zip_stat_t& st = statlar[std::size_t(i)];
        zip_stat_init(&st);
        if (zip_stat_index(z->get(), zip_uint64_t(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0)
            return xato(kBuzilgan);
        jami = st.size > std::numeric_limits<zip_uint64_t>::max() - jami ? std::numeric_limits<zip_uint64_t>::max()
                                                                         : jami + st.size;
    }
    if (joy && *joy < jami) return xato("diskda joy yetmaydi");

    int rasm = 0, video = 0, otkazildi = 0;
    std::vector<Olinadigan> olinadi;
    for (zip_int64_t i = 0; i < soni; ++i) {
        const zip_stat_t& st = statlar[std::size_t(i)];
        const std::string nom = utf8_lossy(st.name);
        if (nom.ends_with('/') || nom.ends_with('\\')) continue;
        const auto fayl = xavfsiz_fayl_nomi(nom);
        const auto nuqta = fayl ? fayl->rfind('.') : std::string::npos;
        const auto tur = nuqta == std::string::npos ? std::nullopt : tur_papkasi(std::string_view(*fayl).substr(nuqta + 1));
        if (!tur || !zipfayl::oddiy_faylmi(z->get(), zip_uint64_t(i))) {
            ++otkazildi;
            continue;
        }
        if (fayl->size() > kNomChegarasi) return xato(kUzunNom);
        olinadi.push_back({zip_uint64_t(i), *tur, *fayl, st.size});
    }
    if (olinadi.empty()) return natija(0, 0, json::array(), otkazildi);

    // The project folder and every kind folder are opened (a link is refused) before anything is
    // written, and everything from here on goes relative to them.
    auto loyiha = fd_io::open(papka, O_RDONLY | O_DIRECTORY);
    if (!loyiha) return xato(shablon("Papka ochib bo'lmadi: {}", fd_io::system_text(loyiha.error())));
    std::map<std::string_view, fd_io::Descriptor> tur_papkalari;
    for (const Olinadigan& o : olinadi) {
        if (tur_papkalari.contains(o.tur)) continue;
        auto p = tur_papkasini_och(papka, loyiha->get(), o.tur);
        if (!p) return xato(p.error());
        tur_papkalari.emplace(o.tur, std::move(*p));
    }
    auto oraliq = StagingFolder::och(loyiha->get());
    if (!oraliq) return xato(oraliq.error());
    std::vector<std::string> tayyorlar;
    for (const Olinadigan& o : olinadi) {
        std::string tayyor = std::to_string(tayyorlar.size());
        auto fd = oraliq->yarat(tayyor);
        if (!fd) return xato(fd.error());
        auto kochirildi = kochir(z->get(), o.indeks, o.hajm, *fd);
        if (kochirildi) kochirildi = fd->close();
        if (!kochirildi) return xato(kochirildi.error());
        tayyorlar.push_back(std::move(tayyor));
        if (har_yozuvdan_keyin) har_yozuvdan_keyin();
    }

    // Each finished file is moved to its free name; a failure takes back the names given.
    BoshNomlar nomlar;
    std::vector<std::pair<int, std::string>> qoyilgan;
    json ovoz = json::array();
    for (std::size_t k = 0; k < olinadi.size(); ++k) {
        const int tur_papka = tur_papkalari.at(olinadi[k].tur).get();
        auto nom = nomlar.joyiga_qoy(oraliq->fd(), tayyorlar[k], tur_papka, olinadi[k].tur, olinadi[k].nom);
        if (!nom) {
            for (const auto& [p, q] : qoyilgan) ::unlinkat(p, q.c_str(), 0);
            return xato(nom.error());
        }
        if (olinadi[k].tur == "rasm") ++rasm;
        else if (olinadi[k].tur == "video") ++video;
        else ovoz.push_back((papka / olinadi[k].tur / *nom).string());
        qoyilgan.emplace_back(tur_papka, std::move(*nom));
    }
    return natija(rasm, video, std::move(ovoz), otkazildi);
}

}  // namespace lumivar::loyiha
