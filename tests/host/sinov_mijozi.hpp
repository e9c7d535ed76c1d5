#pragma once
// A small blocking Beast client for tests of the loopback server: one HTTP request per call, and a
// WebSocket that speaks the bridge's frames. Reads give up after a few seconds instead of hanging.
#include <utility>  // Asio's coroutine support needs std::exchange declared first

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace sinov {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using json = nlohmann::json;

inline void vaqt_chegarasi(tcp::socket& s) {
    timeval tv{5, 0};
    ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

struct Javob {
    unsigned holat = 0;
    std::map<std::string, std::string> sarlavhalar;  // as sent, first of each name
    std::string tana;
    std::string sarlavha(const std::string& nom) const {
        auto it = sarlavhalar.find(nom);
        return it == sarlavhalar.end() ? std::string() : it->second;
    }
    bool bor(const std::string& nom) const { return sarlavhalar.contains(nom); }
};

struct Sorov {
    http::verb usul = http::verb::get;
    std::string manzil;  // the request target, "/<token>/..."
    std::map<std::string, std::string> sarlavhalar;
    std::string tana;
    bool host_yoq = false;  // send no Host header at all
};

// Host defaults to "127.0.0.1:<port>"; a Host in `sarlavhalar` replaces it.
inline Javob sor(std::uint16_t port, const Sorov& s) {
    net::io_context ioc;
    tcp::socket soket(ioc);
    soket.connect({net::ip::make_address_v4("127.0.0.1"), port});
    vaqt_chegarasi(soket);
    http::request<http::string_body> req{s.usul, s.manzil, 11};
    if (!s.host_yoq) req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    for (const auto& [k, v] : s.sarlavhalar) req.set(k, v);
    req.body() = s.tana;
    if (!s.tana.empty() || s.usul == http::verb::post) req.prepare_payload();
    req.keep_alive(false);
    http::write(soket, req);

    beast::flat_buffer buf;
    http::response_parser<http::string_body> parser;
    parser.body_limit(std::uint64_t{1} << 30);
    if (s.usul == http::verb::head) parser.skip(true);
    http::read(soket, buf, parser);
    auto res = parser.release();
    Javob j;
    j.holat = res.result_int();
    for (const auto& f : res) j.sarlavhalar.emplace(std::string(f.name_string()), std::string(f.value()));
    j.tana = res.body();
    return j;
}

inline Javob ol(std::uint16_t port, const std::string& manzil, std::map<std::string, std::string> sarlavhalar = {}) {
    return sor(port, {http::verb::get, manzil, std::move(sarlavhalar)});
}

// One frame from the host.
struct Kadr {
    bool ikkilik = false;
    std::string baytlar;
    json matn() const { return json::parse(baytlar); }
};

class Soket {
public:
    // `token_yoli` is "/<token>/"; the socket connects to "/<token>/ipc".
    Soket(std::uint16_t port, const std::string& token_yoli, std::map<std::string, std::string> sarlavhalar = {})
        : ws_(ioc_) {
        auto& s = beast::get_lowest_layer(ws_);
        s.connect({net::ip::make_address_v4("127.0.0.1"), port});
        vaqt_chegarasi(s);
        ws_.set_option(websocket::stream_base::decorator([sarlavhalar](websocket::request_type& req) {
            for (const auto& [k, v] : sarlavhalar) req.set(k, v);
        }));
        ws_.read_message_max(std::size_t{1} << 30);
        ws_.handshake("127.0.0.1:" + std::to_string(port), token_yoli + "ipc");
    }

    void yubor(const json& kadr) { matn(kadr.dump()); }

    // Shuts the connection from this side, from any thread: a read waiting on it ends.
    void kes() { ::shutdown(beast::get_lowest_layer(ws_).native_handle(), SHUT_RDWR); }

    void matn(const std::string& kadr) {
        ws_.text(true);
        ws_.write(net::buffer(kadr));
    }

    // The upload frame: 4-byte big-endian length, the JSON head, the body.
    void yukla(const json& bosh, const std::string& tana) { ikkilik(uzunlik_oldidan(bosh.dump(), tana)); }

    void ikkilik(const std::string& baytlar) {
        ws_.binary(true);
        ws_.write(net::buffer(baytlar));
    }

    Kadr oqi() {
        beast::flat_buffer buf;
        ws_.read(buf);
        return {ws_.got_binary(), beast::buffers_to_string(buf.data())};
    }
    json oqi_json() { return oqi().matn(); }

    // Calls a command and reads frames until its answer; the frames before it are kept in `oldin`.
    json chaqir(std::uint64_t id, const std::string& buyruq, const json& args = json::object()) {
        yubor({{"id", id}, {"buyruq", buyruq}, {"args", args}});
        for (;;) {
            json k = oqi_json();
            if (k.contains("id") && k["id"] == id) return k;
            oldin.push_back(std::move(k));
        }
    }

    static std::string uzunlik_oldidan(const std::string& bosh, const std::string& tana) {
        const auto n = static_cast<std::uint32_t>(bosh.size());
        std::string out{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                        static_cast<char>(n)};
        return out + bosh + tana;
    }

    std::vector<json> oldin;

private:
    net::io_context ioc_;
    websocket::stream<tcp::socket> ws_;
};

}  // namespace sinov
