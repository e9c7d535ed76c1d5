#include "support/sinov_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace lumivar::sinov {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

std::optional<std::string> Sorov::sarlavha(std::string_view nom) const {
    for (const auto& [n, qiymat] : sarlavhalar)
        if (std::ranges::equal(n, nom,
                               [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return qiymat;
    return std::nullopt;
}

Javob yonaltir(unsigned status, std::string manzil) {
    Javob javob;
    javob.status = status;
    javob.sarlavhalar.emplace_back("Location", std::move(manzil));
    return javob;
}

// Accepting runs on an io_context thread; each connection is served synchronously on a thread of its own, so a
// slow answer never holds up another connection.
struct SinovServer::Ichki {
    net::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::uint16_t port = 0;
    std::thread qabul_ipi;

    mutable std::mutex mutex;
    std::condition_variable toxtash_signali;
    bool toxtadi = false;
    std::map<std::string, Ishlovchi> yollar;
    std::vector<Sorov> sorovlar;
    std::vector<std::shared_ptr<tcp::socket>> soketlar;
    std::vector<std::thread> ulanishlar;

    void qabul_qil() {
        acceptor.async_accept([this](boost::system::error_code xatolik, tcp::socket soket) {
            if (xatolik) return;
            auto s = std::make_shared<tcp::socket>(std::move(soket));
            std::lock_guard qulf(mutex);
            if (toxtadi) return;
            soketlar.push_back(s);
            ulanishlar.emplace_back([this, s] { xizmat_qil(*s); });
            qabul_qil();
        });
    }

    // False once the server is stopping.
    bool kut(std::chrono::milliseconds muddat) {
        std::unique_lock qulf(mutex);
        return !toxtash_signali.wait_for(qulf, muddat, [&] { return toxtadi; });
    }

    Javob javob_tuz(const Sorov& sorov) {
        const std::string yol = sorov.yol.substr(0, sorov.yol.find('?'));
        Ishlovchi ishlovchi;
        {
            std::lock_guard qulf(mutex);
            sorovlar.push_back(sorov);
            if (auto it = yollar.find(yol); it != yollar.end()) ishlovchi = it->second;
        }
        if (!ishlovchi) return Javob{.status = 404, .tana = "topilmadi"};
        return ishlovchi(sorov);
    }

    void xizmat_qil(tcp::socket& soket) {
        boost::beast::flat_buffer bufer;
        boost::system::error_code xatolik;
        for (;;) {
            http::request_parser<http::string_body> oquvchi;
            oquvchi.body_limit(64 << 20);
            http::read(soket, bufer, oquvchi, xatolik);
            if (xatolik) return;
            const auto req = oquvchi.release();
            Sorov sorov{std::string(req.method_string()), std::string(req.target()), {}, req.body()};
            for (const auto& maydon : req) sorov.sarlavhalar.emplace_back(maydon.name_string(), maydon.value());

            const Javob javob = javob_tuz(sorov);
            if (javob.kechikish.count() > 0 && !kut(javob.kechikish)) return;
            if (!yoz(soket, req, javob) || !req.keep_alive() || javob.uzunliksiz) break;
        }
        soket.shutdown(tcp::socket::shutdown_send, xatolik);
    }

    bool yoz(tcp::socket& soket, const http::request<http::string_body>& req, const Javob& javob) {
        boost::system::error_code xatolik;
        http::response<http::empty_body> bosh{static_cast<http::status>(javob.status), req.version()};
        for (const auto& [nom, qiymat] : javob.sarlavhalar) bosh.insert(nom, qiymat);
        if (!javob.uzunliksiz) bosh.content_length(javob.tana.size());
        bosh.keep_alive(req.keep_alive() && !javob.uzunliksiz);
        http::response_serializer<http::empty_body> yozuvchi{bosh};
        http::write_header(soket, yozuvchi, xatolik);
        if (xatolik) return false;
        if (req.method() == http::verb::head) return true;
        const bool bolaklab = javob.bolak_oraligi.count() > 0 || javob.bolak_yuborildi;
        const std::size_t hajm = bolaklab ? std::max<std::size_t>(javob.bolak_hajmi, 1)
                                          : std::max<std::size_t>(javob.tana.size(), 1);
        for (std::size_t i = 0; i < javob.tana.size(); i += hajm) {
            if (javob.bolak_oraligi.count() > 0 && !kut(javob.bolak_oraligi)) return false;
            const std::size_t n = std::min(hajm, javob.tana.size() - i);
            net::write(soket, net::buffer(javob.tana.data() + i, n), xatolik);
            if (xatolik) return false;
            if (javob.bolak_yuborildi) javob.bolak_yuborildi(i + n);
        }
        return true;
    }
};

SinovServer::SinovServer() : ichki_(std::make_unique<Ichki>()) {
    auto& i = *ichki_;
    const tcp::endpoint manzil(net::ip::make_address("127.0.0.1"), 0);
    i.acceptor.open(manzil.protocol());
    i.acceptor.set_option(tcp::acceptor::reuse_address(true));
    i.acceptor.bind(manzil);
    i.acceptor.listen();
    i.port = i.acceptor.local_endpoint().port();
    i.qabul_qil();
    i.qabul_ipi = std::thread([&i] { i.ioc.run(); });
}

SinovServer::~SinovServer() {
    auto& i = *ichki_;
    {
        std::lock_guard qulf(i.mutex);
        i.toxtadi = true;
        // Wakes reads that wait for a client's next request; the socket objects stay with their threads.
        for (const auto& s : i.soketlar) ::shutdown(s->native_handle(), SHUT_RDWR);
    }
    i.toxtash_signali.notify_all();
    net::post(i.ioc, [&i] { i.acceptor.close(); });
    i.qabul_ipi.join();
    for (auto& t : i.ulanishlar) t.join();
}

std::uint16_t SinovServer::port() const { return ichki_->port; }

std::string SinovServer::manzil(std::string_view yol) const {
    return "http://127.0.0.1:" + std::to_string(port()) + std::string(yol);
}

void SinovServer::yol(std::string yol, Javob javob) {
    this->yol(std::move(yol), Ishlovchi([javob = std::move(javob)](const Sorov&) { return javob; }));
}

void SinovServer::yol(std::string yol, Ishlovchi ishlovchi) {
    std::lock_guard qulf(ichki_->mutex);
    ichki_->yollar[std::move(yol)] = std::move(ishlovchi);
}

std::vector<Sorov> SinovServer::sorovlar() const {
    std::lock_guard qulf(ichki_->mutex);
    return ichki_->sorovlar;
}

}  // namespace lumivar::sinov
