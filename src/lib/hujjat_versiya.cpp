#include "lib/hujjat_versiya.hpp"

#include "lib/fd_io.hpp"
#include "lib/ilova.hpp"
#include "lib/qulf.hpp"
#include "lib/qulf_fayli.hpp"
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
// callers one at a time, across the programs of one home by a lock file of its own, and across every
// program that reaches its folder by a lock on the folder itself.
//
// Why a lock file, and why there: the document itself cannot carry the lock, since every write
// replaces its inode by a rename (a lock on the old inode guards nothing against the next writer),
// and a missing document has none. The lock files live in the app-data folder rather than beside the
// documents, so that a project folder holds only what the program stores there (its listings and
// packages take it whole). Each is named after the device and inode of the folder the writer holds
// open and the document's name: two spellings of, or links to, one folder share it, and a folder
// swapped in under the same path is another one. The holder removes its file as it lets go; whoever
// then gets the lock on the removed file sees that the name no longer leads to it and takes the name's
// new file instead. Something else under a lock file's name (a folder, a FIFO, a link) is replaced;
// what cannot be replaced refuses the call, so a broken lock never lets two writers through.
//
// Why also the folder: the app-data folder is one home's, so programs of other homes (another user,
// another machine on a shared drive) never see its lock files. A document outside the app-data folder
// therefore also locks the folder that holds it (flock on a descriptor of its own), from the base check
// to the rename only, so that documents sharing a folder wait for each other's short write step at
// most. A file system that lends no lock on a folder (NFS) leaves the document to its lock file. The
// app-data folder's own documents take no folder lock: a long archive write would hold up the others.
class HujjatQulfi {
public:
    HujjatQulfi(const HujjatQulfi&) = delete;
    HujjatQulfi& operator=(const HujjatQulfi&) = delete;
    ~HujjatQulfi() {
        papka_qulfi_.reset();
        if (fayl_) {
            qulf_faylini_qoy(qulflar_->get(), kalit_, std::move(*fayl_));
            fayl_.reset();
        }
        if (ichki_egasi_) {
            ichki_->tashqini_kutadi = false;
            ichki_->mu.unlock();
        }
        ichki_qulflar().qoy(kalit_);
    }

    // The document `nom` of the held folder `papka`, nothing taken yet.
    static Natija<std::unique_ptr<HujjatQulfi>> yarat(const Papkalar* papkalar, int papka, const std::string& nom,
                                                      bool yozish) {
        struct stat st {};
        if (::fstat(papka, &st) != 0) return xato(rad_matni(nom, yozish, fd_io::system_text(errno)));
        std::unique_ptr<HujjatQulfi> q(new HujjatQulfi(hujjat_qulfi_nomi(st, nom), nom, yozish));
        q->papka_holati_ = st;
        const int nusxa = ::fcntl(papka, F_DUPFD_CLOEXEC, 0);
        if (nusxa < 0) return xato(q->rad(fd_io::system_text(errno)));
        q->papka_.emplace(nusxa);
        auto qulflar = q->qulflar_papkasi(papkalar);
        if (!qulflar) return xato(q->rad(qulflar.error()));
        return q;
    }

    // The document `nom` of the held folder `papka`, waited for in place until `oxiri`.
    static Natija<std::unique_ptr<HujjatQulfi>> ol(const Papkalar* papkalar, int papka, const std::string& nom,
                                                   Soat::time_point oxiri, bool yozish) {
        auto q = yarat(papkalar, papka, nom, yozish);
        if (!q) return q;
        if (!(*q)->ichki_->mu.try_lock_until(oxiri)) {
            (*q)->tashqi_ = (*q)->ichki_->tashqini_kutadi;
            return xato((*q)->band());
        }
        (*q)->ichki_egasi_ = true;
        for (;;) {
            auto olindi = (*q)->urin();
            if (!olindi) return xato(olindi.error());
            if (*olindi) return q;
            const auto hozir = Soat::now();
            if (hozir >= oxiri) return xato((*q)->band());
            std::this_thread::sleep_for(std::min<Soat::duration>(kOraliq, oxiri - hozir));
        }
    }

    // One try at whatever is not taken yet, without waiting: true once all is held, false while another
    // program (or this program's other work) holds a part, or the sentence of a lock that cannot be had.
    Natija<bool> urin() {
        if (!ichki_egasi_) {
            if (!ichki_->mu.try_lock()) {
                tashqi_ = ichki_->tashqini_kutadi;
                return false;
            }
            ichki_egasi_ = true;
        }
        tashqi_ = true;
        if (qulflar_ && !fayl_) {
            auto olindi = qulf_faylini_ol(qulflar_->get(), kalit_);
            if (!olindi && olindi.error() == EWOULDBLOCK) {
                ichki_->tashqini_kutadi = true;
                return false;
            }
            if (!olindi) return xato(rad(fd_io::system_text(olindi.error())));
            fayl_.emplace(std::move(*olindi));
        }
        if (papka_qulfi_kerak_ && !papka_qulfi_) {
            int fd;
            do {
                fd = ::openat(papka_->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
            if (fd < 0) return xato(rad(fd_io::system_text(errno)));
            fd_io::Descriptor papka(fd);
            int r;
            do {
                r = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (r != 0 && errno == EINTR);
            if (r != 0 && errno == EWOULDBLOCK) {
                ichki_->tashqini_kutadi = true;
                return false;
            }
            // Held, or a file system that lends no lock on a folder: the lock file stands alone there.
            if (r == 0) papka_qulfi_.emplace(std::move(papka));
            else papka_qulfi_kerak_ = false;
        }
        ichki_->tashqini_kutadi = false;
        return true;
    }

    // The refusal once the deadline has come.
    std::string band() const { return rad(tashqi_ ? kBoshqaDastur : kBoshqaIsh); }

    // The folder the writer held, kept open.
    int papka() const { return papka_->get(); }
    // The document as the locks know it: its folder's device and inode and its name.
    const std::string& kalit() const { return kalit_; }
    // Whether `papka` is the folder this lock was made for.
    bool shu_papkami(int papka) const {
        struct stat st {};
        return ::fstat(papka, &st) == 0 && bir_fayl(st, papka_holati_);
    }
    // Acts on the writer's own descriptor of that folder from now on.
    Natija<> papkani_ol(int papka) {
        const int nusxa = ::fcntl(papka, F_DUPFD_CLOEXEC, 0);
        if (nusxa < 0) return xato(rad(fd_io::system_text(errno)));
        papka_.reset();
        papka_.emplace(nusxa);
        return {};
    }

private:
    HujjatQulfi(std::string kalit, std::string nom, bool yozish)
        : kalit_(std::move(kalit)), nom_(std::move(nom)), yozish_(yozish), ichki_(&ichki_qulflar().ol(kalit_)) {}

    static std::string rad_matni(const std::string& nom, bool yozish, std::string_view sabab) {
        return shablon(yozish ? "{} faylini yozib bo'lmadi: {}" : "{} faylini o'qib bo'lmadi: {}", nom, std::string(sabab));
    }
    std::string rad(std::string_view sabab) const { return rad_matni(nom_, yozish_, sabab); }

    // The app-data folder's lock files, made when missing (a file or a link in their place is replaced);
    // none when there is no app-data folder to be had. A read never makes the app-data folder itself.
    // Decides too whether the document's folder is locked: it is, unless it is the app-data folder.
    Natija<> qulflar_papkasi(const Papkalar* papkalar) {
        papka_qulfi_kerak_ = true;
        struct stat ilova_holati {};
        auto qulflar = qulflar_papkasini_och(papkalar, yozish_, &ilova_holati);
        if (!qulflar) return xato(std::move(qulflar.error()));
        if (!*qulflar) return {};
        if (bir_fayl(ilova_holati, papka_holati_)) papka_qulfi_kerak_ = false;
        qulflar_.emplace(std::move(**qulflar));
        return {};
    }

    std::string kalit_;
    std::string nom_;
    bool yozish_;
    IchkiQulflar::Yozuv* ichki_;
    bool ichki_egasi_ = false;
    bool tashqi_ = true;  // what held it at the last try: another program, or this program's work
    bool papka_qulfi_kerak_ = true;
    struct stat papka_holati_ {};
    std::optional<fd_io::Descriptor> papka_;
    std::optional<fd_io::Descriptor> qulflar_;
    std::optional<fd_io::Descriptor> fayl_;
    std::optional<fd_io::Descriptor> papka_qulfi_;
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

}  // namespace

std::string hujjat_qulfi_nomi(const struct stat& papka, std::string_view nom) {
    return std::to_string(papka.st_dev) + "-" + std::to_string(papka.st_ino) + "-" + std::string(nom);
}

Natija<std::string> hujjat_versiyasi(const fs::path& yol, std::size_t chegara) {
    return versiya(fd_io::read_file(yol, chegara), yol.filename().string(), chegara);
}

namespace {

// The lock of the document at `yol`, taken without waiting for a call that its queue can run again
// later: none (and the call asked to run again, or refused at its deadline) while another program
// holds it, and none either when the folder is not there to be held.
Natija<std::unique_ptr<HujjatQulfi>> keyinga_qoldirib_ol(Kirish& k, const fs::path& yol, bool yozish) {
    const fs::path papka = yol.parent_path().empty() ? fs::path(".") : yol.parent_path();
    auto joy = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!joy) return std::unique_ptr<HujjatQulfi>();
    auto q = HujjatQulfi::yarat(k.ilova().papkalar.get(), joy->get(), yol.filename().string(), yozish);
    if (!q) return q;
    auto olindi = (*q)->urin();
    if (!olindi) return xato(olindi.error());
    if (*olindi) return q;
    const auto oxiri = k.keldi() + kQulfMuddati, hozir = Soat::now();
    if (hozir >= oxiri) return xato((*q)->band());
    k.keyinga_qoldir(std::min(hozir + kOraliq, oxiri));
    return std::unique_ptr<HujjatQulfi>();
}

}  // namespace

namespace {

// versiyali_oqish, whose body is given the lock held for it: none for a plain read, or when the
// document's folder is not there.
Natija<Javob> qulf_ostida_oqish(Kirish& k, const VersiyaliHujjat& h,
                                const std::function<Natija<Javob>(const HujjatQulfi*)>& oqish) {
    if (!k.ixtiyoriy_bayroq("versiya").value_or(false)) return oqish(nullptr);
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    // A folder that is not there holds no document to guard.
    std::unique_ptr<HujjatQulfi> qulf;
    if (k.keyinga_qoldirsa_boladi()) {
        auto q = keyinga_qoldirib_ol(k, *yol, false);
        if (!q) return xato(q.error());
        if (k.keyinga_qoldirildimi()) return xato(std::string());
        qulf = std::move(*q);
    } else {
        const fs::path papka = yol->parent_path().empty() ? fs::path(".") : yol->parent_path();
        if (auto joy = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
            auto q = HujjatQulfi::ol(k.ilova().papkalar.get(), joy->get(), yol->filename().string(),
                                     k.keldi() + kQulfMuddati, false);
            if (!q) return xato(q.error());
            qulf = std::move(*q);
        }
    }
    auto qiymat = json_javob(oqish(qulf.get()));
    if (!qiymat) return xato(qiymat.error());
    auto versiya = hujjat_versiyasi(*yol, h.chegara);
    if (!versiya) return xato(versiya.error());
    return javob(json{{"qiymat", std::move(*qiymat)}, {"versiya", std::move(*versiya)}, {"yol", yol->lexically_normal().string()}});
}

}  // namespace

Natija<Javob> versiyali_oqish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& oqish) {
    return qulf_ostida_oqish(k, h, [&](const HujjatQulfi*) { return oqish(); });
}

Natija<Javob> versiyali_yozish(Kirish& k, const VersiyaliHujjat& h,
                               const std::function<Natija<Javob>(const PapkaQulfi&)>& yozish) {
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    const auto& asos = k.ixtiyoriy_matn("asos");
    const std::string nom = yol->filename().string();
    const Papkalar* papkalar = k.ilova().papkalar.get();
    const auto oxiri = k.keldi() + kQulfMuddati;

    // Taken before the body runs where the call can step aside meanwhile, so that a document another
    // program holds keeps no thread waiting; the body's own folder must be the one taken then.
    std::unique_ptr<HujjatQulfi> oldindan;
    if (k.keyinga_qoldirsa_boladi()) {
        auto q = keyinga_qoldirib_ol(k, *yol, true);
        if (!q) return xato(q.error());
        if (k.keyinga_qoldirildimi()) return xato(std::string());
        oldindan = std::move(*q);
    }

    std::unique_ptr<HujjatQulfi> qulf;
    const PapkaQulfi qulfla = [&](int papka) -> Natija<> {
        if (qulf) throw std::logic_error("a versioned write of " + nom + " took its lock twice");
        if (oldindan && oldindan->shu_papkami(papka)) {
            if (auto o = oldindan->papkani_ol(papka); !o) return o;
            qulf = std::move(oldindan);
        } else {
            oldindan.reset();
            auto q = HujjatQulfi::ol(papkalar, papka, nom, oxiri, true);
            if (!q) return xato(q.error());
            qulf = std::move(*q);
        }
        if (!asos) return {};
        auto baytlar = fd_io::read_file_at(papka, nom.c_str(), h.chegara);
        auto hozirgi = versiya(baytlar, nom, h.chegara);
        if (!hozirgi) return xato(hozirgi.error());
        if (*hozirgi != *asos) return xato(kEskiAsos);
        return {};
    };
    auto yozildi = json_javob(yozish(qulfla));
    oldindan.reset();
    if (!yozildi) return xato(yozildi.error());
    if (!qulf) throw std::logic_error("a versioned write of " + nom + " wrote without its lock");
    // The write is done; a version that cannot be read now is left empty rather than failing it.
    auto keyingi = fd_io::read_file_at(qulf->papka(), nom.c_str(), h.chegara);
    const std::string yangi = versiya(keyingi, nom, h.chegara).value_or(std::string());
    qulf.reset();

    const std::string yol_matni = yol->lexically_normal().string();
    if (auto& oynalar = k.ilova().oynalar) {
        oynalar->olay(kHujjatYozildi, json{{"yol", yol_matni}, {"versiya", yangi}});
    }
    if (!asos) return javob(std::move(*yozildi));
    return javob(json{{"qiymat", std::move(*yozildi)}, {"versiya", yangi}, {"yol", yol_matni}});
}

}  // namespace lumivar
