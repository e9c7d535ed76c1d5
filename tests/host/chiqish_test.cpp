// The program's exit, asked by SIGTERM or SIGINT: the document writes that came whole, on the socket
// and over HTTP, land in their order before the process ends, and the process ends within the exit's
// bound even when a write waits for a document another program holds. Its wait for the pages it asked
// to save ends once every asked page has answered, also when a page answers before the ask returns.
#include "host/dastur.hpp"
#include "host/sahifa_kutuvi.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/temp_dir.hpp"
#include "support/hujjat_ushlagichi.hpp"
#include "support/toliq_hujjatlar.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumivar::host::SahifaKutuvi;
using json = nlohmann::json;
using namespace std::chrono_literals;
using Soat = std::chrono::steady_clock;
using sinov::Dastur;

// The bound the program promises from the exit request to its end.
constexpr auto kChiqishChegarasi = 5s;
// Room for a loaded machine on top of it: the test asserts that the exit ends, not how fast.
constexpr auto kYuklamaUchun = 15s;

std::string oqi(const fs::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::string loyiha_nomi(const fs::path& papka) {
    const json l = json::parse(oqi(papka / "loyiha.json"), nullptr, false);
    return l.is_object() ? l.value("nom", std::string()) : std::string();
}

std::string saqlash(const fs::path& papka, const json& loyiha, const std::string& nom) {
    json l = loyiha;
    l["nom"] = nom;
    return json{{"papka", papka.string()}, {"malumot", std::move(l)}}.dump();
}

// One POST that waits as long as the program lives; none when it ended first.
std::optional<sinov::Javob> uzoq_post(std::uint16_t port, const std::string& token_yoli, const std::string& buyruq,
                                      const std::string& tana) {
    try {
        sinov::net::io_context ioc;
        auto s = sinov::ulan(ioc, port);
        timeval tv{120, 0};
        ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        sinov::http::request<sinov::http::string_body> sorov{sinov::http::verb::post, token_yoli + "ipc/" + buyruq, 11};
        sorov.set(sinov::http::field::host, "127.0.0.1:" + std::to_string(port));
        sorov.set(sinov::http::field::content_type, "application/json");
        sorov.body() = tana;
        sorov.prepare_payload();
        sorov.keep_alive(false);
        sinov::http::write(s, sorov);
        sinov::beast::flat_buffer buf;
        sinov::http::response_parser<sinov::http::string_body> parser;
        sinov::http::read(s, buf, parser);
        return sinov::Javob{parser.get().result_int(), {}, parser.get().body()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Opens of the document lock files: the program tries a document's lock only from its write, which it
// has then received whole. A watch set after the test's own hold sees only the program's opens.
class QulfKuzatuvi {
public:
    explicit QulfKuzatuvi(const fs::path& qulflar) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, qulflar.c_str(), IN_OPEN) < 0) throw std::runtime_error("inotify");
    }
    ~QulfKuzatuvi() { ::close(fd_); }
    bool ochildi(const std::string& nom, std::chrono::seconds muddat = 60s) {
        const auto oxiri = Soat::now() + muddat;
        alignas(inotify_event) char buf[16384];
        while (Soat::now() < oxiri) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                if (e->len > 0 && nom == e->name) return true;
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// How long after `bosh` the child ended, waiting up to a minute; none when it still runs.
std::optional<Soat::duration> tugashini_kut(const Dastur& dastur, Soat::time_point bosh) {
    const auto oxiri = Soat::now() + 60s;
    while (Soat::now() < oxiri) {
        if (::waitpid(dastur.pid(), nullptr, WNOHANG) == dastur.pid()) return Soat::now() - bosh;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

struct Loyihalar {
    fs::path ilova, soket, http;
    json loyiha;
};

// Two projects made through the program: one saved on the socket, one over HTTP.
Loyihalar loyihalar_yarat(const lumivar::test::TempDir& d, const Dastur& a) {
    Loyihalar l{d / "data" / "uz.lumivar.app", d / "Soket loyihasi", d / "HTTP loyihasi", {}};
    // Some 1.6 MB as the page writes it.
    l.loyiha = lumivar::test::katta_loyiha(1600, 400);
    for (const fs::path& p : {l.soket, l.http}) {
        const auto j = uzoq_post(a.port, a.token_yoli, "loyiha_yarat", saqlash(p, l.loyiha, "boshlang'ich"));
        if (!j || j->holat != 200) throw std::runtime_error("loyiha_yarat: " + (j ? j->tana : std::string("no answer")));
    }
    return l;
}

// Starts the HTTP project's save on `http` and returns once the program has tried that document's
// lock: the save has then come whole, and waits behind whatever holds the document.
void http_saqlashni_boshla(std::jthread& http, const Dastur& a, const Loyihalar& l) {
    QulfKuzatuvi kuzatuv(l.ilova / lumivar::kQulflarPapkasi);
    http = std::jthread([port = a.port, yol = a.token_yoli, tana = saqlash(l.http, l.loyiha, "HTTP orqali")] {
        (void)uzoq_post(port, yol, "loyiha_saqla", tana);
    });
    struct stat st {};
    if (::stat(l.http.c_str(), &st) != 0) throw std::runtime_error("stat");
    if (!kuzatuv.ochildi(lumivar::hujjat_qulfi_nomi(st, "loyiha.json"))) throw std::runtime_error("the HTTP save never started");
}

TEST(Chiqish, WritesThatCameWholeLandInOrderBeforeTheProgramEndsOnTermAndOnInt) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        lumivar::test::TempDir d;
        std::jthread http;  // joined after the program has ended
        Dastur a(d.path(), 4096, 4096);
        const Loyihalar l = loyihalar_yarat(d, a);

        // The HTTP save waits for a document this test holds as another program would, so that it is
        // known to have come whole before the signal, and is let go after it.
        std::optional<lumivar::test::HujjatUshlagichi> ushlagich(std::in_place, l.ilova, l.http / "loyiha.json");
        ASSERT_NO_THROW(http_saqlashni_boshla(http, a, l));

        // Two saves of one project, then a call answered at once: its answer means both came whole.
        sinov::Soket s(a.port, a.token_yoli);
        s.yubor({{"id", 1}, {"buyruq", "loyiha_saqla"}, {"args", json::parse(saqlash(l.soket, l.loyiha, "birinchi"))}});
        s.yubor({{"id", 2}, {"buyruq", "loyiha_saqla"}, {"args", json::parse(saqlash(l.soket, l.loyiha, "ikkinchi"))}});
        const json versiya = s.chaqir(3, "versiya");
        ASSERT_TRUE(versiya.contains("javob")) << versiya.dump();

        ASSERT_EQ(::kill(a.pid(), signal), 0);
        const auto bosh = Soat::now();
        std::this_thread::sleep_for(200ms);
        ushlagich.reset();
        const auto tugadi = tugashini_kut(a, bosh);
        ASSERT_TRUE(tugadi) << "the program did not end";
        EXPECT_LT(*tugadi, kChiqishChegarasi + kYuklamaUchun);
        // Read once the process has gone: these writes were done before it ended.
        EXPECT_EQ(loyiha_nomi(l.soket), "ikkinchi") << "the socket's saves, in their order";
        EXPECT_EQ(loyiha_nomi(l.http), "HTTP orqali");
    }
}

// The held write ends refused at its own deadline; the exit neither waits past its bound for it nor
// drops the other document's write that came whole beside it.
TEST(Chiqish, AWriteHeldBehindAnotherProgramsLockKeepsTheProgramNeitherPastTheBoundNorFromTheOtherWrites) {
    lumivar::test::TempDir d;
    std::jthread http;
    Dastur a(d.path(), 4096, 4096);
    const Loyihalar l = loyihalar_yarat(d, a);
    lumivar::test::HujjatUshlagichi ushlagich(l.ilova, l.http / "loyiha.json");  // held throughout
    ASSERT_NO_THROW(http_saqlashni_boshla(http, a, l));
    sinov::Soket s(a.port, a.token_yoli);
    s.yubor({{"id", 1}, {"buyruq", "loyiha_saqla"}, {"args", json::parse(saqlash(l.soket, l.loyiha, "soketdan"))}});
    ASSERT_TRUE(s.chaqir(2, "versiya").contains("javob"));

    ASSERT_EQ(::kill(a.pid(), SIGTERM), 0);
    const auto tugadi = tugashini_kut(a, Soat::now());
    ASSERT_TRUE(tugadi) << "the program did not end";
    EXPECT_LT(*tugadi, kChiqishChegarasi + kYuklamaUchun);
    EXPECT_EQ(loyiha_nomi(l.http), "boshlang'ich") << "written without the lock";
    EXPECT_EQ(loyiha_nomi(l.soket), "soketdan");
}

// A session bus that takes connections and never answers: a call on the credential store waits on it
// for as long as the program lives, holding the main executor.
class SozsizShina {
public:
    explicit SozsizShina(const fs::path& yol) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", yol.c_str());
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0)
            throw std::runtime_error("bus socket");
        manzil_ = "unix:path=" + yol.string();
    }
    ~SozsizShina() {
        for (int c : ulanganlar_) ::close(c);
        ::close(fd_);
    }
    const std::string& manzil() const { return manzil_; }
    // Waits for the program's first connection; false when none came within a minute.
    bool ulandi() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 60'000) <= 0) return false;
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return false;
        ulanganlar_.push_back(c);
        return true;
    }

private:
    int fd_;
    std::string manzil_;
    std::vector<int> ulanganlar_;
};

// The bound counts from the signal, whatever the main executor is doing: a call that never ends runs
// there and forty more wait behind it when SIGTERM comes.
TEST(Chiqish, TheProgramEndsWithinTheBoundOfTheSignalWhileTheMainExecutorIsHeldAndCallsWaitBehindIt) {
    lumivar::test::TempDir d;
    SozsizShina shina(d / "shina");
    const char* oldingi = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> asl = oldingi ? std::optional<std::string>(oldingi) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", shina.manzil().c_str(), 1);
    Dastur a(d.path(), 4096, 4096);
    if (asl) ::setenv("DBUS_SESSION_BUS_ADDRESS", asl->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    sinov::Soket s(a.port, a.token_yoli);
    for (int id = 1; id <= 41; ++id) s.yubor({{"id", id}, {"buyruq", "kalit_holati"}, {"args", json::object()}});
    ASSERT_TRUE(shina.ulandi()) << "the first call never reached the credential store";

    ASSERT_EQ(::kill(a.pid(), SIGTERM), 0);
    const auto tugadi = tugashini_kut(a, Soat::now());
    ASSERT_TRUE(tugadi) << "the program did not end";
    EXPECT_LT(*tugadi, kChiqishChegarasi + kYuklamaUchun);
}

// One window's pages: how many listen, how many answer inside the send (as a page whose save has
// nothing to write may, before the sender has returned), and how many answer after it.
struct SoxtaOyna {
    std::size_t soketlar = 0;
    std::size_t darhol = 0;
    std::size_t keyin = 0;
};

// Sends as the server does: the count first, then the event to each socket in turn.
SahifaKutuvi::Yuboruvchi soxta_sahifalar(SahifaKutuvi& kutuvi, const std::map<std::string, SoxtaOyna>& oynalar) {
    return [&kutuvi, &oynalar](const std::string& label, const SahifaKutuvi::Sanoq& sanoq) {
        const auto it = oynalar.find(label);
        const SoxtaOyna oyna = it == oynalar.end() ? SoxtaOyna{} : it->second;
        sanoq(oyna.soketlar);
        for (std::size_t i = 0; i < oyna.darhol; ++i) kutuvi.tayyor(label);
    };
}

TEST(SahifaKutuvi, TheWaitEndsOnceEveryAskedPageHasAnsweredThoseAnsweringInsideTheAskIncluded) {
    struct Holat {
        const char* nomi;
        std::map<std::string, SoxtaOyna> oynalar;
        bool hammasi;
    };
    for (const Holat& h : std::vector<Holat>{
             {"one page answering at once", {{"main", {1, 1, 0}}}, true},
             {"every page of both windows at once", {{"main", {2, 2, 0}}, {"yordamchi", {1, 1, 0}}}, true},
             {"one at once, one after", {{"main", {2, 1, 1}}}, true},
             {"at once in one window, after in the other", {{"main", {1, 1, 0}}, {"yordamchi", {1, 0, 1}}}, true},
             {"no page listens", {}, true},
             {"one of two never answers", {{"main", {2, 1, 0}}}, false},
             {"the other window's page never answers", {{"main", {1, 1, 0}}, {"yordamchi", {1, 0, 0}}}, false},
         }) {
        SCOPED_TRACE(h.nomi);
        SahifaKutuvi kutuvi;
        kutuvi.sora({"main", "yordamchi"}, soxta_sahifalar(kutuvi, h.oynalar));
        for (const auto& [label, oyna] : h.oynalar)
            for (std::size_t i = 0; i < oyna.keyin; ++i) kutuvi.tayyor(label);
        // A bound already passed: the wait only says whether every page has answered.
        EXPECT_EQ(kutuvi.kut(Soat::now()), h.hammasi);
    }
}

TEST(SahifaKutuvi, AnAnswerNobodyAskedForDoesNotStandForAnAskedPage) {
    SahifaKutuvi kutuvi;
    const std::map<std::string, SoxtaOyna> oynalar = {{"main", {1, 0, 0}}, {"yordamchi", {1, 0, 0}}};
    kutuvi.tayyor("main");  // a window's own close, answered before the exit asked
    kutuvi.sora({"main", "yordamchi"}, soxta_sahifalar(kutuvi, oynalar));
    kutuvi.tayyor("yordamchi");
    kutuvi.tayyor("yordamchi");  // the same window twice does not answer for the other
    EXPECT_FALSE(kutuvi.kut(Soat::now()));
}

TEST(SahifaKutuvi, TheWaitWakesOnTheLastAnswer) {
    SahifaKutuvi kutuvi;
    const std::map<std::string, SoxtaOyna> oynalar = {{"main", {1, 0, 0}}};
    kutuvi.sora({"main", "yordamchi"}, soxta_sahifalar(kutuvi, oynalar));
    std::jthread sahifa([&kutuvi] { kutuvi.tayyor("main"); });
    // The bound only keeps a fault from hanging the run: the wait ends on the answer.
    EXPECT_TRUE(kutuvi.kut(Soat::now() + 10min));
}

}  // namespace
