#include "host/boshlash.hpp"

#include "host/bufer_gtk.hpp"
#include "host/bufer_xotira.hpp"
#include "host/dialoglar_gtk.hpp"
#include "host/dialoglar_oynasiz.hpp"
#include "host/ijrochi_turlari.hpp"
#include "host/media_doirasi.hpp"
#include "host/ochuvchi.hpp"
#include "host/oyna.hpp"
#include "host/oyna_gtk.hpp"
#include "host/oynalar.hpp"
#include "host/papkalar_xdg.hpp"
#include "host/qismlar.hpp"
#include "host/sahifa_kutuvi.hpp"
#include "host/server.hpp"
#include "host/varaqlar.hpp"
#include "kalit/sirlar_libsecret.hpp"
#include "lib/dispatcher.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/ilova.hpp"
#include "lib/kontekst.hpp"
#include "lib/oyna_sozlama.hpp"
#include "lib/ruxsatlar.hpp"
#include "whisper/bekor.hpp"
#include "yangilanish/tekshir_ornat.hpp"
#include "yangilanish/yangilovchi.hpp"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <sstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lumivar::host {

namespace {

constexpr int kFatalHolat = 101;
constexpr std::size_t kKontekstSteki = std::size_t{8} << 20;
constexpr const char* kDispleysiz =
    "Displey topilmadi: dastur oynasiz ishlaydi. Quyida chiqqan \"oyna main\" manzilini Chromium "
    "brauzerida oching; dasturni Ctrl+C tugatadi.";

[[noreturn]] void fatal(const std::string& matn) {
    std::fprintf(stderr, "%s\n", matn.c_str());
    std::fflush(nullptr);
    std::_Exit(kFatalHolat);
}

std::optional<fs::path> path_variable(const char* nom) {
    const char* v = std::getenv(nom);
    if (v == nullptr || *v == '\0') return std::nullopt;
    return fs::path(v);
}

bool headless_mode() {
    const char* v = std::getenv("LUMIVAR_OYNASIZ");
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

// The page's files as the context record takes them, from the tables compiled into the program.
SahifaJadvali static_asset_table() { return {varaqlar(), skript_xeshlari()}; }

void* context_thread_main(void* arg) {
    auto* sahifa = static_cast<SahifaJadvali*>(arg);
    try {
        return new IlovaKonteksti(run_context_builder(std::move(*sahifa)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Builds the context record on a thread with an 8 MiB stack and waits for it.
IlovaKonteksti build_context() {
    SahifaJadvali sahifa = static_asset_table();
    pthread_attr_t attr;
    pthread_t ip;
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kKontekstSteki) != 0 ||
        pthread_create(&ip, &attr, context_thread_main, &sahifa) != 0) {
        fatal("unable to create thread with 8MiB stack");
    }
    pthread_attr_destroy(&attr);
    void* natija = nullptr;
    pthread_join(ip, &natija);
    if (natija == nullptr) fatal("failed to build the application context");
    std::unique_ptr<IlovaKonteksti> kontekst(static_cast<IlovaKonteksti*>(natija));
    return std::move(*kontekst);
}

// From the exit request, the most time the writes that came whole have to land.
constexpr auto kChiqishChegarasi = std::chrono::seconds(5);

// The calls the server hands on, in the order they came, until the main executor takes them. At the
// exit it closes: nothing more is taken, and what it still holds goes to the exit.
class Kirish {
public:
    bool qosh(Chaqiruv chaqiruv) {
        std::lock_guard lock(mu_);
        if (yopiq_) return false;
        navbat_.push_back(std::move(chaqiruv));
        return true;
    }
    std::optional<Chaqiruv> ol() {
        std::lock_guard lock(mu_);
        if (navbat_.empty()) return std::nullopt;
        Chaqiruv chaqiruv = std::move(navbat_.front());
        navbat_.pop_front();
        return chaqiruv;
    }
    std::deque<Chaqiruv> yop() {
        std::lock_guard lock(mu_);
        yopiq_ = true;
        return std::exchange(navbat_, {});
    }
    // Drops the calls not yet taken that `qolsin` does not keep, in place; the others keep their order.
    template <class F>
    void saral(F qolsin) {
        std::lock_guard lock(mu_);
        std::erase_if(navbat_, [&](const Chaqiruv& c) { return !qolsin(c); });
    }

private:
    std::mutex mu_;
    std::deque<Chaqiruv> navbat_;
    bool yopiq_ = false;
};

void chaqir(Ilova& ilova, Chaqiruv chaqiruv) {
    std::string nom = chaqiruv.buyruq;
    std::shared_ptr<Javobchi> javobchi = chaqiruv.javobchi;
    if (!dispatch_invoke(ilova, std::move(chaqiruv))) javobchi->rad(topilmadi_matni(nom));
}

// Everything the run needs; created once and never torn down (it ends with the process, while
// detached tasks may still be using it).
struct Dastur {
    bool oynasiz = false;
    Ilova ilova;
    std::optional<IlovaKonteksti> kontekst;
    std::unique_ptr<Server> server;
    std::unique_ptr<OynaQatlami> oynalar;
    GtkOynalar* gtk_oynalar = nullptr;
    OynasizIjrochi* oynasiz_ijrochi = nullptr;
    Kirish kirish;
    SahifaKutuvi sahifalar;
    bool chiqmoqda = false;
    std::chrono::steady_clock::time_point chiqish_soralgan{};

    // The exit path: the exit event, then the loop ends at once; the writes that came whole are
    // carried out after it (yakunla). `soralgan`: when the exit was asked. Main executor only.
    void chiqish(std::chrono::steady_clock::time_point soralgan = std::chrono::steady_clock::now()) {
        if (std::exchange(chiqmoqda, true)) return;
        chiqish_soralgan = soralgan;
        on_run_event(ilova, RunEvent::chiqish);
        if (oynasiz) {
            oynasiz_ijrochi->stop();
        } else {
            gtk_main_quit();
        }
    }
};

// The web views' own storage (local storage, caches) lives with the program's other per-user data.
std::optional<fs::path> veb_papkasi(const Ilova& ilova) {
    auto papka = app_data_dir(*ilova.papkalar);
    if (!papka) return std::nullopt;
    return *papka / "veb";
}

// The port of the first run, kept in the app-data folder so the pages keep their origin.
constexpr const char* kPortFayli = "port";
constexpr std::size_t kPortChegarasi = 64;

std::uint16_t oldingi_port(const Ilova& ilova) {
    auto papka = app_data_dir(*ilova.papkalar);
    if (!papka) return 0;
    // Read as a document is: a pipe or device planted under the name cannot hold the start.
    auto matn = fd_io::read_file(*papka / kPortFayli, kPortChegarasi);
    if (!matn) return 0;
    std::istringstream in(std::move(*matn));
    unsigned long port = 0;
    if (!(in >> port) || port < 1024 || port > 65535) return 0;
    return static_cast<std::uint16_t>(port);
}

void portni_eslab_qol(const Ilova& ilova, std::uint16_t port) {
    auto papka = app_data_dir(*ilova.papkalar);
    if (papka) (void)write_file_atomically(*papka / kPortFayli, std::to_string(port));
}

void install_services(Dastur& d) {
    Ilova& ilova = d.ilova;
    ilovani_ula(ilova);
    ilova.papkalar = std::make_shared<XdgPapkalar>(process_environment(), executable_dir());
    // What a killed save or download of an earlier run left behind goes.
    if (auto papka = app_data_dir(*ilova.papkalar))
        remove_stale_temporaries(*papka, {}, std::chrono::hours(1), yangilanish::eski_yuklama_nomimi);
    ilova.media = std::make_shared<Doira>();
    // Headless runs too: tests run a real keyring in their private session.
    ilova.sirlar = std::make_shared<LibsecretSirlar>();
    if (d.oynasiz) {
        ilova.dialoglar = std::make_shared<OynasizDialoglar>(path_variable("LUMIVAR_DIALOG_JAVOBLARI"));
        ilova.bufer = std::make_shared<XotiraBufer>();
        ilova.ochuvchi = std::make_shared<JurnalOchuvchi>(path_variable("LUMIVAR_OCHISH_JURNALI"));
        auto ijrochi = std::make_shared<OynasizIjrochi>();
        d.oynasiz_ijrochi = ijrochi.get();
        ilova.ijrochi = std::move(ijrochi);
        d.oynalar = std::make_unique<OynasizOynalar>();
    } else {
        ilova.dialoglar = std::make_shared<GtkDialoglar>([&d] { return d.gtk_oynalar->faol_oyna(); });
        ilova.bufer = std::make_shared<GtkBufer>();
        ilova.ochuvchi = std::make_shared<TizimOchuvchi>();
        ilova.ijrochi = std::make_shared<GtkIjrochi>();
        auto oynalar = std::make_unique<GtkOynalar>(
            [&d](const std::string& label, const std::string& nom, const json& yuk) {
                return d.server->oyna_olayi(label, nom, yuk);
            },
            [&d](std::chrono::steady_clock::time_point soralgan) { d.chiqish(soralgan); }, veb_papkasi(ilova));
        d.gtk_oynalar = oynalar.get();
        d.oynalar = std::move(oynalar);
    }
}

// The self-updater: the context's settings, this executable's folder, and the exit path that ends the
// run when the new version is installed.
void install_updater(Dastur& d) {
    auto topshiruv = std::make_shared<yangilanish::JarayonTopshiruvi>(
        [&d] { d.ilova.ijrochi->asosiy([&d] { d.chiqish(); }); });
    d.ilova.yangilovchi = std::make_shared<YangilanishPlagini>(YangilanishPlagini{
        .sozlamalar = d.kontekst->plaginlar.value("updater", json::object()),
        .joriy = d.kontekst->versiya,
        .dastur_papkasi = executable_dir(),
        .topshiruv = std::move(topshiruv),
    });
}

void start_server(Dastur& d) {
    ServerSozlamalari s;
    Ilova& ilova = d.ilova;
    s.afzal_port = oldingi_port(ilova);
    s.varaqlar = d.kontekst->sahifa.fayllar;
    s.skript_xeshlari = d.kontekst->sahifa.skript_xeshlari;
    s.dispatch = [&d](Chaqiruv chaqiruv) {
        if (!d.kirish.qosh(std::move(chaqiruv))) return;  // the program is ending
        d.ilova.ijrochi->asosiy([&d] {
            if (auto c = d.kirish.ol()) chaqir(d.ilova, std::move(*c));
        });
    };
    s.buyruq_bormi = buyruq_bormi;
    s.ruxsat_bormi = ruxsat_bormi;
    s.media = ilova.media;
    try {
        const std::uint16_t afzal = s.afzal_port;
        d.server = std::make_unique<Server>(std::move(s));
        // Only a first start picks the origin: a remembered port that was busy this once (another
        // instance, another program) stays remembered, or the pages would lose their stored preferences.
        if (afzal == 0) portni_eslab_qol(ilova, d.server->port());
    } catch (const std::exception& e) {
        fatal(std::string("dasturni ishga tushirib bo'lmadi: ") + e.what());
    }
    OynaQatlami& oynalar = *d.oynalar;
    d.server->oyna_buyrugi_ornat([&oynalar, &d](const std::string& label, const std::string& buyruq, bool yoq,
                                                 std::shared_ptr<Javobchi> javobchi) {
        if (buyruq == "oyna:yopishga_tayyor") d.sahifalar.tayyor(label);
        oynalar.buyruq(label, buyruq, yoq, std::move(javobchi));
    });
    ilova.oynalar = std::make_shared<ServerOynalar>(*d.server, *d.oynalar);
}

// Ready: the start-up hook opens the main window; a failure there ends the program.
void on_ready(Dastur& d) {
    if (auto r = create_main_window(d.ilova, *d.kontekst, *d.server, *d.oynalar); !r) {
        fatal("ishga tushirish xatosi: " + r.error());
    }
    on_run_event(d.ilova, RunEvent::tayyor);
}

// Ends the process at `oxiri`, whatever holds the other threads then.
void chiqish_qoriqchisi(std::chrono::steady_clock::time_point oxiri) {
    std::thread([oxiri] {
        std::this_thread::sleep_until(oxiri);
        std::fflush(nullptr);
        std::_Exit(0);
    }).detach();
}

// SIGINT and SIGTERM reach their own thread through a pipe, so that neither the main executor's queue
// nor a call running on it holds the exit up.
int signal_quvuri[2] = {-1, -1};

void signal_keldi(int signo) {
    const int saqla = errno;
    const unsigned char b = static_cast<unsigned char>(signo);
    (void)!::write(signal_quvuri[1], &b, 1);
    errno = saqla;
}

// The exit asked by a signal, in either mode: its bound counts from the signal, and its guard starts
// here. Every open page is asked to save what its screens hold, as a window's close asks it; the calls
// not yet taken that write no document are dropped, so that the pages' writes do not wait behind them.
// Once every asked page has answered (or the bound has passed) the main loop ends.
void signal_chiqishi(Dastur& d) {
    const auto soralgan = std::chrono::steady_clock::now();
    const auto oxiri = soralgan + kChiqishChegarasi;
    chiqish_qoriqchisi(oxiri);
    d.kirish.saral([&d](const Chaqiruv& c) { return hujjat_yozuvimi(d.ilova, c.buyruq); });
    d.sahifalar.sora({"main", "yordamchi"}, [&d](const std::string& label, const SahifaKutuvi::Sanoq& sanoq) {
        d.server->oyna_olayi(label, "oyna:yopilmoqda", nullptr, sanoq);
    });
    d.sahifalar.kut(oxiri);
    d.ilova.ijrochi->asosiy([&d, soralgan] { d.chiqish(soralgan); });
}

void signallarni_ol(Dastur& d) {
    // The handler never blocks: signals past a full pipe are lost, and the first one is all it needs.
    if (::pipe2(signal_quvuri, O_CLOEXEC) != 0 || ::fcntl(signal_quvuri[1], F_SETFL, O_NONBLOCK) != 0)
        fatal("signal pipe");
    struct sigaction sa {};
    sa.sa_handler = signal_keldi;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    std::thread([&d] {
        unsigned char b = 0;
        while (::read(signal_quvuri[0], &b, 1) < 0 && errno == EINTR) {
        }
        signal_chiqishi(d);  // a later signal finds the exit under way and changes nothing
    }).detach();
}

void run_headless(Dastur& d) { d.oynasiz_ijrochi->run(); }

void run_desktop(Dastur&) { gtk_main(); }

// After the loop: the document writes that came whole are carried out in their order, under their
// usual deadlines, while every read is dropped and nothing new is taken; the process ends once they
// have, or once the bound from the exit request has passed, whichever comes first.
[[noreturn]] void yakunla(Dastur& d) {
    if (!d.chiqmoqda) d.chiqish_soralgan = std::chrono::steady_clock::now();
    const auto oxiri = d.chiqish_soralgan + kChiqishChegarasi;
    // Whatever holds the steps below, the bound ends the process.
    chiqish_qoriqchisi(oxiri);
    d.server->kirishni_yop();
    d.ilova.ketma_ket->yop();
    for (Chaqiruv& c : d.kirish.yop())
        if (hujjat_yozuvimi(d.ilova, c.buyruq)) chaqir(d.ilova, std::move(c));
    d.ilova.ketma_ket->bosh_kut(oxiri);
    d.server->toxtat();
    std::fflush(nullptr);
    // Detached tasks may still run on the workers: end here rather than unwind under them.
    std::_Exit(0);
}

}  // namespace

void on_run_event(Ilova& ilova, RunEvent hodisa) {
    if (hodisa == RunEvent::chiqish) whisper::cancel_whisper(ilova.holatlar.ol<Whisper>());
}

[[noreturn]] void start_application() {
    // A reader that goes away (a closed pipe on stdout) must not end the program.
    ::signal(SIGPIPE, SIG_IGN);
    // The common soft limit of 1,024 open files is soon spent by a flood of loopback connections.
    if (rlimit r; ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
    }

    auto* d = new Dastur();
    d->oynasiz = headless_mode();
    if (!d->oynasiz) {
        g_set_prgname("lumivar");
        g_set_application_name("Lumivar");
        // Without a display the program still serves its page: the user opens the printed address.
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fprintf(stderr, "%s\n", kDispleysiz);
            d->oynasiz = true;
        }
    }

    install_services(*d);
    // The strong graphics card: Mesa's hybrid-graphics switch, set while nothing else runs yet (the
    // worker pool is idle) so the web process inherits it.
    if (!d->oynasiz && read_strong_gpu_flag(*d->ilova.papkalar)) ::setenv("DRI_PRIME", "1", 0);
    d->kontekst.emplace(build_context());
    install_updater(*d);
    start_server(*d);

    d->ilova.ijrochi->asosiy([d] { on_ready(*d); });
    signallarni_ol(*d);
    if (d->oynasiz) {
        run_headless(*d);
    } else {
        run_desktop(*d);
    }
    yakunla(*d);
}

}  // namespace lumivar::host
