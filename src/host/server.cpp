#include "host/server.hpp"

#include "host/server_ichki.hpp"
#include "host/siyosat.hpp"
#include "host/ws_seans.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace lumivar::host {

namespace {

std::string yangi_token() {
    unsigned char baytlar[32];
    if (RAND_bytes(baytlar, sizeof baytlar) != 1) throw std::runtime_error("no random bytes for a window token");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : baytlar) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

template <class T>
void tozala(std::vector<std::weak_ptr<T>>& v) {
    std::erase_if(v, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

}  // namespace

std::string sim_matni(const json& qiymat) { return qiymat.dump(-1, ' ', false, json::error_handler_t::replace); }
std::string sim_matni_tartibli(const tartibli_json& qiymat) {
    return qiymat.dump(-1, ' ', false, tartibli_json::error_handler_t::replace);
}

Server::Ichki::Ichki(ServerSozlamalari s)
    : sozlamalar(std::move(s)),
      ioc(std::make_shared<net::io_context>(static_cast<int>(std::max(1u, sozlamalar.iplar)))),
      acceptor(net::make_strand(*ioc)),
      varaqlar(sozlamalar.varaqlar),
      kutish_taymeri(acceptor.get_executor()),
      byudjet(std::make_shared<TanaByudjeti>(sozlamalar.tana_byudjeti)) {
    if (!sozlamalar.dispatch || !sozlamalar.buyruq_bormi || !sozlamalar.ruxsat_bormi)
        throw std::invalid_argument("server: dispatch, buyruq_bormi and ruxsat_bormi are required");
    const auto loopback = net::ip::make_address_v4("127.0.0.1");
    // Address reuse lets a quick restart take the port while the last run's connections are still
    // closing; on Linux a port that another socket listens on is still refused, by the bind or, when
    // two starts race, by the listen. The connections inherit it, so a first run that picked any
    // port sets it too.
    // Asio opens and accepts sockets without close-on-exec, so every process started later (the web
    // engine's) would hold copies, and a connection the server closes would stay open to its peer.
    const auto soket_och = [&] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
        beast::error_code ec;
        acceptor.assign(tcp::v4(), fd, ec);
        if (ec) {
            ::close(fd);
            throw std::system_error(ec);
        }
        acceptor.non_blocking(true);
        acceptor.set_option(tcp::acceptor::reuse_address(true));
    };
    if (sozlamalar.afzal_port != 0) {
        beast::error_code band;
        soket_och();
        acceptor.bind({loopback, sozlamalar.afzal_port}, band);
        if (!band) acceptor.listen(net::socket_base::max_listen_connections, band);
        if (band) acceptor.close(band);
    }
    if (!acceptor.is_open()) {
        soket_och();
        acceptor.bind({loopback, 0});
        acceptor.listen(net::socket_base::max_listen_connections);
    }
    port = acceptor.local_endpoint().port();
    host = "127.0.0.1:" + std::to_string(port);
    origin = "http://" + host;
    siyosat = sahifa_siyosati(port, sozlamalar.skript_xeshlari);
    if (rlimit r; ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
        ulanish_chegarasi = std::clamp<std::size_t>(r.rlim_cur / 4, 8, kEngKopUlanish);
}

void Server::Ichki::kut() {
    // The connection is taken with accept4, so that it is close-on-exec from its first moment.
    acceptor.async_wait(tcp::acceptor::wait_read, [this](beast::error_code ec) {
        if (ec == net::error::operation_aborted) return;
        int fd = -1;
        if (!ec) {
            fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED))
                return kut();
        }
        if (fd < 0) {
            // Out of descriptors (or memory): retrying at once would only spin. Pause, and let the
            // head time-outs free some.
            kutish_taymeri.expires_after(std::chrono::milliseconds(100));
            kutish_taymeri.async_wait([this](beast::error_code e) {
                if (e != net::error::operation_aborted) kut();
            });
            return;
        }
        tcp::socket soket(net::make_strand(*ioc));
        beast::error_code band;
        soket.assign(tcp::v4(), fd, band);
        if (band) {
            ::close(fd);
        } else if (joy_bor()) {
            http_boshla(*this, std::move(soket));
        }
        kut();
    });
}

bool Server::Ichki::joy_bor() {
    std::shared_ptr<Ulanish> eng_eski;
    {
        std::lock_guard lock(ulanishlar_mu);
        tozala(ulanishlar);
        if (ulanishlar.size() < ulanish_chegarasi) return true;
        KutishHoli eng;
        auto tanlangan = ulanishlar.end();
        for (auto it = ulanishlar.begin(); it != ulanishlar.end(); ++it) {
            auto u = it->lock();
            const KutishHoli k = u ? u->kutmoqda() : KutishHoli{};
            if (k.nima == Kutish::yoq || k.nima < eng.nima || (k.nima == eng.nima && k.dan >= eng.dan)) continue;
            eng = k, eng_eski = std::move(u), tanlangan = it;
        }
        // Gone from the count at once: its strand lets it go later, and until then the next accept
        // must choose another one rather than this again.
        if (tanlangan != ulanishlar.end()) ulanishlar.erase(tanlangan);
    }
    if (!eng_eski) return false;
    eng_eski->uzib_tashla();
    return true;
}

std::shared_ptr<const Oyna> Server::Ichki::oyna_top(std::string_view token) const {
    if (token.size() != 64) return nullptr;
    std::shared_ptr<const Oyna> topilgan;
    std::shared_lock lock(oynalar_mu);
    for (const auto& o : oynalar)
        if (CRYPTO_memcmp(o->token.data(), token.data(), 64) == 0) topilgan = o;
    return topilgan;
}

bool Server::Ichki::royxatga_ol(const std::shared_ptr<Ulanish>& u) {
    std::lock_guard lock(ulanishlar_mu);
    if (toxtagan) return false;
    tozala(ulanishlar);
    ulanishlar.push_back(u);
    return true;
}

bool Server::Ichki::royxatga_ol(const std::shared_ptr<WsSeans>& s) {
    std::lock_guard lock(ulanishlar_mu);
    if (toxtagan) return false;
    tozala(ulanishlar);
    tozala(soketlar);
    ulanishlar.push_back(s);
    soketlar.push_back(s);
    return true;
}

std::size_t Server::Ichki::olay(const std::string* label, const std::string& nom, const json& yuk,
                                const std::function<void(std::size_t)>& sanoq) {
    std::vector<std::shared_ptr<WsSeans>> tinglovchilar;
    {
        std::lock_guard lock(ulanishlar_mu);
        for (const auto& w : soketlar)
            if (auto s = w.lock(); s && (!label || s->oyna().label == *label) && s->tinglaydimi(nom))
                tinglovchilar.push_back(std::move(s));
    }
    if (sanoq) sanoq(tinglovchilar.size());
    if (tinglovchilar.empty()) return 0;
    const std::string kadr = sim_matni({{"olay", nom}, {"yuk", yuk}});
    for (const auto& s : tinglovchilar) s->yoz({kadr});
    return tinglovchilar.size();
}

Server::Server(ServerSozlamalari sozlamalar) : ichki_(std::make_unique<Ichki>(std::move(sozlamalar))) {
    ichki_->kut();
    for (unsigned i = 0; i < std::max(1u, ichki_->sozlamalar.iplar); ++i) {
        ichki_->iplar.emplace_back([ioc = ichki_->ioc] {
            // A throwing handler must not take the server down with it.
            for (;;) {
                try {
                    ioc->run();
                    return;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "lumivar server: %s\n", e.what());
                }
            }
        });
    }
}

Server::~Server() { toxtat(); }

std::uint16_t Server::port() const { return ichki_->port; }

std::string Server::oyna_qosh(std::string label, std::optional<std::string> yordamchi_papka) {
    auto oyna = std::make_shared<const Oyna>(Oyna{yangi_token(), std::move(label), std::move(yordamchi_papka)});
    std::string manzil = ichki_->origin + "/" + oyna->token + "/";
    std::unique_lock lock(ichki_->oynalar_mu);
    ichki_->oynalar.push_back(std::move(oyna));
    return manzil;
}

void Server::olay(const std::string& nom, const json& yuk) { ichki_->olay(nullptr, nom, yuk); }

std::size_t Server::oyna_olayi(const std::string& label, const std::string& nom, const json& yuk,
                               const std::function<void(std::size_t)>& sanoq) {
    return ichki_->olay(&label, nom, yuk, sanoq);
}

void Server::oyna_buyrugi_ornat(OynaBuyrugi ishlovchi) {
    std::lock_guard lock(ichki_->oyna_buyrugi_mu);
    ichki_->oyna_buyrugi = std::move(ishlovchi);
}

void Server::kirishni_yop() {
    {
        std::lock_guard lock(ichki_->ulanishlar_mu);
        if (ichki_->toxtagan) return;
    }
    ichki_->ioc->stop();
    for (auto& t : ichki_->iplar) t.join();
    ichki_->iplar.clear();
    // Without a stop, a pool's join lets it finish the messages it was given.
    for (auto* p : {&ichki_->kichik_tahlil, &ichki_->katta_tahlil}) p->join();
}

void Server::toxtat() {
    std::vector<std::weak_ptr<Ulanish>> ulanishlar;
    {
        std::lock_guard lock(ichki_->ulanishlar_mu);
        if (ichki_->toxtagan) return;
        ichki_->toxtagan = true;
        ulanishlar.swap(ichki_->ulanishlar);
        ichki_->soketlar.clear();
    }
    ichki_->ioc->stop();
    for (auto& t : ichki_->iplar) t.join();
    ichki_->iplar.clear();
    ichki_->byudjet->toxtat();
    for (auto* p : {&ichki_->kichik_tahlil, &ichki_->katta_tahlil}) {
        p->stop();
        p->join();
    }
    // No server thread runs now, so the sockets can be closed from here.
    beast::error_code ec;
    ichki_->acceptor.close(ec);
    ichki_->kutish_taymeri.cancel();
    for (const auto& w : ulanishlar)
        if (auto u = w.lock()) u->yop();
}

}  // namespace lumivar::host
