// The command route over plain HTTP on the program's real executor: the reads that closed
// connections left queued are dropped, as a closed socket's are.
#include "host/ijrochi_turlari.hpp"
#include "host/server.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/dispatcher.hpp"
#include "lib/ketma_ket.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// This process's user plus system CPU time so far, in seconds.
double cpu() {
    std::ifstream f("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    std::istringstream qolgan(s.substr(s.rfind(')') + 2));
    std::string maydon;
    double vaqt = 0;
    for (int i = 3; i <= 15 && qolgan >> maydon; ++i)
        if (i == 14 || i == 15) vaqt += std::stod(maydon);
    return vaqt / double(::sysconf(_SC_CLK_TCK));
}

// Waits up to `muddat` for `shart`.
template <class F>
bool kut(F&& shart, std::chrono::steady_clock::duration muddat) {
    const auto oxiri = std::chrono::steady_clock::now() + muddat;
    while (!shart()) {
        if (std::chrono::steady_clock::now() >= oxiri) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// 200 scripts each POST a read of one large project and close their connections without waiting
// for it: the reads they left queued are dropped, the processor goes quiet, and another read of
// the folder answers promptly.
TEST(HttpChaqiruvchi, ReadsQueuedByClosedConnectionsAreDroppedAndTheNextReadAnswersPromptly) {
    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka);
    // Some 300,000 values: each read of it takes a while.
    json klip = json::array();
    for (int i = 0; i < 60'000; ++i) klip.push_back({{"id", "k" + std::to_string(i)}, {"bosh", i}, {"uzunlik", 1000}});
    lumivar::test::write_bytes(papka / "loyiha.json", json{{"versiya", 13}, {"kliplar", klip}}.dump());

    auto ijrochi = std::make_shared<lumivar::host::OynasizIjrochi>();
    lumivar::test::SinovIlova app(ijrochi);
    lumivar::host::ServerSozlamalari s;
    s.dispatch = [&app](lumivar::Chaqiruv c) { ASSERT_TRUE(lumivar::dispatch_invoke(app.ilova, std::move(c))); };
    s.buyruq_bormi = [](std::string_view) { return true; };
    s.ruxsat_bormi = [](std::string_view oyna, std::string_view) { return oyna == "main"; };
    s.media = app.media;
    lumivar::host::Server server(std::move(s));
    const std::string manzil = server.oyna_qosh("main");
    const std::string yol = manzil.substr(manzil.find('/', std::string("http://").size()));
    const std::string tana = json{{"papka", papka.string()}}.dump();

    {
        sinov::net::io_context ioc;
        std::vector<sinov::tcp::socket> soketlar;
        const std::string sorov = "POST " + yol + "ipc/loyiha_oqi HTTP/1.1\r\nHost: 127.0.0.1:" +
                                  std::to_string(server.port()) + "\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(tana.size()) + "\r\n\r\n" + tana;
        for (int i = 0; i < 200; ++i) {
            soketlar.emplace_back(ioc);
            soketlar.back().connect({sinov::net::ip::make_address_v4("127.0.0.1"), server.port()});
            sinov::net::write(soketlar.back(), sinov::net::buffer(sorov));
        }
        ASSERT_TRUE(kut([&] { return app.ilova.ketma_ket->kutmoqda() >= 190; }, 10s))
            << "the reads were not queued: " << app.ilova.ketma_ket->kutmoqda();
    }  // every connection closed, none of the answers read

    EXPECT_TRUE(kut([&] { return app.ilova.ketma_ket->kutmoqda() == 0; }, 10s))
        << "the closed connections' reads still wait: " << app.ilova.ketma_ket->kutmoqda();
    const double oldin = cpu();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(cpu() - oldin, 0.3) << "the processor is still busy with reads nobody will receive";

    const auto boshi = std::chrono::steady_clock::now();
    sinov::Javob javob;
    EXPECT_NO_THROW(javob = sinov::sor(server.port(), {sinov::http::verb::post, yol + "ipc/loyiha_oqi",
                                                       {{"Content-Type", "application/json"}}, tana}));
    EXPECT_LT(std::chrono::steady_clock::now() - boshi, 5s);
    ASSERT_EQ(javob.holat, 200u) << javob.tana.substr(0, 200);
    EXPECT_EQ(json::parse(javob.tana)["kliplar"].size(), 60'000u);

    server.toxtat();
    while (app.ilova.ketma_ket->kutmoqda() > 0) std::this_thread::sleep_for(10ms);
}

}  // namespace
