#pragma once
// The loopback server's shared state, as its connections see it.
#include "host/server.hpp"
#include "host/tana_byudjeti.hpp"
#include "host/varaq_xizmati.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace lumivar::host {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

struct Oyna {
    std::string token;  // 64 hex characters
    std::string label;
    std::optional<std::string> yordamchi_papka;
};

// What a connection waits for on its client. When there are too many connections, one that waits
// goes to make room: one idle before its next request head first, then one waiting for room in the
// body budget (it is told to ask again), then one whose body has not all come; the longest waiting
// of its kind.
enum class Kutish : std::uint8_t { yoq, tana, joy, bosh };
struct KutishHoli {
    Kutish nima = Kutish::yoq;
    std::int64_t dan = 0;  // steady_clock ticks
};

// A live connection. Closed directly once the server's threads have stopped.
class Ulanish {
public:
    virtual ~Ulanish() = default;
    virtual void yop() = 0;
    virtual KutishHoli kutmoqda() const { return {}; }
    // Lets it go from another thread, on its own executor, if it still waits.
    virtual void uzib_tashla() {}
};

// At most this many connections at once (sockets included), and never more than a quarter of the
// open-file limit: every project file, pipe and library needs descriptors too.
inline constexpr std::size_t kEngKopUlanish = 256;

class WsSeans;

enum class Qabul { qabul, topilmadi, ruxsatsiz };

// A JSON value as the wire carries it: compact, and text that is not UTF-8 replaced rather than
// thrown on. (The document store's json_matni is the indented form kept in files.)
std::string sim_matni(const json& qiymat);
std::string sim_matni_tartibli(const tartibli_json& qiymat);  // members in their order

struct Server::Ichki {
    explicit Ichki(ServerSozlamalari s);

    // Sessions keep a plain reference: their handlers run only on the server's threads, which stop
    // before this goes away. Responders keep the io_context itself alive.
    ServerSozlamalari sozlamalar;
    std::shared_ptr<net::io_context> ioc;
    tcp::acceptor acceptor;
    std::uint16_t port = 0;
    std::string host;    // "127.0.0.1:<port>"
    std::string origin;  // "http://127.0.0.1:<port>"
    std::string siyosat;
    VaraqXizmati varaqlar;
    std::atomic<std::uint64_t> oxirgi_tinglovchi{0};

    mutable std::shared_mutex oynalar_mu;
    std::vector<std::shared_ptr<const Oyna>> oynalar;

    std::mutex ulanishlar_mu;
    bool toxtagan = false;
    std::vector<std::weak_ptr<Ulanish>> ulanishlar;
    std::vector<std::weak_ptr<WsSeans>> soketlar;

    std::mutex oyna_buyrugi_mu;
    OynaBuyrugi oyna_buyrugi;

    std::vector<std::thread> iplar;
    net::steady_timer kutish_taymeri;  // the pause after a failed accept
    std::size_t ulanish_chegarasi = kEngKopUlanish;
    std::shared_ptr<TanaByudjeti> byudjet;
    // POST bodies in the budget's queue, those whose connection has gone since included.
    std::atomic<std::size_t> joy_kutayotgan_tanalar{0};

    // The server's threads only move bytes: bodies are parsed and handed on here, a small body on a
    // thread that a large one never holds. Last, so that their pending jobs go before the sessions'
    // io_context.
    net::thread_pool kichik_tahlil{1};
    net::thread_pool katta_tahlil{1};
    net::thread_pool& tahlilchi(std::size_t baytlar) { return baytlar > kKichikTana ? katta_tahlil : kichik_tahlil; }

    void kut();  // accepts the next connection
    // Makes room for a new connection: when the server is full, a waiting connection goes (see
    // `Kutish`). False when no connection waits and the new one must go.
    bool joy_bor();

    // The window whose token this is; every token is compared in full, in constant time.
    std::shared_ptr<const Oyna> oyna_top(std::string_view token) const;

    // False once the server is stopping: the connection is then dropped.
    bool royxatga_ol(const std::shared_ptr<Ulanish>& u);
    bool royxatga_ol(const std::shared_ptr<WsSeans>& s);

    // Names outside the host's and the command table's vocabularies are unknown; the window's grants
    // decide the rest. The event commands exist only on a socket, which carries the events.
    Qabul qabul(const Oyna& oyna, std::string_view buyruq, bool soketdan) const;

    // Runs an admitted call: the host's own commands here, the program's through the dispatch hook.
    void bajar(const Oyna& oyna, Chaqiruv chaqiruv, WsSeans* soket);

    std::size_t olay(const std::string* label, const std::string& nom, const json& yuk,
                     const std::function<void(std::size_t)>& sanoq = {});
};

// Starts serving one accepted connection.
void http_boshla(Server::Ichki& ichki, tcp::socket soket);

}  // namespace lumivar::host
