#pragma once
// The editing hold of a project: one holder per project folder across every page of the program and
// across its copies on one home. A holder is a montage editor ("muharrir") or a run outside the editor
// that rewrites the timeline ("ish"), named by an id of its own. A project is named by its folder's
// device and inode, "<dev>-<ino>".
//
// Letting go: the holder's own release, its project write that asks for it, the end of the program,
// and the close of the socket the hold was taken over: 3 s after the close, and not while a write of
// the project is in progress then (the going page's last write lands first). An editor may ask the
// holding editor to let go; the holder that does not within 5 s loses the hold to the asker.
// Across copies the program holds, while it has a holder of a project, a socket name of its own and
// flock on the app-data lock file "<dev>-<ino>-montaj" (qulf_fayli.hpp; montaj_tutish.cpp says why
// both); the system lets them go with the process.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumivar {

struct Ilova;
class Chaqiruvchi;
class Papkalar;

namespace loyiha {

using json = nlohmann::json;
using Soat = std::chrono::steady_clock;

inline constexpr auto kSoketdanKeyin = std::chrono::seconds(3);  // a closed socket's hold goes after this
inline constexpr auto kBerMuddati = std::chrono::seconds(5);     // a holder asked to let go has this long

// The events (to every page).
inline constexpr const char* kTutishOlayi = "montaj-tutish";     // {"kalit", "tutuvchi" | null, "tur" | null}
inline constexpr const char* kBerSoroviOlayi = "montaj-ber-sorov";  // {"kalit", "tutuvchi": the holder}

enum class TutishTuri { muharrir, ish };

// Whether `s` names a holder: 8 to 64 of [A-Za-z0-9_-].
bool tutuvchi_togrimi(std::string_view s);
std::optional<TutishTuri> tutish_turi(std::string_view s);

// The answer of a take: held, or who holds it ("oyna": a holder of this program with its kind,
// "nusxa": another copy of the program).
struct TutishJavobi {
    bool tutdi = false;
    std::string kalit;
    bool nusxa = false;
    std::optional<TutishTuri> tur;
    json json_() const;
};

// The lock across the copies of the program, one per project; `ol` never waits: true when taken,
// false while another copy holds it, or the reason it cannot be had.
class TashqiTutish {
public:
    virtual ~TashqiTutish() = default;
    virtual Natija<bool> ol(const std::string& kalit) = 0;
    // The holder asks again: what of the lock is held and no longer in place is taken again where it can be.
    virtual void tekshir(const std::string& /*kalit*/) {}
    virtual void qoy(const std::string& kalit) = 0;
};

// The lock files of the app-data folder (none: every take succeeds across copies).
std::unique_ptr<TashqiTutish> fayl_tutishi(std::shared_ptr<const Papkalar> papkalar);

using SoketId = std::uint64_t;  // 0: a call not over a socket

// The rules, with the clock, the lock across copies and the events given; thread-safe. Events leave
// after the registry's lock is let go.
class TutishlarReyestri {
public:
    using OlayYuboruvchi = std::function<void(const std::string& nom, const json& yuk)>;
    TutishlarReyestri(std::function<Soat::time_point()> soat, std::unique_ptr<TashqiTutish> tashqi, OlayYuboruvchi olay);
    ~TutishlarReyestri();
    TutishlarReyestri(const TutishlarReyestri&) = delete;
    TutishlarReyestri& operator=(const TutishlarReyestri&) = delete;

    Natija<TutishJavobi> tut(const std::string& kalit, const std::string& tutuvchi, TutishTuri tur, SoketId soket);
    void qoy(const std::string& kalit, const std::string& tutuvchi);
    // Every hold of `tutuvchi` (a project write whose folder cannot be named any more).
    void hammasini_qoy(const std::string& tutuvchi);

    // An editor asks over: the answer at once, or a number to ask `ber_natijasi` with.
    struct Kutish {
        std::uint64_t raqam;
        Soat::time_point muddat;
    };
    Natija<std::variant<TutishJavobi, Kutish>> ber(const std::string& kalit, const std::string& tutuvchi, SoketId soket);
    // The answer once the asker's wait has ended (the holder let go, lost the hold, or the asker's socket
    // closed), else nothing; given once.
    std::optional<TutishJavobi> ber_natijasi(std::uint64_t raqam);
    // Waits (on the real clock) for the answer, calling vaqt_otdi at the deadline.
    TutishJavobi ber_kut(const Kutish& k);

    // The socket closed: its holds go kSoketdanKeyin later, its askers stop waiting. Answers when
    // vaqt_otdi should be called next, if ever.
    std::optional<Soat::time_point> soket_yopildi(SoketId soket);
    // Carries out what is due by now; answers when it should be called next, if ever.
    std::optional<Soat::time_point> vaqt_otdi();

    // A write of the project is in progress from `yozuv_boshlandi` to `yozuv_tugadi`; then the hold of
    // `qoy` (when given) goes.
    void yozuv_boshlandi(const std::string& kalit);
    void yozuv_tugadi(const std::string& kalit, const std::optional<std::string>& qoy);

    // What the rules hold, for a look from outside: the holder's id and kind, or nothing.
    std::optional<std::pair<std::string, TutishTuri>> egasi(const std::string& kalit) const;
    // The socket a project's hold is bound to (0: none), and whether its release is pending.
    std::pair<SoketId, bool> boglanish(const std::string& kalit) const;
    bool sorov_bormi(const std::string& kalit) const;
    bool tashqi_olinganmi(const std::string& kalit) const;

private:
    struct Tutish {
        std::string tutuvchi;
        TutishTuri tur;
        SoketId soket;
        std::optional<Soat::time_point> qoyish;  // the socket closed: let go then
    };
    struct Sorov {
        std::uint64_t raqam;
        std::string soragan;
        SoketId soket;
        Soat::time_point muddat;
    };
    struct Loyiha {
        std::optional<Tutish> egasi;
        std::optional<Sorov> sorov;
        int yozuvlar = 0;
        bool tashqi = false;  // the lock across copies is held
    };
    using Olaylar = std::vector<std::pair<std::string, json>>;

    static void qayta_bogla(Tutish& t, SoketId soket);                 // the holder asks again
    void birak(const std::string& kalit, Loyiha& l, Olaylar& olaylar);  // the holder lets go
    void tozala(const std::string& kalit);
    std::optional<Soat::time_point> muddatlar(Olaylar& olaylar);  // due work; the next due time
    static void tutish_olayi(Olaylar& olaylar, const std::string& kalit, const std::optional<Tutish>& t);
    void yubor(Olaylar olaylar);

    std::function<Soat::time_point()> soat_;
    std::unique_ptr<TashqiTutish> tashqi_;
    OlayYuboruvchi olay_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::map<std::string, Loyiha> loyihalar_;
    std::map<std::uint64_t, TutishJavobi> natijalar_;
    std::uint64_t oxirgi_raqam_ = 0;
};

// The program's registry (a state of the command table): made at the first call with the application's
// app-data folder and windows; it binds holds to the calling socket and keeps the timers.
class MontajTutishlari {
public:
    TutishlarReyestri& reyestr(Ilova& ilova);
    // The calling socket's id (0 for none); watched so that its close reaches the registry.
    SoketId soket(Ilova& ilova, const std::shared_ptr<Chaqiruvchi>& ch);
    // Calls vaqt_otdi at `qachon` (and again while it asks).
    void uygot(Ilova& ilova, std::optional<Soat::time_point> qachon);

    struct Ichki;

private:
    std::shared_ptr<Ichki> ichki(Ilova& ilova);
    std::mutex mu_;
    std::shared_ptr<Ichki> ichki_;
};

// The project folder's key: "<dev>-<ino>", or "Bu papkada loyiha topilmadi." when it holds no project.
Natija<std::string> loyiha_kaliti(const std::string& papka);

}  // namespace loyiha

}  // namespace lumivar
