#include "lib/hujjat_versiya.hpp"

#include "lib/fd_io.hpp"
#include "lib/ilova.hpp"
#include "lib/qulf.hpp"
#include "lib/xesh.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <expected>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace lumivar {

namespace {

using Soat = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kBoshqaDastur = "faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring";
constexpr std::string_view kBoshqaIsh = "faylni dasturning boshqa ishi ishlatmoqda, birozdan so'ng qayta urinib ko'ring";

// Between tries of a lock that another program holds. Short, so that a save waiting for the other
// copy's saves of one document gets its turn between them.
constexpr auto kOraliq = 10ms;

// This program's side of the documents' locks: one record per document while anyone holds or waits
// for it, so that its own callers queue for a document instead of polling the lock file, and callers
// of other documents never wait for it.
class IchkiQulflar {
public:
    struct Yozuv {
        std::timed_mutex mu;
        std::size_t foydalanuvchilar = 0;
        // Its holder is still waiting for another program: a caller refused behind it says so.
        std::atomic<bool> tashqini_kutadi{false};
    };

    Yozuv& ol(const std::string& kalit) {
        std::lock_guard lock(mu_);
        auto& y = yozuvlar_[kalit];
        if (!y) y = std::make_unique<Yozuv>();
        ++y->foydalanuvchilar;
        return *y;
    }
    void qoy(const std::string& kalit) {
        std::lock_guard lock(mu_);
        auto it = yozuvlar_.find(kalit);
        if (--it->second->foydalanuvchilar == 0) yozuvlar_.erase(it);
    }

private:
    std::mutex mu_;
    std::map<std::string, std::unique_ptr<Yozuv>> yozuvlar_;
};

IchkiQulflar& ichki_qulflar() {
    static IchkiQulflar q;
    return q;
}

bool bir_fayl(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One document held, from the base check (or the read) to the end of its write: by this program's
// callers one at a time, and across programs by a lock file of its own.
//
// Why a lock file, and why there: the document itself cannot carry the lock, since every write
// replaces its inode by a rename (a lock on the old inode guards nothing against the next writer),
// and a missing document has none; its folder cannot either, or documents that share a folder (the
// archive, the channels, the preferences) would wait on one another. The lock files live in the
// app-data folder rather than beside the documents, so that a project folder holds only what the
// program stores there (its listings and packages take it whole). Each is named after the device and
// inode of the folder the writer holds open and the document's name: two spellings of, or links to,
// one folder share it, and a folder swapped in under the same path is another one. The holder removes
// its file as it lets go; whoever then gets the lock on the removed file sees that the name no longer
// leads to it and takes the name's new file instead. A lock file that cannot be made (no app-data
// folder, a file system without locks) leaves the document guarded in this program alone.
class HujjatQulfi {
public:
    HujjatQulfi(const HujjatQulfi&) = delete;
    HujjatQulfi& operator=(const HujjatQulfi&) = delete;
    ~HujjatQulfi() {
        if (fayl_) {
            struct stat bu {}, nomdagi {};
            if (::fstat(fayl_->get(), &bu) == 0 &&
                ::fstatat(qulflar_->get(), kalit_.c_str(), &nomdagi, AT_SYMLINK_NOFOLLOW) == 0 && bir_fayl(bu, nomdagi))
                ::unlinkat(qulflar_->get(), kalit_.c_str(), 0);
            fayl_.reset();  // closing it lets the lock go
        }
        if (ichki_egasi_) {
            ichki_->tashqini_kutadi = false;
            ichki_->mu.unlock();
        }
        ichki_qulflar().qoy(kalit_);
    }

    // The document `nom` of the held folder `papka`, waited for until `oxiri`.
    static Natija<std::unique_ptr<HujjatQulfi>> ol(const Papkalar* papkalar, int papka, const std::string& nom,
                                                   Soat::time_point oxiri, bool yozish) {
        auto band = [&](std::string_view sabab) {
            return xato(shablon(yozish ? "{} faylini yozib bo'lmadi: {}" : "{} faylini o'qib bo'lmadi: {}", nom,
                                std::string(sabab)));
        };
        struct stat st {};
        if (::fstat(papka, &st) != 0) return band(fd_io::system_text(errno));
        std::unique_ptr<HujjatQulfi> q(new HujjatQulfi(hujjat_qulfi_nomi(st, nom)));
        if (!q->ichki_->mu.try_lock_until(oxiri)) return band(q->ichki_->tashqini_kutadi ? kBoshqaDastur : kBoshqaIsh);
        q->ichki_egasi_ = true;
        const int nusxa = ::fcntl(papka, F_DUPFD_CLOEXEC, 0);
        if (nusxa < 0) return band(fd_io::system_text(errno));
        q->papka_.emplace(nusxa);

        const int qulflar = qulflar_papkasi(papkalar, yozish);
        if (qulflar < 0) return q;
        q->qulflar_.emplace(qulflar);
        for (;;) {
            auto olindi = q->urin();
            if (olindi) break;
            if (olindi.error() != EWOULDBLOCK) return q;
            const auto hozir = Soat::now();
            if (hozir >= oxiri) return band(kBoshqaDastur);
            q->ichki_->tashqini_kutadi = true;
            std::this_thread::sleep_for(std::min<Soat::duration>(kOraliq, oxiri - hozir));
        }
        q->ichki_->tashqini_kutadi = false;
        return q;
    }

    int papka() const { return papka_->get(); }  // the folder the writer held, kept open

private:
    explicit HujjatQulfi(std::string kalit) : kalit_(std::move(kalit)), ichki_(&ichki_qulflar().ol(kalit_)) {}

    // The app-data folder's lock files (a raw descriptor), made when missing; -1 when there is no such
    // folder to be had or a link stands in its place. A read never makes the app-data folder itself.
    static int qulflar_papkasi(const Papkalar* papkalar, bool yozish) {
        if (papkalar == nullptr) return -1;
        auto ilova = app_data_dir(*papkalar);
        if (!ilova) return -1;
        std::error_code ec;
        if (yozish) fs::create_directories(*ilova, ec);
        auto ota = fd_io::open(*ilova, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!ota) return -1;
        ::mkdirat(ota->get(), kQulflarPapkasi, 0700);
        return fd_io::open_folder_at(ota->get(), kQulflarPapkasi);
    }

    // One try at the lock file: taken, EWOULDBLOCK while another holds it, or the errno of a file that
    // cannot be locked.
    std::expected<void, int> urin() {
        // A file that was removed under this one's hands is tried again at once, a few times.
        for (int marta = 0; marta < 8; ++marta) {
            int fd;
            do {
                fd = ::openat(qulflar_->get(), kalit_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                              0600);
            } while (fd < 0 && errno == EINTR);
            if (fd < 0) return std::unexpected(errno);
            fd_io::Descriptor fayl(fd);
            struct stat bu {};
            if (::fstat(fd, &bu) != 0) return std::unexpected(errno);
            if (!S_ISREG(bu.st_mode)) return std::unexpected(EINVAL);
            int r;
            do {
                r = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (r != 0 && errno == EINTR);
            if (r != 0) return std::unexpected(errno);
            struct stat nomdagi {};
            if (::fstatat(qulflar_->get(), kalit_.c_str(), &nomdagi, AT_SYMLINK_NOFOLLOW) == 0 && bir_fayl(bu, nomdagi)) {
                fayl_.emplace(std::move(fayl));
                return {};
            }
        }
        return std::unexpected(EWOULDBLOCK);
    }

    std::string kalit_;
    IchkiQulflar::Yozuv* ichki_;
    bool ichki_egasi_ = false;
    std::optional<fd_io::Descriptor> papka_;
    std::optional<fd_io::Descriptor> qulflar_;
    std::optional<fd_io::Descriptor> fayl_;
};

// The JSON of a body's answer (a versioned document's commands answer JSON).
Natija<json> json_javob(Natija<Javob> n) {
    if (!n) return xato(std::move(n.error()));
    return std::get<json>(std::move(*n));
}

Natija<std::string> versiya(const std::expected<std::string, fd_io::FileError>& baytlar, const std::string& nom,
                            std::size_t chegara) {
    if (!baytlar && fd_io::missing(baytlar.error().err)) return std::string();
    if (!baytlar && baytlar.error().err == EFBIG) return xato(shablon("{} fayli buzilgan: {}", nom, katta_fayl_matni(chegara)));
    if (!baytlar) return xato(shablon("{} faylini o'qib bo'lmadi: {}", nom, baytlar.error().matn));
    return hex_boshi(sha256(*baytlar), 8);
}

// The version of the document `nom` of the held folder.
Natija<std::string> versiya_ichida(int papka, const std::string& nom, std::size_t chegara) {
    return versiya(fd_io::read_file_at(papka, nom.c_str(), chegara), nom, chegara);
}

}  // namespace

std::string hujjat_qulfi_nomi(const struct stat& papka, std::string_view nom) {
    return std::to_string(papka.st_dev) + "-" + std::to_string(papka.st_ino) + "-" + std::string(nom);
}

Natija<std::string> hujjat_versiyasi(const fs::path& yol, std::size_t chegara) {
    return versiya(fd_io::read_file(yol, chegara), yol.filename().string(), chegara);
}

Natija<Javob> versiyali_oqish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& oqish) {
    if (!k.ixtiyoriy_bayroq("versiya").value_or(false)) return oqish();
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    // A folder that is not there holds no document to guard.
    std::unique_ptr<HujjatQulfi> qulf;
    const fs::path papka = yol->parent_path().empty() ? fs::path(".") : yol->parent_path();
    if (auto joy = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        auto q = HujjatQulfi::ol(k.ilova().papkalar.get(), joy->get(), yol->filename().string(), k.keldi() + kQulfMuddati,
                                 false);
        if (!q) return xato(q.error());
        qulf = std::move(*q);
    }
    auto qiymat = json_javob(oqish());
    if (!qiymat) return xato(qiymat.error());
    auto versiya = hujjat_versiyasi(*yol, h.chegara);
    if (!versiya) return xato(versiya.error());
    return javob(json{{"qiymat", std::move(*qiymat)}, {"versiya", std::move(*versiya)}, {"yol", yol->lexically_normal().string()}});
}

Natija<Javob> versiyali_yozish(Kirish& k, const VersiyaliHujjat& h,
                               const std::function<Natija<Javob>(const PapkaQulfi&)>& yozish,
                               const std::optional<std::string>& amallar) {
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    const auto& asos = k.ixtiyoriy_matn("asos");
    const std::string nom = yol->filename().string();
    const Papkalar* papkalar = k.ilova().papkalar.get();
    const auto oxiri = k.keldi() + kQulfMuddati;

    std::unique_ptr<HujjatQulfi> qulf;
    const PapkaQulfi qulfla = [&](int papka) -> Natija<> {
        if (qulf) throw std::logic_error("a versioned write of " + nom + " took its lock twice");
        auto q = HujjatQulfi::ol(papkalar, papka, nom, oxiri, true);
        if (!q) return xato(q.error());
        qulf = std::move(*q);
        if (!asos) return {};
        auto hozirgi = versiya_ichida(papka, nom, h.chegara);
        if (!hozirgi) return xato(hozirgi.error());
        if (*hozirgi != *asos) return xato(kEskiAsos);
        return {};
    };
    auto yozildi = json_javob(yozish(qulfla));
    if (!yozildi) return xato(yozildi.error());
    if (!qulf) throw std::logic_error("a versioned write of " + nom + " wrote without its lock");
    // The write is done; a version that cannot be read now is left empty rather than failing it.
    const std::string yangi = versiya_ichida(qulf->papka(), nom, h.chegara).value_or(std::string());
    qulf.reset();

    const std::string yol_matni = yol->lexically_normal().string();
    if (auto& oynalar = k.ilova().oynalar) {
        json olay{{"yol", yol_matni}, {"versiya", yangi}};
        if (amallar) olay["amallar"] = *amallar;
        oynalar->olay(kHujjatYozildi, std::move(olay));
    }
    if (!asos) return javob(std::move(*yozildi));
    return javob(json{{"qiymat", std::move(*yozildi)}, {"versiya", yangi}, {"yol", yol_matni}});
}

}  // namespace lumivar
