#include "loyiha/zip_och.hpp"

#include "lib/ascii.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "zipfayl/zipfayl.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumivar::loyiha {

namespace {

constexpr const char* kBuzilgan = "bu ZIP fayl emas yoki buzilgan";
constexpr std::size_t kBlok = 8 * 1024;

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

struct Nishon {
    fs::path yol;
    fd_io::Descriptor fd;
};

// "name.ext", then "name (1).ext", "name (2).ext", ... created exclusively, never through a link.
Natija<Nishon> bosh_fayl(const fs::path& papka, const std::string& nom) {
    const auto nuqta = nom.rfind('.');
    std::string ozak = nom.substr(0, nuqta);
    const std::string kengaytma = nom.substr(nuqta + 1);
    if (ozak.empty()) ozak = "fayl";
    for (unsigned n = 0;; ++n) {
        const std::string tanlov = n == 0 ? ozak + "." + kengaytma : shablon("{} ({}).{}", ozak, std::to_string(n), kengaytma);
        const fs::path yol = papka / tanlov;
        auto fd = fd_io::open(yol, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd) return Nishon{yol, std::move(*fd)};
        if (fd.error() != EEXIST) return xato(fd_io::system_text(fd.error()));
    }
}

// Copies one entry in 8 KiB blocks, never more than it declares; a checksum that does not match is
// reported by libzip when the entry is closed.
Natija<> kochir(zip_t* z, zip_uint64_t i, zip_uint64_t elon, const Nishon& nishon) {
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
        if (auto r = fd_io::write_all(nishon.fd, std::string_view(bufer.data(), std::size_t(n))); !r) return r;
    }
    if (jami != elon) return xato(kBuzilgan);
    if (zip_fclose(ochiq.release()) != 0) return xato(kBuzilgan);
    return {};
}

Natija<Zip> och(const fs::path& zip) {
    const int fd = ::open(zip.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return xato(fd_io::system_text(errno));
    int kod = 0;
    zip_t* z = zip_fdopen(fd, ZIP_RDONLY, &kod);
    if (z == nullptr) {
        ::close(fd);
        return xato(kBuzilgan);
    }
    return Zip(z);
}

}  // namespace

Natija<json> zip_och(const fs::path& zip, const fs::path& papka) {
    const auto joy = free_disk_space(papka);
    auto z = och(zip);
    if (!z) return xato(z.error());

    const zip_int64_t soni = zip_get_num_entries(z->get(), 0);
    if (soni < 0) return xato(kBuzilgan);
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
    json ovoz = json::array();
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
        const fs::path tur_papka = papka / std::string(*tur);
        std::error_code ec;
        fs::create_directories(tur_papka, ec);
        if (ec) return xato(ec.message());
        auto nishon = bosh_fayl(tur_papka, *fayl);
        if (!nishon) return xato(nishon.error());
        auto kochirildi = kochir(z->get(), zip_uint64_t(i), st.size, *nishon);
        if (kochirildi) kochirildi = nishon->fd.close();
        if (!kochirildi) {
            ::unlink(nishon->yol.c_str());
            return xato(kochirildi.error());
        }
        if (*tur == "rasm") ++rasm;
        else if (*tur == "video") ++video;
        else ovoz.push_back(nishon->yol.string());
    }
    json out = json::object();
    out["rasm"] = rasm;
    out["video"] = video;
    out["ovoz"] = std::move(ovoz);
    out["otkazildi"] = otkazildi;
    return out;
}

}  // namespace lumivar::loyiha
