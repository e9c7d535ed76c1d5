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

constexpr std::string_view kBoshqaDastur = "faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring";
constexpr std::string_view kBoshqaIsh = "faylni dasturning boshqa ishi ishlatmoqda, birozdan so'ng qayta urinib ko'ring";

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
// one at a time, and across programs by an advisory lock on the document's folder, the folder held
// open meanwhile. A folder lock writes nothing into the folder (a project holds only what the program
// stores there), nor anywhere a link below it leads. Waits for this program's own holders end at the
// program's lock deadline; a read waits as long for another program, a write not at all (the writes
// queued behind it would each wait in turn). Either is refused rather than going on unlocked.
class HujjatQulfi {
public:
    HujjatQulfi(const HujjatQulfi&) = delete;
    HujjatQulfi& operator=(const HujjatQulfi&) = delete;
    ~HujjatQulfi() {
        // Folders made only to be locked go again when the write did not land, before the lock is let
        // go. One that another holder locked first (after this one made it) is that holder's, and stays.
        if (!saqla_ && !rad_etildi_)
            for (auto it = yaratilgan_.rbegin(); it != yaratilgan_.rend(); ++it) ::rmdir(it->c_str());
        fayl_qulfi_.reset();
        papka_.reset();
        if (ichki_egasi_) ichki_->mu.unlock();
        ichki_qulflar().qoy(kalit_);
    }

    // `yarat`: a missing folder of the document is created to be locked (a write that must find no
    // document there; the writer creates it anyway). Without it a missing folder holds nothing to
    // guard. A folder that cannot be opened or made is left to the reader's or writer's own sentence.
    static Natija<std::unique_ptr<HujjatQulfi>> ol(const fs::path& yol, bool yarat, bool yozish) {
        const auto oxiri = Soat::now() + kQulfMuddati;
        auto band = [&](std::string_view sabab) {
            return xato(shablon(yozish ? "{} faylini yozib bo'lmadi: {}" : "{} faylini o'qib bo'lmadi: {}",
                                yol.filename().string(), std::string(sabab)));
        };
        std::unique_ptr<HujjatQulfi> q(new HujjatQulfi(yol.lexically_normal().string()));
        if (!q->ichki_->mu.try_lock_until(oxiri)) return band(kBoshqaIsh);
        q->ichki_egasi_ = true;

        const fs::path papka = yol.parent_path().empty() ? fs::path(".") : yol.parent_path();
        auto papka_och = [&] { return fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC); };
        auto ochildi = [&]() -> std::expected<fd_io::Descriptor, int> {
            auto o = papka_och();
            if (o || !fd_io::missing(o.error()) || !yarat || !q->yarat(papka)) return o;
            return papka_och();
        }();
        if (!ochildi) return q;
        q->papka_.emplace(std::move(*ochildi));
        if (auto x = q->qulfla(oxiri, yozish)) {
            q->rad_etildi_ = true;
            return band(*x == EBUSY ? kBoshqaIsh : kBoshqaDastur);
        }
        return q;
    }

    void saqla() { saqla_ = true; }  // the write landed: folders made for it stay

private:
    explicit HujjatQulfi(std::string kalit) : kalit_(std::move(kalit)), ichki_(&ichki_qulflar().ol(kalit_)) {}

    // Makes the missing levels of `papka`, top first; false (those made removed again) when one cannot
    // be made.
    bool yarat(const fs::path& papka) {
        std::vector<fs::path> yoq;
        std::error_code ec;
        for (fs::path p = papka; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
            if (p == p.parent_path()) break;
            yoq.push_back(p);
        }
        for (auto it = yoq.rbegin(); it != yoq.rend(); ++it) {
            if (::mkdir(it->c_str(), 0755) == 0) {
                yaratilgan_.push_back(*it);
                continue;
            }
            // Made meanwhile by another writer, which then holds it or soon will: this one waits for
            // it. (Anything else under the name fails the open that follows.)
            if (errno == EEXIST) continue;
            for (auto b = yaratilgan_.rbegin(); b != yaratilgan_.rend(); ++b) ::rmdir(b->c_str());
            yaratilgan_.clear();
            return false;
        }
        return true;
    }

    // EBUSY when this program's own holder kept the folder past the deadline, EWOULDBLOCK when another
    // program holds it; none when it was locked. A folder that cannot be locked for another reason
    // (a file system without locks) is left unlocked, as before.
    std::optional<int> qulfla(Soat::time_point oxiri, bool yozish) {
        const auto qolgan = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(oxiri - Soat::now()),
                                     std::chrono::milliseconds(0));
        auto olindi = qulf_ol(papka_->get(), qolgan, yozish ? std::chrono::milliseconds(0) : qolgan);
        if (!olindi) {
            if (olindi.error() == EBUSY || olindi.error() == EWOULDBLOCK) return olindi.error();
            return std::nullopt;
        }
        fayl_qulfi_.emplace(std::move(*olindi));
        return std::nullopt;
    }

    std::string kalit_;
    IchkiQulflar::Yozuv* ichki_;
    bool ichki_egasi_ = false;
    bool saqla_ = false;
    bool rad_etildi_ = false;  // another holder had the folder: what this one made is not its own
    std::vector<fs::path> yaratilgan_;
    std::optional<fd_io::Descriptor> papka_;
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
        (*qulf)->saqla();
        // The write is done; a version that cannot be read now is left empty rather than failing it.
        yangi = hujjat_versiyasi(*yol, h.chegara).value_or(std::string());
    }
    const std::string nom = yol->lexically_normal().string();
    if (auto& oynalar = k.ilova().oynalar) oynalar->olay(kHujjatYozildi, json{{"yol", nom}, {"versiya", yangi}});
    if (!asos) return javob(std::move(qiymat));
    return javob(json{{"qiymat", std::move(qiymat)}, {"versiya", std::move(yangi)}, {"yol", nom}});
}

}  // namespace lumivar
