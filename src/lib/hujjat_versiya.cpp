#include "lib/hujjat_versiya.hpp"

#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/ilova.hpp"
#include "lib/qulf.hpp"
#include "lib/xesh.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumivar {

namespace {

using Soat = std::chrono::steady_clock;

constexpr std::string_view kBoshqaDastur = "faylga boshqa dastur yozmoqda, birozdan so'ng qayta urinib ko'ring";

// This program's side of the documents' locks: one mutex per document while anyone holds or waits for
// it, so that its own callers queue for a document instead of polling the file lock, and callers of
// other documents never wait for it.
class IchkiQulflar {
public:
    struct Yozuv {
        std::timed_mutex mu;
        std::size_t foydalanuvchilar = 0;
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

// One document held from the version check (or the read) to the rename: by this program's callers
// one at a time, and across programs by an advisory lock on ".<name>.qulf" beside the document,
// opened in the held folder without following a link. Both waits end at the program's lock deadline.
class HujjatQulfi {
public:
    HujjatQulfi(const HujjatQulfi&) = delete;
    HujjatQulfi& operator=(const HujjatQulfi&) = delete;
    ~HujjatQulfi() {
        fayl_qulfi_.reset();
        fayl_.reset();
        papka_.reset();
        if (ichki_egasi_) ichki_->mu.unlock();
        ichki_qulflar().qoy(kalit_);
    }

    // `yarat`: the document's folder is created when missing (a write that must not find a document
    // there); otherwise a missing folder holds nothing to lock. `yozish` names the sentence of a
    // failure; a reader that cannot create the lock file (a folder it may not write) reads unlocked.
    static Natija<std::unique_ptr<HujjatQulfi>> ol(const fs::path& yol, bool yarat, bool yozish) {
        const auto oxiri = Soat::now() + kQulfMuddati;
        const std::string nom = yol.filename().string();
        auto sabab = [&](std::string_view s) {
            return xato(shablon(yozish ? "{} faylini yozib bo'lmadi: {}" : "{} faylini o'qib bo'lmadi: {}", nom, std::string(s)));
        };
        std::unique_ptr<HujjatQulfi> q(new HujjatQulfi(yol.lexically_normal().string()));
        if (!q->ichki_->mu.try_lock_until(oxiri)) return sabab(kBoshqaDastur);
        q->ichki_egasi_ = true;

        const fs::path papka = yol.parent_path().empty() ? fs::path(".") : yol.parent_path();
        auto ochildi = [&]() -> std::expected<fd_io::Descriptor, int> {
            auto o = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (o || !fd_io::missing(o.error()) || !yarat) return o;
            std::error_code ec;
            fs::create_directories(papka, ec);
            if (ec) return std::unexpected(ec.value());
            return fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }();
        if (!ochildi && fd_io::missing(ochildi.error())) return q;  // nothing there to read or replace
        if (!ochildi) return yozish ? sabab(fd_io::system_text(ochildi.error())) : Natija<std::unique_ptr<HujjatQulfi>>(std::move(q));
        q->papka_.emplace(std::move(*ochildi));

        const std::string qulf_nomi = "." + nom + ".qulf";
        int fd;
        do {
            fd = ::openat(q->papka_->get(), qulf_nomi.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            const int err = errno;
            if (!yozish && (err == EACCES || err == EROFS || err == EPERM)) return q;
            return sabab(err == ELOOP ? std::string(fd_io::kOddiyEmas) : fd_io::system_text(err));
        }
        q->fayl_.emplace(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) return sabab(fd_io::system_text(errno));
        if (!S_ISREG(st.st_mode)) return sabab(fd_io::kOddiyEmas);
        const auto qolgan = std::chrono::duration_cast<std::chrono::milliseconds>(oxiri - Soat::now());
        auto olindi = qulf_ol(fd, std::max(qolgan, std::chrono::milliseconds(0)));
        if (!olindi && olindi.error() == EWOULDBLOCK) return sabab(kBoshqaDastur);
        if (!olindi) return sabab(fd_io::system_text(olindi.error()));
        q->fayl_qulfi_.emplace(std::move(*olindi));
        return q;
    }

private:
    explicit HujjatQulfi(std::string kalit) : kalit_(std::move(kalit)), ichki_(&ichki_qulflar().ol(kalit_)) {}

    std::string kalit_;
    IchkiQulflar::Yozuv* ichki_;
    bool ichki_egasi_ = false;
    std::optional<fd_io::Descriptor> papka_;
    std::optional<fd_io::Descriptor> fayl_;
    std::optional<Qulf> fayl_qulfi_;  // released before its descriptor closes
};

// The JSON of a body's answer (a versioned document's commands answer JSON).
Natija<json> json_javob(Natija<Javob> n) {
    if (!n) return xato(std::move(n.error()));
    return std::get<json>(std::move(*n));
}

}  // namespace

Natija<std::string> hujjat_versiyasi(const fs::path& yol, std::size_t chegara) {
    const std::string nom = yol.filename().string();
    auto baytlar = fd_io::read_file(yol, chegara);
    if (!baytlar && fd_io::missing(baytlar.error().err)) return std::string();
    if (!baytlar && baytlar.error().err == EFBIG) return xato(shablon("{} fayli buzilgan: {}", nom, katta_fayl_matni(chegara)));
    if (!baytlar) return xato(shablon("{} faylini o'qib bo'lmadi: {}", nom, baytlar.error().matn));
    return hex_boshi(sha256(*baytlar), 8);
}

Natija<Javob> versiyali_oqish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& oqish) {
    if (!k.ixtiyoriy_bayroq("versiya").value_or(false)) return oqish();
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    auto qulf = HujjatQulfi::ol(*yol, false, false);
    if (!qulf) return xato(qulf.error());
    auto qiymat = json_javob(oqish());
    if (!qiymat) return xato(qiymat.error());
    auto versiya = hujjat_versiyasi(*yol, h.chegara);
    if (!versiya) return xato(versiya.error());
    return javob(json{{"qiymat", std::move(*qiymat)}, {"versiya", std::move(*versiya)}, {"yol", yol->lexically_normal().string()}});
}

Natija<Javob> versiyali_yozish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& yozish) {
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    const auto& asos = k.ixtiyoriy_matn("asos");
    std::string yangi;
    json qiymat;
    {
        auto qulf = HujjatQulfi::ol(*yol, asos && asos->empty(), true);
        if (!qulf) return xato(qulf.error());
        if (asos) {
            auto hozirgi = hujjat_versiyasi(*yol, h.chegara);
            if (!hozirgi) return xato(hozirgi.error());
            if (*hozirgi != *asos) return xato(kEskiAsos);
        }
        auto yozildi = json_javob(yozish());
        if (!yozildi) return xato(yozildi.error());
        qiymat = std::move(*yozildi);
        // The write is done; a version that cannot be read now is left empty rather than failing it.
        yangi = hujjat_versiyasi(*yol, h.chegara).value_or(std::string());
    }
    const std::string nom = yol->lexically_normal().string();
    if (auto& oynalar = k.ilova().oynalar) oynalar->olay(kHujjatYozildi, json{{"yol", nom}, {"versiya", yangi}});
    if (!asos) return javob(std::move(qiymat));
    return javob(json{{"qiymat", std::move(qiymat)}, {"versiya", std::move(yangi)}, {"yol", nom}});
}

}  // namespace lumivar
