#pragma once
// The command table: every program command the page may call, how its arguments are taken, where it
// runs and its body. Each subsystem contributes its rows through one function (yadro_buyruqlari, ...).
#include "lib/argumentlar.hpp"
#include "lib/chaqiruv.hpp"
#include "lib/ilova.hpp"
#include "lib/natija.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace lumivar {

// Raw bytes answered as they are (srt_oqi, skript_oqi), not as JSON.
struct XomBaytlar {
    Baytlar baytlar;
};
using Javob = std::variant<json, XomBaytlar>;

// What a body receives besides its keyed arguments: the application handle (the app-data folder and
// the platform services) and state objects.
enum class Oladi : unsigned {
    hech = 0,
    ilova = 1u << 0,
    yangilanish = 1u << 1,
    eksport = 1u << 2,
    whisper = 1u << 3,
    tts = 1u << 4,
    ai = 1u << 5,
    navbat = 1u << 6,
    paket = 1u << 7,
};
constexpr Oladi operator|(Oladi a, Oladi b) { return Oladi(unsigned(a) | unsigned(b)); }
constexpr bool oladimi(Oladi hammasi, Oladi biri) { return (unsigned(hammasi) & unsigned(biri)) != 0; }

enum class Joy {
    asosiy,  // to completion on the main executor, inside the dispatch call
    vazifa,  // on the worker pool; answers when it ends
};

// A byte upload: the body arrives as raw bytes, its small arguments as headers.
struct Sarlavha {
    std::string nom;
    bool kodlangan = true;  // percent-encoded by the page (papka, nom, sahna); pozitsiya is plain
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

private:
    friend class KirishYiguvchi;
    std::string_view buyruq_;
    Ilova* ilova_;
    Oladi oladi_;
    std::vector<std::pair<std::string, std::string>> sarlavhalar_;
    std::optional<Baytlar> baytlar_;
    std::string kelmadi_;

    void tekshir(Oladi kerak) const;
};

template <class T>
T& Kirish::holat() const {
    Holatlar& h = ilova_->holatlar;
    if constexpr (std::is_same_v<T, Yangilanish>) return tekshir(Oladi::yangilanish), h.yangilanish;
    else if constexpr (std::is_same_v<T, Eksport>) return tekshir(Oladi::eksport), h.eksport;
    else if constexpr (std::is_same_v<T, Whisper>) return tekshir(Oladi::whisper), h.whisper;
    else if constexpr (std::is_same_v<T, Tts>) return tekshir(Oladi::tts), h.tts;
    else if constexpr (std::is_same_v<T, Ai>) return tekshir(Oladi::ai), h.ai;
    else if constexpr (std::is_same_v<T, Navbat>) return tekshir(Oladi::navbat), h.navbat;
    else {
        static_assert(std::is_same_v<T, Paket>, "not a state object");
        return tekshir(Oladi::paket), h.paket;
    }
}

using Tana = std::function<Natija<Javob>(Kirish&)>;

struct Buyruq {
    std::string nom;
    std::vector<ArgTavsif> argumentlar;  // keyed, taken in this order
    Oladi oladi = Oladi::hech;
    Joy joy = Joy::asosiy;
    Tana tana;
    std::optional<Yuklama> yuklama = std::nullopt;  // set for byte uploads, which take no keyed arguments
};

class BuyruqJadvali {
public:
    // A name may be added once; a second row of the same name is a programming error (logic_error).
    void qosh(Buyruq buyruq);
    const Buyruq* top(std::string_view nom) const;  // exact, case-sensitive
    std::vector<std::string_view> nomlar() const;

private:
    std::map<std::string, Buyruq, std::less<>> buyruqlar_;
};

// The program's table, built once from every subsystem's rows.
const BuyruqJadvali& buyruq_jadvali();

// dispatch_invoke (dispatcher.hpp) over a given table; the table must outlive the call's task.
bool dispatch_invoke(const BuyruqJadvali& jadval, Ilova& ilova, Chaqiruv chaqiruv);

// The core: window settings, the version, the shell, link and media-scope commands, and the package
// cancel and show commands.
void yadro_buyruqlari(BuyruqJadvali& j);

// Project folders, work documents, recent projects and the video archive; the Downloads scans and
// scene-picture saving.
void loyiha_buyruqlari(BuyruqJadvali& j);

// The export file sink and the small commands around an export.
void eksport_buyruqlari(BuyruqJadvali& j);

// The speech recogniser's model download and status, and its cancel command.
void whisper_buyruqlari(BuyruqJadvali& j);

// The assistant window.
void yordamchi_buyruqlari(BuyruqJadvali& j);

// The self-update check and install.
void yangilanish_buyruqlari(BuyruqJadvali& j);

// The news feed: the news document and its media files.
void yangilik_buyruqlari(BuyruqJadvali& j);

// The API keys of the settings screen.
void kalit_buyruqlari(BuyruqJadvali& j);

// The AI settings document and the usage report.
void ai_sozlama_buyruqlari(BuyruqJadvali& j);

// The AI key tests and the AI cancel command.
void ai_sinov_buyruqlari(BuyruqJadvali& j);

// Scene-picture generation.
void ai_rasm_buyruqlari(BuyruqJadvali& j);

// AI text requests and the answer-cache question.
void ai_matn_buyruqlari(BuyruqJadvali& j);

// The user's library documents and the channel logos.
void kutubxona_buyruqlari(BuyruqJadvali& j);

// Speech synthesis, its cache, timings and voice list, and its cancel command.
void tts_buyruqlari(BuyruqJadvali& j);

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
// Raw bytes (Baytlar is a std::string, so this one is never picked by overloading).
inline Natija<Javob> baytlar_javob(Natija<Baytlar> n) {
    if (!n) return xato(std::move(n.error()));
    return Javob(std::in_place_type<XomBaytlar>, XomBaytlar{std::move(*n)});
}

}  // namespace lumivar
