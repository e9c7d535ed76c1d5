// A legitimate command while four clients churn connections as fast as they can, each sending only
// "GET /" and never finishing the head: the open-file limit is lowered to 1,024, so the server works
// at its connection cap the whole time. Reports the median and the 99th percentile of a fresh
// connection's POST round trip; the eviction of waiting connections keeps it near the idle figure.
#include <utility>  // Asio's coroutine support needs std::exchange declared first

#include "host/server.hpp"

#include <benchmark/benchmark.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr unsigned kChurnClients = 4;
constexpr std::size_t kHeldPerClient = 150;  // sockets each churner keeps open before closing its oldest

std::unique_ptr<lumivar::host::Server> versiya_server() {
    lumivar::host::ServerSozlamalari s;
    s.dispatch = [](lumivar::Chaqiruv c) { c.javobchi->hal("0.10.3"); };
    s.buyruq_bormi = [](std::string_view b) { return b == "versiya"; };
    s.ruxsat_bormi = [](std::string_view, std::string_view) { return true; };
    s.iplar = 2;
    return std::make_unique<lumivar::host::Server>(std::move(s));
}

// Opens connections in a loop, each sending the start of a request head and then nothing.
class Churner {
public:
    explicit Churner(std::uint16_t port) : thread_([this, port] { run(port); }) {}
    ~Churner() {
        stop_ = true;
        thread_.join();
    }

private:
    void run(std::uint16_t port) {
        net::io_context ioc;
        std::deque<tcp::socket> held;
        while (!stop_) {
            tcp::socket s(ioc);
            beast::error_code ec;
            s.connect({net::ip::make_address_v4("127.0.0.1"), port}, ec);
            if (!ec) net::write(s, net::buffer(std::string_view("GET / HTTP/1.1\r\n")), ec);
            if (!ec) held.push_back(std::move(s));
            if (held.size() > kHeldPerClient || ec) {
                if (!held.empty()) held.pop_front();
            }
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double median_us(std::vector<double>& us, benchmark::State& state) {
    std::ranges::sort(us);
    const double median = us[us.size() / 2];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
    return median;
}

void round_trips(benchmark::State& state, bool churn) {
    rlimit eski{};
    ::getrlimit(RLIMIT_NOFILE, &eski);
    rlimit tor = eski;
    tor.rlim_cur = std::min<rlim_t>(1024, eski.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &tor);
    {
        auto server = versiya_server();
        const std::string manzil = server->oyna_qosh("main");
        std::vector<std::unique_ptr<Churner>> churners;
        if (churn)
            for (unsigned i = 0; i < kChurnClients; ++i) churners.push_back(std::make_unique<Churner>(server->port()));
        std::this_thread::sleep_for(std::chrono::milliseconds(churn ? 500 : 0));  // reach the cap first

        http::request<http::string_body> req{http::verb::post, manzil.substr(manzil.find('/', 7)) + "ipc/versiya", 11};
        req.set(http::field::host, "127.0.0.1:" + std::to_string(server->port()));
        req.set(http::field::content_type, "application/json");
        req.body() = "{}";
        req.prepare_payload();
        std::vector<double> us;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            net::io_context ioc;
            tcp::socket s(ioc);
            beast::error_code ec;
            s.connect({net::ip::make_address_v4("127.0.0.1"), server->port()}, ec);
            http::response<http::string_body> res;
            beast::flat_buffer buf;
            if (!ec) http::write(s, req, ec);
            if (!ec) http::read(s, buf, res, ec);
            if (ec || res.body() != "\"0.10.3\"") {
                state.SkipWithError("the command was not answered");
                break;
            }
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        if (!us.empty()) median_us(us, state);
    }
    ::setrlimit(RLIMIT_NOFILE, &eski);
}

void BM_FreshConnectionCommandIdle(benchmark::State& state) { round_trips(state, false); }
void BM_FreshConnectionCommandUnderChurn(benchmark::State& state) { round_trips(state, true); }

}  // namespace

BENCHMARK(BM_FreshConnectionCommandIdle)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_FreshConnectionCommandUnderChurn)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

BENCHMARK_MAIN();
