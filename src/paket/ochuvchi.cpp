#include "paket/ochuvchi.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "paket/yol.hpp"
#include "zipfayl/zipfayl.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace lumivar::paket {

namespace {

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::array<std::string_view, 4> kGlobalHujjatlar{"global/kanal.json", "global/shablon.json",
                                                          "global/uslub.json", "global/personajlar.json"};

struct ZipTashla {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipTashla>;

std::string zip_matni(zip_t* z) { return zipfayl::xato_matni(zip_get_error(z)); }

Natija<Zip> arxiv_och(const fs::path& yol) {
    // Non-blocking for good, so neither a pipe planted under the name nor a kernel file that waits for
    // data (/proc/kmsg) can hang the open or a read.
    const int fd = ::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return xato(shablon("Paketni ochib bo'lmadi: {}", fd_io::system_text(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return xato("Bu fayl Lumivar paketi emas (ZIP o'qilmadi).");
    }
    int kod = 0;
    zip_t* z = zip_fdopen(fd, 0, &kod);  // owns the descriptor from here on
    if (z == nullptr) {
        ::close(fd);
        return xato("Bu fayl Lumivar paketi emas (ZIP o'qilmadi).");
    }
    return Zip(z);
}

struct Yozuv {
    zip_uint64_t indeks = 0;
    std::string nom;
    std::uint64_t hajm = 0;  // as the directory declares it
    bool papka = false;
};

Natija<Yozuv> yozuv_oqi(zip_t* z, zip_uint64_t i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, ZIP_FL_ENC_RAW, &st) != 0) return xato(zip_matni(z));
    Yozuv y{.indeks = i, .nom = entry_name_text(st.name != nullptr ? st.name : ""),
            .hajm = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0};
    y.papka = y.nom.ends_with('/') || y.nom.ends_with('\\');
    return y;
}

bool global_hujjatmi(std::string_view nom) { return nom.starts_with("global/") && nom.ends_with(".json"); }

// The project's documents, which the program reads whole: bounded here as their readers bound them,
// so that a small archive that inflates them is refused by the check, before anything is unpacked.
bool loyiha_hujjatimi(std::string_view nom) {
    constexpr std::array<std::string_view, 4> kHujjatlar{"loyiha/loyiha.json", "loyiha/promptlar.txt",
                                                         "loyiha/ssenariy/ish.json", "loyiha/ovoz/sozlar.json"};
    constexpr std::array<std::string_view, 4> kIshPapkalari{"loyiha/aqlli/", "loyiha/seo/", "loyiha/prevyu/",
                                                            "loyiha/olcham/"};
    if (std::ranges::find(kHujjatlar, nom) != kHujjatlar.end()) return true;
    return std::ranges::any_of(kIshPapkalari, [&](std::string_view p) {
        return nom.starts_with(p) && nom.find('/', p.size()) == std::string_view::npos;
    });
}

bool ruxsat_etilganmi(std::string_view nom) {
    return package_entry_path_ok(nom) && (nom == "paket.json" || global_hujjatmi(nom) || map_package_entry(nom));
}

// Reads one entry to its end in blocks of up to 1 MiB, never past the size its directory record
// declares; the end of the data runs the archive's integrity check.
template <class Blok, class Bekormi>
Natija<> entry_copy(zip_t* z, const Yozuv& y, Blok&& blok, Bekormi&& bekormi) {
    auto buzilgan = [&](const std::string& sabab) { return xato(shablon("Paket buzilgan ({}): {}", y.nom, sabab)); };
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z, y.indeks, 0), zip_fclose);
    if (!f) return xato(zip_matni(z));
    std::vector<char> bufer(kBlok);
    std::uint64_t oqildi = 0;
    for (;;) {
        if (bekormi()) return xato(std::string(kToxtatildi));
        const zip_int64_t n = zip_fread(f.get(), bufer.data(), bufer.size());
        if (n < 0) return buzilgan(zipfayl::xato_matni(zip_file_get_error(f.get())));
        if (n == 0) break;
        oqildi += std::uint64_t(n);
        if (oqildi > y.hajm) return buzilgan("ma'lumot e'lon qilingan hajmdan katta");
        if (auto r = blok(bufer.data(), std::size_t(n)); !r) return r;
    }
    if (oqildi != y.hajm) return buzilgan("ma'lumot e'lon qilingan hajmdan kichik");
    zip_file_t* ochiq = f.release();
    if (const int kod = zip_fclose(ochiq); kod != 0) {
        return buzilgan(zipfayl::ochish_xatosi(kod));
    }
    return {};
}

// A whole entry of at most 5 MiB as text; `katta` when its declared size is larger.
Natija<std::string> matn_oqi(zip_t* z, const Yozuv& y, const std::string& katta) {
    if (y.hajm > kJsonChegarasi) return xato(katta);
    std::string out;
    auto r = entry_copy(
        z, y,
        [&](const char* p, std::size_t n) -> Natija<> {
            out.append(p, n);
            return {};
        },
        [] { return false; });
    if (!r) return xato(r.error());
    return out;
}

struct Tekshiruv {
    std::string manifest;
    std::uint64_t hajm = 0;
    std::uint64_t soni = 0;
};

Natija<Tekshiruv> check_package_archive(zip_t* z) {
    const zip_int64_t soni = zip_get_num_entries(z, 0);
    if (soni < 0) return xato(zip_matni(z));
    if (std::uint64_t(soni) > kFayllarChegarasi) return xato("Paketda fayllar juda ko'p.");
    if (soni == 0) return xato("Paketda loyiha.json yo'q.");
    Tekshiruv t{.soni = std::uint64_t(soni)};
    bool loyiha_bor = false;
    std::optional<Yozuv> manifest;
    for (zip_int64_t i = 0; i < soni; ++i) {
        auto y = yozuv_oqi(z, zip_uint64_t(i));
        if (!y) return xato(y.error());
        if (y->papka) continue;
        if (!ruxsat_etilganmi(y->nom) || !zipfayl::oddiy_faylmi(z, y->indeks))
            return xato(shablon("Paketda ruxsat etilmagan fayl: {}", y->nom));
        if (loyiha_hujjatimi(y->nom) && y->hajm > kLoyihaHujjatiChegarasi)
            return xato(shablon("{} juda katta.", y->nom));
        if (y->nom == "loyiha/loyiha.json") loyiha_bor = true;
        if (y->nom == "paket.json" && !manifest) manifest = *y;
        t.hajm = y->hajm > std::numeric_limits<std::uint64_t>::max() - t.hajm ? std::numeric_limits<std::uint64_t>::max()
                                                                               : t.hajm + y->hajm;
    }
    if (!loyiha_bor) return xato("Paketda loyiha.json yo'q.");
    if (!manifest) return xato("Paketda paket.json yo'q.");
    auto matn = matn_oqi(z, *manifest, "paket.json juda katta.");
    if (!matn) return xato(matn.error());
    if (!valid_utf8(*matn)) return xato("paket.json o'qilmadi: matn UTF-8 emas");
    t.manifest = std::move(*matn);
    return t;
}

std::vector<std::string_view> qismlar(std::string_view yol) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto i = yol.find('/');
        out.push_back(yol.substr(0, i));
        if (i == std::string_view::npos) return out;
        yol.remove_prefix(i + 1);
    }
}

// The real path of an open folder.
std::optional<fs::path> haqiqiy_yol(int fd) {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec) return std::nullopt;
    return p;
}

bool ichida(const fs::path& yol, const fs::path& papka) {
    auto [pi, yi] = std::mismatch(papka.begin(), papka.end(), yol.begin(), yol.end());
    return pi == papka.end();
}

// Creates the folders of `nisbiy` below the open folder `ildiz`, one component at a time, never
// following a link, and answers the last one opened.
Natija<fd_io::Descriptor> papkalar_och(int ildiz, const std::vector<std::string_view>& nisbiy) {
    const int boshi = ::openat(ildiz, ".", O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (boshi < 0) return xato(shablon("Papka yaratib bo'lmadi: {}", fd_io::system_text(errno)));
    std::optional<fd_io::Descriptor> joriy;
    joriy.emplace(boshi);
    for (std::string_view q : nisbiy) {
        const std::string nom(q);
        if (::mkdirat(joriy->get(), nom.c_str(), 0755) != 0 && errno != EEXIST)
            return xato(shablon("Papka yaratib bo'lmadi: {}", fd_io::system_text(errno)));
        const int keyingi = ::openat(joriy->get(), nom.c_str(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
        if (keyingi < 0) return xato(shablon("Papka yaratib bo'lmadi: {}", fd_io::system_text(errno)));
        joriy.reset();
        joriy.emplace(keyingi);
    }
    return std::move(*joriy);
}

struct Ochish {
    zip_t* z;
    const BekorHisob& bekor;
    std::uint64_t boshidagi;
    const Jarayon& jarayon;
    std::uint64_t jami = 0;
    std::uint64_t yozildi = 0, oxirgi_xabar = 0;
    json global = json::array();
    json logo = nullptr;
    std::uint64_t soni = 0;
    json otkazildi = json::array();

    bool bekormi() const { return bekor.bekormi(boshidagi); }

    Natija<> chiqar(const Yozuv& y, const std::string& joy, int ildiz, const fs::path& ildiz_haqiqiy,
                    const fs::path& manzil) {
        auto q = qismlar(joy);
        for (std::string_view k : q)
            if (k.empty() || k == "." || k == "..") return xato(shablon("Xavfli yo'l: {}", y.nom));
        const std::string fayl_nomi(q.back());
        q.pop_back();
        auto papka = papkalar_och(ildiz, q);
        if (!papka) return xato(papka.error());
        const auto haqiqiy = haqiqiy_yol(papka->get());
        if (!haqiqiy || !ichida(*haqiqiy, ildiz_haqiqiy)) return xato(shablon("Xavfli yo'l: {}", y.nom));
        const int fd =
            ::openat(papka->get(), fayl_nomi.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int err = errno;
            if (err == EEXIST && y.nom.starts_with("manba/")) {
                otkazildi.push_back(joy);
                return {};
            }
            return xato(shablon("Faylni yozib bo'lmadi ({}): {}", y.nom, fd_io::system_text(err)));
        }
        fd_io::Descriptor chiqish(fd);
        auto r = entry_copy(
            z, y,
            [&](const char* p, std::size_t n) -> Natija<> {
                if (auto w = fd_io::write_all(chiqish, std::string_view(p, n)); !w)
                    return xato(shablon("Faylni yozib bo'lmadi ({}): {}", y.nom, w.error()));
                yozildi += n;
                if (yozildi - oxirgi_xabar >= kJarayonOraligi) {
                    oxirgi_xabar = yozildi;
                    if (jarayon) jarayon({yozildi, jami});
                }
                return {};
            },
            [&] { return bekormi(); });
        if (!r) return r;
        if (auto c = chiqish.close(); !c) return xato(shablon("Faylni yozib bo'lmadi ({}): {}", y.nom, c.error()));
        if (y.nom.starts_with("global/logo.")) logo = (manzil / joy).string();
        ++soni;
        return {};
    }
};

}  // namespace

Natija<json> paket_tekshir(const fs::path& yol) {
    auto z = arxiv_och(yol);
    if (!z) return xato(z.error());
    auto t = check_package_archive(z->get());
    if (!t) return xato(t.error());
    return json{{"manifest", t->manifest}, {"hajm", t->hajm}, {"soni", t->soni}};
}

Natija<json> extract_package(const BekorHisob& bekor, const fs::path& yol, const fs::path& manzil,
                             std::optional<std::uint64_t> bosh_joy, const Jarayon& jarayon) {
    const std::uint64_t boshidagi = bekor.boshla();
    auto z = arxiv_och(yol);
    if (!z) return xato(z.error());
    auto t = check_package_archive(z->get());
    if (!t) return xato(t.error());
    std::error_code ec;
    if (manzil.empty() || fs::exists(fs::symlink_status(manzil, ec)))
        return xato(shablon("{} allaqachon bor.", manzil.string()));
    if (auto r = joy_yetadimi(t->hajm, bosh_joy); !r) return xato(r.error());

    if (manzil.has_parent_path()) {
        fs::create_directories(manzil.parent_path(), ec);
        if (ec) return xato(shablon("Papka yaratib bo'lmadi: {}", tizim_xatosi(ec)));
    }
    // Only the last component is created here, so a folder someone else made meanwhile is never
    // taken over (and never deleted after a failure).
    if (::mkdir(manzil.c_str(), 0755) != 0) {
        if (errno == EEXIST) return xato(shablon("{} allaqachon bor.", manzil.string()));
        return xato(shablon("Papka yaratib bo'lmadi: {}", fd_io::system_text(errno)));
    }
    auto natija = [&]() -> Natija<json> {
        const int ildiz_fd = ::open(manzil.c_str(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
        if (ildiz_fd < 0) return xato(shablon("Papka yaratib bo'lmadi: {}", fd_io::system_text(errno)));
        fd_io::Descriptor ildiz(ildiz_fd);
        const auto ildiz_haqiqiy = haqiqiy_yol(ildiz.get());
        if (!ildiz_haqiqiy) return xato(shablon("Papka yaratib bo'lmadi: {}", manzil.string()));

        Ochish o{.z = z->get(), .bekor = bekor, .boshidagi = boshidagi, .jarayon = jarayon, .jami = t->hajm};
        const zip_int64_t soni = zip_get_num_entries(z->get(), 0);
        for (zip_int64_t i = 0; i < soni; ++i) {
            if (o.bekormi()) return xato(std::string(kToxtatildi));
            auto y = yozuv_oqi(z->get(), zip_uint64_t(i));
            if (!y) return xato(y.error());
            if (y->papka) continue;
            if (!ruxsat_etilganmi(y->nom) || !zipfayl::oddiy_faylmi(z->get(), y->indeks))
                return xato(shablon("Paketda ruxsat etilmagan fayl: {}", y->nom));
            const auto joy = map_package_entry(y->nom);
            if (!joy) {
                // Only the documents the page restores are read; any other global JSON is passed over.
                if (std::ranges::find(kGlobalHujjatlar, y->nom) == kGlobalHujjatlar.end() || y->hajm > kJsonChegarasi)
                    continue;
                auto matn = matn_oqi(z->get(), *y, "");
                if (!matn) return xato(matn.error());
                if (!valid_utf8(*matn)) return xato(shablon("{} o'qilmadi: matn UTF-8 emas", y->nom));
                o.global.push_back(json::array({y->nom, std::move(*matn)}));
                continue;
            }
            if (auto r = o.chiqar(*y, *joy, ildiz.get(), *ildiz_haqiqiy, manzil); !r) return xato(r.error());
        }
        if (jarayon) jarayon({t->hajm, t->hajm});
        return json{{"manifest", t->manifest}, {"global", std::move(o.global)}, {"logo", std::move(o.logo)},
                    {"soni", o.soni},         {"otkazildi", std::move(o.otkazildi)}};
    }();
    if (!natija) fs::remove_all(manzil, ec);
    return natija;
}

}  // namespace lumivar::paket
