#pragma once
// The command table: every program command the page may call, how its arguments are taken, where it
// runs and its body, and the state objects the commands share. Each subsystem contributes its rows and
// states through one function of its own; the host puts the program's table together.
#include "lib/argumentlar.hpp"
#include "lib/chaqiruv.hpp"
#include "lib/holatlar.hpp"
#include "lib/ilova.hpp"
#include "lib/natija.hpp"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace lumivar {

// Raw bytes answered as they are (srt_oqi, skript_oqi), not as JSON.
struct XomBaytlar {
    Baytlar baytlar;
};
using Javob = std::variant<json, XomBaytlar, tartibli_json>;

// What a body receives besides its keyed arguments: the application handle (the app-data folder and
// the platform services) and state objects, each named by its type (`Oladi::ilova | oladi<Navbat>`).
struct Oladi {
    bool ilova_ = false;
    std::vector<std::type_index> holatlar_;

    static const Oladi hech;
    static const Oladi ilova;
    bool holatmi(std::type_index tur) const;
};
inline const Oladi Oladi::hech{};
inline const Oladi Oladi::ilova{true, {}};
inline Oladi operator|(Oladi a, const Oladi& b) {
    a.ilova_ = a.ilova_ || b.ilova_;
    a.holatlar_.insert(a.holatlar_.end(), b.holatlar_.begin(), b.holatlar_.end());
    return a;
}
// A row that receives the state object of type T.
template <class T>
Oladi oladi() {
    return Oladi{false, {std::type_index(typeid(T))}};
}

enum class Joy {
    asosiy,  // to completion on the main executor, inside the dispatch call
    vazifa,  // on the worker pool; answers when it ends
    // On the document pool, after every earlier `hujjat` call of the same queue has ended: the readers
    // and writers of documents large enough to hold the main executor for seconds keep their order
    // without it, and long commands holding every worker do not hold them. A row's queue is its folder's
    // (the row's first path argument; the app-data folder for a row without one), narrowed by its
    // HujjatNavbati to one document. A full queue refuses the call (ketma_ket.hpp).
    hujjat,
};

// The document a `hujjat` row reads or writes, which names its queue: `nom` is the document's name in
// the row's folder, a "{kalit}" in it standing for the string value of the argument `kalit` (a work
// document's name). The writes of one document keep their order; its plain reads queue apart from
// them, so that a write waiting for another program holds up neither the document's reads nor any
// other document (a read that asks for the version takes the document's lock, and queues with the
// writes). Rows that act on one document together (the API keys with the AI settings they follow)
// name the same one. A write still waiting when its connection ends is carried out all the same; a
// read (or a row that names no document) is dropped then.
struct HujjatNavbati {
    std::string nom;
    bool oqish = false;
};
inline HujjatNavbati hujjat_oqish(std::string nom) { return {std::move(nom), true}; }
inline HujjatNavbati hujjat_yozish(std::string nom) { return {std::move(nom), false}; }

// A byte upload: the body arrives as raw bytes, its small arguments as headers.
struct Sarlavha {
    std::string nom;
    bool kodlangan = true;  // percent-encoded by the page (papka, nom, sahna); pozitsiya is plain
    bool yol = false;       // a file system path, refused when relative (as a path argument is)
};
struct Yuklama {
    std::string kelmadi;  // the sentence for a JSON payload: "rasm kelmadi", ...
    std::vector<Sarlavha> sarlavhalar;
    // The body checks the payload itself (kelgan_yuklama), after its headers and its own state;
    // otherwise a JSON payload fails before any header is read.
    bool tanada_tekshiriladi = false;
};

// One call as its body sees it.
class Kirish : public Argumentlar {
public:
    Kirish(std::string_view buyruq, Ilova& ilova, Oladi oladi) : buyruq_(buyruq), ilova_(&ilova), oladi_(oladi) {}

    Ilova& ilova() const;
    template <class T>
    T& holat() const;

    // A decoded upload header (only the headers the row declares).
    const std::string& sarlavha(std::string_view nom) const;
    // The upload's bytes, or the row's "... kelmadi" sentence for a JSON payload.
    Natija<std::reference_wrapper<Baytlar>> kelgan_yuklama();
    // The upload's bytes where the dispatcher already checked that they came.
    Baytlar& baytlar();
    // When the call arrived (now, for a call built in place).
    std::chrono::steady_clock::time_point keldi() const { return keldi_; }
    // The page's socket the call came over; none for a call over HTTP or from the program itself.
    const std::shared_ptr<Chaqiruvchi>& soket() const { return soket_; }

    // A document call that its queue can run again later (dispatcher.cpp): a body that finds its
    // document held by another program asks to run again at a time (keyinga_qoldir) instead of
    // waiting, holds nothing meanwhile, and returns; its result is then not the call's answer.
    bool keyinga_qoldirsa_boladi() const { return qoldirsa_boladi_; }
    void keyinga_qoldirishga_ruxsat() { qoldirsa_boladi_ = true; }
    void keyinga_qoldir(std::chrono::steady_clock::time_point qachon) { qoldirildi_ = qachon; }
    bool keyinga_qoldirildimi() const { return qoldirildi_.has_value(); }
    // The time asked for, once: the next run starts afresh.
    std::optional<std::chrono::steady_clock::time_point> qoldirilgan_vaqt() { return std::exchange(qoldirildi_, std::nullopt); }

private:
    friend class KirishYiguvchi;
    std::string_view buyruq_;
    Ilova* ilova_;
    Oladi oladi_;
    std::vector<std::pair<std::string, std::string>> sarlavhalar_;
    std::optional<Baytlar> baytlar_;
    std::string kelmadi_;
    std::chrono::steady_clock::time_point keldi_ = std::chrono::steady_clock::now();
    std::shared_ptr<Chaqiruvchi> soket_;
    bool qoldirsa_boladi_ = false;
    std::optional<std::chrono::steady_clock::time_point> qoldirildi_;

    void ilova_tekshir() const;
    void holat_tekshir(std::type_index tur) const;
};

template <class T>
T& Kirish::holat() const {
    holat_tekshir(std::type_index(typeid(T)));
    return ilova_->holatlar.ol<T>();
}

using Tana = std::function<Natija<Javob>(Kirish&)>;

struct Buyruq {
    std::string nom;
    std::vector<ArgTavsif> argumentlar;  // keyed, taken in this order
    Oladi oladi = Oladi::hech;
    Joy joy = Joy::asosiy;
    Tana tana;
    std::optional<Yuklama> yuklama = std::nullopt;  // set for byte uploads, which take no keyed arguments
    std::optional<HujjatNavbati> navbat = std::nullopt;  // a `hujjat` row's document
};

class BuyruqJadvali {
public:
    // A name may be added once; a second row of the same name is a programming error (logic_error).
    void qosh(Buyruq buyruq);
    void qosh(Buyruq buyruq, HujjatNavbati navbat);  // a `hujjat` row and its document
    const Buyruq* top(std::string_view nom) const;  // exact, case-sensitive
    std::vector<std::string_view> nomlar() const;

    // Declares a state object of type T (default-constructed) that the rows share.
    template <class T>
    void holat() {
        yaratuvchilar_.push_back([](Holatlar& h) { h.yarat<T>(); });
    }
    // Creates every declared state object that `holatlar` does not have yet.
    void holatlarni_yarat(Holatlar& holatlar) const;

private:
    std::map<std::string, Buyruq, std::less<>> buyruqlar_;
    std::vector<std::function<void(Holatlar&)>> yaratuvchilar_;
};

// dispatch_invoke (dispatcher.hpp) over a given table; the table must outlive the call's task.
bool dispatch_invoke(const BuyruqJadvali& jadval, Ilova& ilova, Chaqiruv chaqiruv);

// Body results as answers: a Natija<> answers null, any other value its JSON.
inline Natija<Javob> javob(Natija<> n) {
    if (!n) return xato(std::move(n.error()));
    return Javob(std::in_place_type<json>, nullptr);
}
template <class T>
Natija<Javob> javob(Natija<T> n) {
    if (!n) return xato(std::move(n.error()));
    return Javob(std::in_place_type<json>, json(std::move(*n)));
}
inline Natija<Javob> javob(json v) { return Javob(std::in_place_type<json>, std::move(v)); }
// An answer whose members go out in the order they were added.
inline Natija<Javob> tartibli_javob(tartibli_json v) { return Javob(std::in_place_type<tartibli_json>, std::move(v)); }
inline Natija<Javob> tartibli_javob(Natija<tartibli_json> n) {
    if (!n) return xato(std::move(n.error()));
    return tartibli_javob(std::move(*n));
}
// Raw bytes (Baytlar is a std::string, so this one is never picked by overloading).
inline Natija<Javob> baytlar_javob(Natija<Baytlar> n) {
    if (!n) return xato(std::move(n.error()));
    return Javob(std::in_place_type<XomBaytlar>, XomBaytlar{std::move(*n)});
}

}  // namespace lumivar
