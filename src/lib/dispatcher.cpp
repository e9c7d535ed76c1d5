#include "lib/dispatcher.hpp"

#include "lib/buyruqlar.hpp"
#include "lib/fayl.hpp"
#include "lib/tizim_xatosi.hpp"

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

namespace lumivar {

namespace {

// Lets through only a call's first settlement; progress after it goes nowhere. Bodies that hand
// their channel to other threads cannot then send into an answered call.
class BirMartalik final : public Javobchi {
public:
    explicit BirMartalik(std::shared_ptr<Javobchi> ichki) : ichki_(std::move(ichki)) {}

    void hal(const json& qiymat) override {
        std::lock_guard lock(mu_);
        if (std::exchange(tugadi_, true)) return;
        ichki_->hal(qiymat);
    }
    void hal_tartibli(const tartibli_json& qiymat) override {
        std::lock_guard lock(mu_);
        if (std::exchange(tugadi_, true)) return;
        ichki_->hal_tartibli(qiymat);
    }
    void hal_baytlar(Baytlar baytlar) override {
        std::lock_guard lock(mu_);
        if (std::exchange(tugadi_, true)) return;
        ichki_->hal_baytlar(std::move(baytlar));
    }
    void rad(const json& qiymat) override {
        std::lock_guard lock(mu_);
        if (std::exchange(tugadi_, true)) return;
        ichki_->rad(qiymat);
    }
    void kanal(std::uint64_t id, const json& xabar) override {
        std::lock_guard lock(mu_);
        if (tugadi_) return;
        ichki_->kanal(id, xabar);
    }

private:
    std::mutex mu_;
    bool tugadi_ = false;
    std::shared_ptr<Javobchi> ichki_;
};

// An upload header sent as plain text (pozitsiya): present and visible ASCII or tab, else "{} yo'q".
Natija<std::string> xom_sarlavha(const std::map<std::string, std::string>& sarlavhalar, const std::string& nom) {
    auto it = sarlavhalar.find(nom);
    if (it == sarlavhalar.end()) return xato(shablon("{} yo'q", nom));
    for (unsigned char c : it->second)
        if (c != '\t' && (c < 32 || c > 126)) return xato(shablon("{} yo'q", nom));
    return it->second;
}

}  // namespace

// Takes a call's arguments in declaration order: context (which cannot fail), then the keyed
// arguments, or an upload's payload and headers. The first failure is the call's rejection.
class KirishYiguvchi {
public:
    static Natija<Kirish> yig(const Buyruq& b, Ilova& ilova, Chaqiruv& ch) {
        Kirish k(b.nom, ilova, b.oladi);
        k.keldi_ = ch.keldi;
        if (ch.chaqiruvchi && ch.chaqiruvchi->soketmi()) k.soket_ = ch.chaqiruvchi;
        if (b.yuklama) {
            const Yuklama& y = *b.yuklama;
            Baytlar* baytlar = std::get_if<Baytlar>(&ch.yuk);
            if (!baytlar && !y.tanada_tekshiriladi) return xato(y.kelmadi);
            for (const Sarlavha& s : y.sarlavhalar) {
                auto qiymat = s.kodlangan ? upload_header(ch.sarlavhalar, s.nom) : xom_sarlavha(ch.sarlavhalar, s.nom);
                if (!qiymat) return xato(qiymat.error());
                if (s.yol)
                    if (auto x = yol_xatosi(s.nom, *qiymat)) return xato(std::move(*x));
                k.sarlavhalar_.emplace_back(s.nom, std::move(*qiymat));
            }
            k.kelmadi_ = y.kelmadi;
            if (baytlar) k.baytlar_ = std::move(*baytlar);
            return k;
        }

        const json* yuk = std::get_if<json>(&ch.yuk);
        std::string_view yuk_turi = "byte payload";
        std::string tur_nomi;
        if (yuk && !yuk->is_object()) {
            tur_nomi = json_turi(*yuk);
            yuk_turi = tur_nomi;
            yuk = nullptr;
        }
        for (const ArgTavsif& t : b.argumentlar) {
            auto qiymat = arg_ol(t, yuk, yuk_turi, ch.javobchi, ch.takror_kalitlar);
            if (!qiymat) return xato(arg_xatosi(b.nom, t.kalit, qiymat.error()));
            k.qosh(t.kalit, std::move(*qiymat));
        }
        return k;
    }
};

namespace {

using Qachon = std::optional<std::chrono::steady_clock::time_point>;

// Runs the call's body on its arguments, taken at the first run and kept in `kirish` for the next
// ones: the body of a document call may ask to run again later (Kirish::keyinga_qoldir), and is then
// not answered yet; `qoldirsa_boladi` says whether the caller can run it again.
Qachon bajar(const Buyruq& b, Ilova& ilova, Chaqiruv& ch, std::optional<Kirish>& kirish, bool qoldirsa_boladi) {
    ch.joy.reset();
    Javobchi& javobchi = *ch.javobchi;
    try {
        if (!kirish) {
            auto yigildi = KirishYiguvchi::yig(b, ilova, ch);
            if (!yigildi) {
                javobchi.rad(yigildi.error());
                return std::nullopt;
            }
            kirish.emplace(std::move(*yigildi));
            if (qoldirsa_boladi) kirish->keyinga_qoldirishga_ruxsat();
        }
        auto natija = b.tana(*kirish);
        if (auto qachon = kirish->qoldirilgan_vaqt()) return qachon;
        if (!natija) javobchi.rad(natija.error());
        else if (auto* baytlar = std::get_if<XomBaytlar>(&*natija)) javobchi.hal_baytlar(std::move(baytlar->baytlar));
        else if (auto* tartibli = std::get_if<tartibli_json>(&*natija)) javobchi.hal_tartibli(*tartibli);
        else javobchi.hal(std::get<json>(*natija));
    } catch (const std::filesystem::filesystem_error& e) {
        javobchi.rad(tizim_xatosi(e.code()));
    } catch (const std::bad_alloc&) {
        javobchi.rad(tizim_xatosi(ENOMEM));
    } catch (const std::exception& e) {
        // A body must not throw; if one does, the call still settles once and the loop goes on.
        javobchi.rad(e.what());
    }
    return std::nullopt;
}

void bajar(const Buyruq& b, Ilova& ilova, Chaqiruv& ch) {
    std::optional<Kirish> kirish;
    bajar(b, ilova, ch, kirish, false);
}

// The folder of a `hujjat` call's queue: its real path (links to one folder share its queue), read
// without taking the arguments, which the job does. An argument that is not a path string joins the
// app-data folder's queue and fails there; a path string that cannot be used is refused here, before
// it is resolved.
Natija<std::string> navbat_papkasi(const Buyruq& b, const json* args) {
    for (const ArgTavsif& t : b.argumentlar) {
        if (!t.yol || t.tur != ArgTuri::matn) continue;
        if (!args || !args->is_object()) return {};
        auto it = args->find(t.kalit);
        if (it == args->end() || !it->is_string()) return {};
        const std::string& yol = it->get_ref<const std::string&>();
        if (auto x = yol_xatosi(t.kalit, yol)) return xato(arg_xatosi(b.nom, t.kalit, *x));
        // "/a/b/", "/a//b", "/a/./b" and a link to /a/b name one folder; the missing part of a path
        // is taken as written.
        std::error_code ec;
        auto haqiqiy = fs::weakly_canonical(fs::path(yol), ec);
        auto papka = (ec ? fs::path(yol) : haqiqiy).lexically_normal().string();
        while (papka.size() > 1 && papka.ends_with('/')) papka.pop_back();
        return papka;
    }
    return {};
}

// The row's document with each "{kalit}" replaced by that argument's string value. A value that is not
// a string, or longer than a file name can be, leaves it as written (the job refuses the call), so a
// hostile value is never copied on the main executor.
std::string navbat_hujjati(const std::string& nom, const json* args) {
    std::string out;
    for (std::size_t i = 0; i < nom.size();) {
        const auto bosh = nom.find('{', i), oxir = nom.find('}', bosh == std::string::npos ? i : bosh);
        if (bosh == std::string::npos || oxir == std::string::npos) {
            out.append(nom, i);
            break;
        }
        out.append(nom, i, bosh - i);
        const std::string kalit = nom.substr(bosh + 1, oxir - bosh - 1);
        const json* qiymat = nullptr;
        if (args && args->is_object())
            if (auto it = args->find(kalit); it != args->end() && it->is_string() && it->get_ref<const std::string&>().size() <= 255)
                qiymat = &*it;
        out += qiymat ? qiymat->get_ref<const std::string&>() : nom.substr(bosh, oxir - bosh + 1);
        i = oxir + 1;
    }
    return out;
}

// A read that asks for the version takes the document's lock (hujjat_versiya.hpp): it queues with the
// document's writes, in order with them, and plain reads never wait behind it.
Natija<std::string> hujjat_navbati(const Buyruq& b, const Chaqiruv& ch) {
    const json* args = std::get_if<json>(&ch.yuk);
    auto papka = navbat_papkasi(b, args);
    if (!papka || !b.navbat) return papka;
    bool oqish = b.navbat->oqish;
    if (oqish && args && args->is_object())
        if (auto it = args->find("versiya"); it != args->end() && *it == true) oqish = false;
    return hujjat_navbat_kaliti(*papka, navbat_hujjati(b.navbat->nom, args), oqish);
}

}  // namespace

std::string hujjat_navbat_kaliti(std::string_view papka, std::string_view hujjat, bool oqish) {
    // A path holds no NUL byte, so neither part can run into the other.
    std::string kalit(papka);
    kalit += '\0';
    kalit += hujjat;
    if (oqish) kalit += std::string_view("\0oqish", 6);
    return kalit;
}

namespace {

// A row whose queue is a document's writes.
bool yozuvmi(const Buyruq& b) { return b.navbat && !b.navbat->oqish; }

}  // namespace

bool dispatch_invoke(const BuyruqJadvali& jadval, Ilova& ilova, Chaqiruv chaqiruv) {
    const Buyruq* b = jadval.top(chaqiruv.buyruq);
    if (!b) return false;
    chaqiruv.javobchi = std::make_shared<BirMartalik>(std::move(chaqiruv.javobchi));
    if (b->joy == Joy::asosiy) {
        bajar(*b, ilova, chaqiruv);
        return true;
    }
    // The task owns the call until it answers; arguments are taken there, off the main executor.
    auto ch = std::make_shared<Chaqiruv>(std::move(chaqiruv));
    if (b->joy == Joy::hujjat) {
        auto navbat = hujjat_navbati(*b, *ch);
        if (!navbat) {
            ch->javobchi->rad(navbat.error());
            return true;
        }
        auto kimdan = ch->chaqiruvchi;
        // A write that came whole is done even when its caller goes before it starts (a page reloaded
        // while saving); a read, or a row that names no document, is dropped then.
        const auto ketganda = yozuvmi(*b) ? Ketganda::bajariladi : Ketganda::tashlanadi;
        // A call waiting for a document another program holds steps aside between its tries.
        KetmaKet::QaytaIsh ish = [b, &ilova, ch, kirish = std::make_shared<std::optional<Kirish>>()] {
            return bajar(*b, ilova, *ch, *kirish, true);
        };
        if (!ilova.ketma_ket->qosh(*ilova.ijrochi, std::move(*navbat), std::move(ish), std::move(kimdan), ketganda))
            ch->javobchi->rad(kNavbatTola);
        return true;
    }
    ilova.ijrochi->vazifa([b, &ilova, ch] { bajar(*b, ilova, *ch); });
    return true;
}

bool hujjat_yozuvimi(const Ilova& ilova, std::string_view buyruq) {
    const Buyruq* b = ilova.buyruqlar ? ilova.buyruqlar->top(buyruq) : nullptr;
    return b && b->joy == Joy::hujjat && yozuvmi(*b);
}

bool dispatch_invoke(Ilova& ilova, Chaqiruv chaqiruv) {
    if (ilova.buyruqlar == nullptr) throw std::logic_error("dispatch_invoke: the handle has no command table");
    return dispatch_invoke(*ilova.buyruqlar, ilova, std::move(chaqiruv));
}

}  // namespace lumivar
