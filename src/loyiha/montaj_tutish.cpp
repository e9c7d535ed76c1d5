#include "loyiha/montaj_tutish.hpp"

#include "lib/chaqiruv.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"
#include "lib/ijrochi.hpp"
#include "lib/ilova.hpp"
#include "lib/qulf_fayli.hpp"
#include "lib/xesh.hpp"
#include "lib/xizmatlar.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <expected>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>

namespace lumivar::loyiha {

namespace {

const char* tur_nomi(TutishTuri t) { return t == TutishTuri::muharrir ? "muharrir" : "ish"; }

json tur_json(const std::optional<TutishTuri>& t) { return t ? json(tur_nomi(*t)) : json(nullptr); }

// A project's hold across the copies of the program: two locks, taken in this order and let go together.
//
// The name: an abstract Unix socket bound to a name made of the app-data folder's path and the project
// key. No folder holds it, so nothing done to the files of the app-data folder while a copy runs can
// free it: a copy that starts after `qulflar` was removed or renamed still finds a hold another copy
// has (the lock file alone cannot promise that: a copy that makes the folder anew gets a fresh file and
// its lock). The system lets it go with the process.
//
// The lock file "<dev>-<ino>-montaj" of `qulflar` (qulf_fayli.hpp), for copies that share the home
// but not the machine (a home on a network drive), which no socket name reaches. The folder is opened
// (and made again when missing) for each take, as the documents' locks do, so that a folder removed or
// renamed under a running copy never stops its takes. A holder's re-take (`tekshir`) takes the lock
// file at the current path again when the one it holds is no longer there.
//
// Invariant: while a copy holds a project, another copy of the same machine and home is refused, since
// it cannot bind the name; a copy that does not bind it never touches the lock file.
class FaylTutishi final : public TashqiTutish {
public:
    explicit FaylTutishi(std::shared_ptr<const Papkalar> papkalar) : papkalar_(std::move(papkalar)) {}

    Natija<bool> ol(const std::string& kalit) override {
        if (!papkalar_) return true;
        auto ilova = app_data_dir(*papkalar_);
        if (!ilova) return true;  // no app-data folder: nothing to share with another copy
        auto nom = nom_bog(*ilova, kalit);
        if (!nom && nom.error() == EADDRINUSE) return false;
        if (!nom) return xato(fd_io::system_text(nom.error()));
        Tutilgan t{std::move(*nom), std::nullopt, std::nullopt};
        auto fayl = faylni_ol(kalit, t);
        if (!fayl) return xato(std::move(fayl.error()));
        if (!*fayl) return false;  // the name is let go with `t`
        tutilganlar_.insert_or_assign(kalit, std::make_unique<Tutilgan>(std::move(t)));
        return true;
    }

    void tekshir(const std::string& kalit) override {
        auto it = tutilganlar_.find(kalit);
        if (it == tutilganlar_.end()) return;
        Tutilgan& t = *it->second;
        if (t.fayl && joyidami(kalit, t)) return;
        // The file is gone from its name (its folder removed or renamed): the current name's file, when
        // it can be had; else the one held stays.
        Tutilgan yangi{fd_io::Descriptor(-1), std::nullopt, std::nullopt};
        auto olindi = faylni_ol(kalit, yangi);
        if (!olindi || !*olindi || !yangi.fayl) return;
        faylni_qoy(kalit, t);
        t.qulflar.emplace(std::move(*yangi.qulflar));
        t.fayl.emplace(std::move(*yangi.fayl));
    }

    void qoy(const std::string& kalit) override {
        auto it = tutilganlar_.find(kalit);
        if (it == tutilganlar_.end()) return;
        faylni_qoy(kalit, *it->second);
        tutilganlar_.erase(it);  // the name goes with it
    }

    ~FaylTutishi() override {
        while (!tutilganlar_.empty()) qoy(tutilganlar_.begin()->first);
    }

private:
    struct Tutilgan {
        fd_io::Descriptor nom;                     // the bound socket
        std::optional<fd_io::Descriptor> qulflar;  // the folder the lock file was made in
        std::optional<fd_io::Descriptor> fayl;     // the lock file, locked
    };

    static std::string fayl_nomi(const std::string& kalit) { return kalit + "-montaj"; }

    // Binds the project's name; EADDRINUSE while another copy holds it.
    static std::expected<fd_io::Descriptor, int> nom_bog(const fs::path& ilova, const std::string& kalit) {
        Sha256 x;
        x.maydon(ilova.string());
        x.maydon(kalit);
        const std::string nom = "lumivar-montaj-" + hex_boshi(x.yakun(), 16);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return std::unexpected(errno);
        fd_io::Descriptor s(fd);
        sockaddr_un manzil{};
        manzil.sun_family = AF_UNIX;
        std::memcpy(manzil.sun_path + 1, nom.data(), nom.size());  // sun_path[0] == 0: the abstract namespace
        const auto uzunlik = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nom.size());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&manzil), uzunlik) != 0) return std::unexpected(errno);
        return s;
    }

    // The lock file of the folder as it is now, made when missing: true once held (in `t`), false
    // while another holds it.
    Natija<bool> faylni_ol(const std::string& kalit, Tutilgan& t) {
        auto qulflar = qulflar_papkasini_och(papkalar_.get(), true);
        if (!qulflar) return xato(std::move(qulflar.error()));
        if (!*qulflar) return true;  // the app-data folder is gone: the name alone holds
        auto fayl = qulf_faylini_ol((*qulflar)->get(), fayl_nomi(kalit));
        if (!fayl && fayl.error() == EWOULDBLOCK) return false;
        if (!fayl) return xato(fd_io::system_text(fayl.error()));
        t.qulflar.emplace(std::move(**qulflar));
        t.fayl.emplace(std::move(*fayl));
        return true;
    }

    // Whether the held lock file is the one the current folder's name leads to.
    bool joyidami(const std::string& kalit, const Tutilgan& t) const {
        auto qulflar = qulflar_papkasini_och(papkalar_.get(), false);
        if (!qulflar || !*qulflar) return false;
        struct stat bu {}, nomdagi {};
        return ::fstat(t.fayl->get(), &bu) == 0 &&
               ::fstatat((*qulflar)->get(), fayl_nomi(kalit).c_str(), &nomdagi, AT_SYMLINK_NOFOLLOW) == 0 &&
               bu.st_dev == nomdagi.st_dev && bu.st_ino == nomdagi.st_ino;
    }

    static void faylni_qoy(const std::string& kalit, Tutilgan& t) {
        if (t.fayl) qulf_faylini_qoy(t.qulflar->get(), fayl_nomi(kalit), std::move(*t.fayl));
        t.fayl.reset();
        t.qulflar.reset();
    }

    std::shared_ptr<const Papkalar> papkalar_;
    std::map<std::string, std::unique_ptr<Tutilgan>> tutilganlar_;
};

}  // namespace

bool tutuvchi_togrimi(std::string_view s) {
    if (s.size() < 8 || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::optional<TutishTuri> tutish_turi(std::string_view s) {
    if (s == "muharrir") return TutishTuri::muharrir;
    if (s == "ish") return TutishTuri::ish;
    return std::nullopt;
}

json TutishJavobi::json_() const {
    if (tutdi) return {{"tutdi", true}, {"kalit", kalit}};
    return {{"tutdi", false}, {"kalit", kalit}, {"egasi", nusxa ? "nusxa" : "oyna"}, {"tur", tur_json(tur)}};
}

std::unique_ptr<TashqiTutish> fayl_tutishi(std::shared_ptr<const Papkalar> papkalar) {
    return std::make_unique<FaylTutishi>(std::move(papkalar));
}

Natija<std::string> loyiha_kaliti(const std::string& papka) {
    constexpr std::string_view kTopilmadi = "Bu papkada loyiha topilmadi.";
    auto joy = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!joy) return xato(std::string(kTopilmadi));
    struct stat st {}, hujjat {};
    if (::fstat(joy->get(), &st) != 0 || ::fstatat(joy->get(), "loyiha.json", &hujjat, 0) != 0 || !S_ISREG(hujjat.st_mode))
        return xato(std::string(kTopilmadi));
    return std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
}

// The registry.

TutishlarReyestri::TutishlarReyestri(std::function<Soat::time_point()> soat, std::unique_ptr<TashqiTutish> tashqi,
                                     OlayYuboruvchi olay)
    : soat_(std::move(soat)), tashqi_(std::move(tashqi)), olay_(std::move(olay)) {}

TutishlarReyestri::~TutishlarReyestri() {
    std::lock_guard lock(mu_);
    for (auto& [kalit, l] : loyihalar_)
        if (l.tashqi) tashqi_->qoy(kalit);
}

void TutishlarReyestri::tutish_olayi(Olaylar& olaylar, const std::string& kalit, const std::optional<Tutish>& t) {
    olaylar.emplace_back(kTutishOlayi, json{{"kalit", kalit},
                                            {"tutuvchi", t ? json(t->tutuvchi) : json(nullptr)},
                                            {"tur", t ? json(tur_nomi(t->tur)) : json(nullptr)}});
}

void TutishlarReyestri::yubor(Olaylar olaylar) {
    if (!olay_) return;
    for (auto& [nom, yuk] : olaylar) olay_(nom, yuk);
}

void TutishlarReyestri::tozala(const std::string& kalit) {
    auto it = loyihalar_.find(kalit);
    if (it != loyihalar_.end() && !it->second.egasi && it->second.yozuvlar == 0) loyihalar_.erase(it);
}

// The holder asks again: over a live socket (a page that reconnected) the hold is bound to that one,
// and a release pending from an earlier socket's close is off. Without a socket the binding stays.
void TutishlarReyestri::qayta_bogla(Tutish& t, SoketId soket) {
    if (soket == 0) return;
    t.soket = soket;
    t.qoyish.reset();
}

// The holder lets go: to the editor asking over when there is one (the program keeps the lock across
// copies), else the project is free.
void TutishlarReyestri::birak(const std::string& kalit, Loyiha& l, Olaylar& olaylar) {
    if (l.sorov) {
        l.egasi = Tutish{l.sorov->soragan, TutishTuri::muharrir, l.sorov->soket, std::nullopt};
        natijalar_.insert_or_assign(l.sorov->raqam, TutishJavobi{true, kalit, false, std::nullopt});
        l.sorov.reset();
        cv_.notify_all();
    } else {
        l.egasi.reset();
        if (l.tashqi) tashqi_->qoy(kalit);
        l.tashqi = false;
    }
    tutish_olayi(olaylar, kalit, l.egasi);
}

Natija<TutishJavobi> TutishlarReyestri::tut(const std::string& kalit, const std::string& tutuvchi, TutishTuri tur,
                                            SoketId soket) {
    Olaylar olaylar;
    Natija<TutishJavobi> javob;
    {
        std::lock_guard lock(mu_);
        Loyiha& l = loyihalar_[kalit];
        if (l.egasi && l.egasi->tutuvchi == tutuvchi) {
            qayta_bogla(*l.egasi, soket);
            if (l.tashqi) tashqi_->tekshir(kalit);
            javob = TutishJavobi{true, kalit, false, std::nullopt};
        } else if (l.egasi) {
            javob = TutishJavobi{false, kalit, false, l.egasi->tur};
        } else {
            Natija<bool> olindi = l.tashqi ? Natija<bool>(true) : tashqi_->ol(kalit);
            if (!olindi) {
                javob = xato(std::move(olindi.error()));
            } else if (!*olindi) {
                javob = TutishJavobi{false, kalit, true, std::nullopt};
            } else {
                l.tashqi = true;
                l.egasi = Tutish{tutuvchi, tur, soket, std::nullopt};
                tutish_olayi(olaylar, kalit, l.egasi);
                javob = TutishJavobi{true, kalit, false, std::nullopt};
            }
        }
        tozala(kalit);
    }
    yubor(std::move(olaylar));
    return javob;
}

void TutishlarReyestri::qoy(const std::string& kalit, const std::string& tutuvchi) {
    Olaylar olaylar;
    {
        std::lock_guard lock(mu_);
        auto it = loyihalar_.find(kalit);
        if (it == loyihalar_.end() || !it->second.egasi || it->second.egasi->tutuvchi != tutuvchi) return;
        birak(kalit, it->second, olaylar);
        tozala(kalit);
    }
    yubor(std::move(olaylar));
}

void TutishlarReyestri::hammasini_qoy(const std::string& tutuvchi) {
    Olaylar olaylar;
    {
        std::lock_guard lock(mu_);
        std::vector<std::string> kalitlar;
        for (auto& [kalit, l] : loyihalar_)
            if (l.egasi && l.egasi->tutuvchi == tutuvchi) kalitlar.push_back(kalit);
        for (const auto& kalit : kalitlar) {
            birak(kalit, loyihalar_.at(kalit), olaylar);
            tozala(kalit);
        }
    }
    yubor(std::move(olaylar));
}

Natija<std::variant<TutishJavobi, TutishlarReyestri::Kutish>> TutishlarReyestri::ber(const std::string& kalit,
                                                                                       const std::string& tutuvchi,
                                                                                       SoketId soket) {
    using Javob = std::variant<TutishJavobi, Kutish>;
    Olaylar olaylar;
    std::optional<Javob> darhol;
    {
        std::lock_guard lock(mu_);
        auto it = loyihalar_.find(kalit);
        if (it != loyihalar_.end() && it->second.egasi) {
            Loyiha& l = it->second;
            if (l.egasi->tutuvchi == tutuvchi) {
                qayta_bogla(*l.egasi, soket);
                if (l.tashqi) tashqi_->tekshir(kalit);
                darhol = Javob(TutishJavobi{true, kalit, false, std::nullopt});
            } else if (l.egasi->tur == TutishTuri::ish || l.sorov) {
                // A run is not asked, and one asker at a time waits.
                darhol = Javob(TutishJavobi{false, kalit, false, l.egasi->tur});
            } else {
                l.sorov = Sorov{++oxirgi_raqam_, tutuvchi, soket, soat_() + kBerMuddati};
                olaylar.emplace_back(kBerSoroviOlayi, json{{"kalit", kalit}, {"tutuvchi", l.egasi->tutuvchi}});
                darhol = Javob(Kutish{l.sorov->raqam, l.sorov->muddat});
            }
        }
    }
    if (darhol) {
        yubor(std::move(olaylar));
        return std::move(*darhol);
    }
    auto javob = tut(kalit, tutuvchi, TutishTuri::muharrir, soket);
    if (!javob) return xato(std::move(javob.error()));
    return Javob(std::move(*javob));
}

std::optional<TutishJavobi> TutishlarReyestri::ber_natijasi(std::uint64_t raqam) {
    std::lock_guard lock(mu_);
    auto it = natijalar_.find(raqam);
    if (it == natijalar_.end()) return std::nullopt;
    TutishJavobi j = std::move(it->second);
    natijalar_.erase(it);
    return j;
}

TutishJavobi TutishlarReyestri::ber_kut(const Kutish& k) {
    for (;;) {
        if (auto j = ber_natijasi(k.raqam)) return *j;
        {
            std::unique_lock lock(mu_);
            cv_.wait_until(lock, k.muddat, [&] { return natijalar_.contains(k.raqam); });
        }
        if (soat_() >= k.muddat) vaqt_otdi();
    }
}

std::optional<Soat::time_point> TutishlarReyestri::muddatlar(Olaylar& olaylar) {
    const auto hozir = soat_();
    std::optional<Soat::time_point> keyingi;
    auto keyin = [&](Soat::time_point t) { keyingi = keyingi ? std::min(*keyingi, t) : t; };
    std::vector<std::string> kalitlar;
    for (auto& [kalit, l] : loyihalar_) kalitlar.push_back(kalit);
    for (const auto& kalit : kalitlar) {
        Loyiha& l = loyihalar_.at(kalit);
        // A holder asked over that has not let go loses the hold.
        if (l.sorov && hozir >= l.sorov->muddat) birak(kalit, l, olaylar);
        if (l.sorov) keyin(l.sorov->muddat);
        // A closed socket's hold goes once no write of the project is in progress.
        if (l.egasi && l.egasi->qoyish) {
            if (hozir >= *l.egasi->qoyish && l.yozuvlar == 0) birak(kalit, l, olaylar);
            else if (hozir < *l.egasi->qoyish) keyin(*l.egasi->qoyish);
        }
        tozala(kalit);
    }
    return keyingi;
}

std::optional<Soat::time_point> TutishlarReyestri::vaqt_otdi() {
    Olaylar olaylar;
    std::optional<Soat::time_point> keyingi;
    {
        std::lock_guard lock(mu_);
        keyingi = muddatlar(olaylar);
    }
    yubor(std::move(olaylar));
    return keyingi;
}

std::optional<Soat::time_point> TutishlarReyestri::soket_yopildi(SoketId soket) {
    if (soket == 0) return std::nullopt;
    Olaylar olaylar;
    std::optional<Soat::time_point> keyingi;
    {
        std::lock_guard lock(mu_);
        const auto qachon = soat_() + kSoketdanKeyin;
        for (auto& [kalit, l] : loyihalar_) {
            if (l.egasi && l.egasi->soket == soket && !l.egasi->qoyish) l.egasi->qoyish = qachon;
            if (l.sorov && l.sorov->soket == soket) {
                natijalar_.insert_or_assign(l.sorov->raqam, TutishJavobi{false, kalit, false, l.egasi->tur});
                l.sorov.reset();
                cv_.notify_all();
            }
        }
        keyingi = muddatlar(olaylar);
    }
    yubor(std::move(olaylar));
    return keyingi;
}

void TutishlarReyestri::yozuv_boshlandi(const std::string& kalit) {
    std::lock_guard lock(mu_);
    ++loyihalar_[kalit].yozuvlar;
}

void TutishlarReyestri::yozuv_tugadi(const std::string& kalit, const std::optional<std::string>& qoy) {
    Olaylar olaylar;
    {
        std::lock_guard lock(mu_);
        auto it = loyihalar_.find(kalit);
        if (it == loyihalar_.end()) return;
        Loyiha& l = it->second;
        if (l.yozuvlar > 0) --l.yozuvlar;
        if (qoy && l.egasi && l.egasi->tutuvchi == *qoy) birak(kalit, l, olaylar);
        muddatlar(olaylar);  // a closed socket's release that waited for this write
    }
    yubor(std::move(olaylar));
}

std::optional<std::pair<std::string, TutishTuri>> TutishlarReyestri::egasi(const std::string& kalit) const {
    std::lock_guard lock(mu_);
    auto it = loyihalar_.find(kalit);
    if (it == loyihalar_.end() || !it->second.egasi) return std::nullopt;
    return std::pair{it->second.egasi->tutuvchi, it->second.egasi->tur};
}

std::pair<SoketId, bool> TutishlarReyestri::boglanish(const std::string& kalit) const {
    std::lock_guard lock(mu_);
    auto it = loyihalar_.find(kalit);
    if (it == loyihalar_.end() || !it->second.egasi) return {0, false};
    return {it->second.egasi->soket, it->second.egasi->qoyish.has_value()};
}

bool TutishlarReyestri::sorov_bormi(const std::string& kalit) const {
    std::lock_guard lock(mu_);
    auto it = loyihalar_.find(kalit);
    return it != loyihalar_.end() && it->second.sorov.has_value();
}

bool TutishlarReyestri::tashqi_olinganmi(const std::string& kalit) const {
    std::lock_guard lock(mu_);
    auto it = loyihalar_.find(kalit);
    return it != loyihalar_.end() && it->second.tashqi;
}

// The program's registry.

struct MontajTutishlari::Ichki {
    std::unique_ptr<TutishlarReyestri> reyestr;
    std::shared_ptr<Ijrochi> ijrochi;
    std::mutex mu;
    std::map<const Chaqiruvchi*, SoketId> soketlar;
    SoketId oxirgi_soket = 0;
};

std::shared_ptr<MontajTutishlari::Ichki> MontajTutishlari::ichki(Ilova& ilova) {
    std::lock_guard lock(mu_);
    if (!ichki_) {
        auto i = std::make_shared<Ichki>();
        std::weak_ptr<Oynalar> oynalar = ilova.oynalar;
        i->reyestr = std::make_unique<TutishlarReyestri>(
            [] { return Soat::now(); }, fayl_tutishi(ilova.papkalar), [oynalar](const std::string& nom, const json& yuk) {
                if (auto o = oynalar.lock()) o->olay(nom, yuk);
            });
        i->ijrochi = ilova.ijrochi;
        ichki_ = std::move(i);
    }
    return ichki_;
}

TutishlarReyestri& MontajTutishlari::reyestr(Ilova& ilova) { return *ichki(ilova)->reyestr; }

namespace {

// Calls the registry's due work at `qachon`, and again at the time it then asks for.
void uygotish(const std::weak_ptr<MontajTutishlari::Ichki>& zaif, Soat::time_point qachon) {
    auto i = zaif.lock();
    if (!i || !i->ijrochi) return;
    auto ish = [zaif] {
        auto i = zaif.lock();
        if (!i) return;
        if (auto keyingi = i->reyestr->vaqt_otdi()) uygotish(zaif, *keyingi);
    };
    if (i->ijrochi->hujjat_keyin(qachon, ish)) return;
    // An executor without timers: a worker waits for it.
    i->ijrochi->vazifa([qachon, ish] {
        std::this_thread::sleep_until(qachon);
        ish();
    });
}

}  // namespace

void MontajTutishlari::uygot(Ilova& ilova, std::optional<Soat::time_point> qachon) {
    if (qachon) uygotish(ichki(ilova), *qachon);
}

SoketId MontajTutishlari::soket(Ilova& ilova, const std::shared_ptr<Chaqiruvchi>& ch) {
    if (!ch) return 0;
    auto i = ichki(ilova);
    SoketId id;
    {
        std::lock_guard lock(i->mu);
        auto [it, yangi] = i->soketlar.try_emplace(ch.get(), 0);
        if (!yangi) return it->second;
        it->second = id = ++i->oxirgi_soket;
    }
    std::weak_ptr<Ichki> zaif = i;
    const Chaqiruvchi* kalit = ch.get();
    auto yopildi = [zaif, kalit, id] {
        auto i = zaif.lock();
        if (!i) return;
        {
            std::lock_guard lock(i->mu);
            i->soketlar.erase(kalit);
        }
        if (auto keyingi = i->reyestr->soket_yopildi(id)) uygotish(zaif, *keyingi);
    };
    // Already closed: the caller, seeing it closed after its take, tells the registry itself.
    if (ch->kuzat(yopildi) == 0) {
        std::lock_guard lock(i->mu);
        i->soketlar.erase(kalit);
    }
    return id;
}

}  // namespace lumivar::loyiha
