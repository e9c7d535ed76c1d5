#pragma once
// The loopback server through which every window's page reaches the program: its assets, the local
// files of the asset scope, and the command bridge (WebSocket, or one POST per command).
#include "host/varaqlar.hpp"
#include "lib/chaqiruv.hpp"
#include "lib/hujjat.hpp"
#include "lib/xizmatlar.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumivar::host {

// A body up to this many bytes is read at once; a larger one waits for room in the body budget
// before any of it is read, so that small commands never wait behind large bodies.
inline constexpr std::size_t kKichikTana = std::size_t{1} << 20;
// The bytes of large bodies taken at once; a body larger than this is taken alone.
inline constexpr std::size_t kTanaByudjeti = std::size_t{256} << 20;
// A JSON body counts this many times its bytes: parsing holds the parser's token and the value
// beside them (some four and a half times a long string's bytes, as much for many small values).
inline constexpr std::size_t kJsonTahlilKarrasi = 4;

// What the start-up code wires in. The checks are plain functions so that tests can stand in for
// the command table and the grants.
struct ServerSozlamalari {
    // Hands an admitted program command on (start-up posts `dispatch_invoke` to the main executor
    // and answers a name it does not know with `topilmadi_matni`). Called on a server thread.
    std::function<void(Chaqiruv)> dispatch;
    std::function<bool(std::string_view buyruq)> buyruq_bormi;
    std::function<bool(std::string_view oyna, std::string_view buyruq)> ruxsat_bormi;
    std::shared_ptr<const MediaDoirasi> media;
    std::span<const Varaq> varaqlar = host::varaqlar();
    std::span<const std::string_view> skript_xeshlari = host::skript_xeshlari();
    unsigned iplar = 2;  // server threads
    std::size_t tana_byudjeti = kTanaByudjeti;
    // The port to try first (0: any free one). A page's local storage belongs to its origin, so
    // keeping the port across runs keeps the page's stored preferences.
    std::uint16_t afzal_port = 0;
};

// A window command of the host ("oyna:toliq_ekran", "oyna:ustida", "oyna:yopishga_tayyor") with its
// flag `yoq` (false for the last, which takes none). The handler
// answers through the responder once the window has done it.
using OynaBuyrugi =
    std::function<void(const std::string& oyna, const std::string& buyruq, bool yoq, std::shared_ptr<Javobchi>)>;

// "Command {} not found"
std::string topilmadi_matni(std::string_view buyruq);

// The largest WebSocket message and POST body: uploads up to 400 MiB must reach their command's own
// size check (export chunks are 16 MiB).
inline constexpr std::size_t kEngKattaXabar = std::size_t{512} << 20;
// The largest body of keyed JSON arguments. The largest such write is `arxiv_yoz`: the archive, at
// most 80 MiB as written, with its Markdown table, whose rows hold only part of each entry's texts and
// so come to less; with room for the envelope and the other arguments.
inline constexpr std::size_t kEngKattaJsonXabar = std::size_t{161} << 20;
// The most values such a body may hold while it is read: one document of the most values any kind
// admits, with room for the envelope and the other arguments. An upload's JSON head holds a few
// headers.
inline constexpr std::size_t kJsonXabarQiymatlari = kEngKopQiymat + 4096;
inline constexpr std::size_t kYuklamaBoshiQiymatlari = 1024;

// "So'rov juda katta: {} MB dan ortiq." and "So'rov juda katta: {} dan ortiq qiymat.", the refusals
// of a keyed JSON body over those bounds.
std::string katta_sorov_matni();
std::string kop_qiymatli_sorov_matni();

class Server {
public:
    // Listens on 127.0.0.1 at a free port and starts its threads. Throws when it cannot listen.
    explicit Server(ServerSozlamalari sozlamalar);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::uint16_t port() const;

    // Registers a window and returns its address, "http://127.0.0.1:<port>/<token>/". The label
    // decides what the window may call; the assistant window also names its folder.
    std::string oyna_qosh(std::string label, std::optional<std::string> yordamchi_papka = {});

    // Sends an event to every socket (of every window) that listens to its name.
    void olay(const std::string& nom, const json& yuk);
    // The same, to the sockets of the windows with this label only (drag-and-drop, a window closing);
    // answers how many sockets it went to. `sanoq`, when given, is told that number before any of
    // them is sent the event.
    std::size_t oyna_olayi(const std::string& label, const std::string& nom, const json& yuk,
                           const std::function<void(std::size_t)>& sanoq = {});

    // Set by the window host; without one, a window command has nothing to change and answers null.
    void oyna_buyrugi_ornat(OynaBuyrugi ishlovchi);

    // The program is ending: nothing more is read, and the messages already read whole are handed on
    // to `dispatch` before this returns. Answers are no longer sent. Not from a server thread.
    void kirishni_yop();
    // Closes every connection and joins the threads. Not from a server thread.
    void toxtat();

    struct Ichki;

private:
    std::unique_ptr<Ichki> ichki_;
};

}  // namespace lumivar::host
