// Document commands on the program's real executor: they have threads of their own, so long commands
// holding every worker, or a slow document of another folder, do not hold them; and the reads a closed
// socket left queued are dropped.
#include "host/ijrochi_turlari.hpp"
#include "host/oyna.hpp"
#include "host/oynalar.hpp"
#include "host/server.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/dispatcher.hpp"
#include "lib/hujjat.hpp"
#include "lib/ketma_ket.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// Stand-ins for long commands (or a slow document): each holds its thread until released (or 60 s
// have passed).
class UzoqIshlar {
public:
    using Joylovchi = std::function<void(std::function<void()>)>;
    UzoqIshlar(lumivar::Ijrochi& ijrochi, std::size_t n, Joylovchi joyla = {}) {
        if (!joyla) joyla = [&ijrochi](std::function<void()> ish) { ijrochi.vazifa(std::move(ish)); };
        for (std::size_t i = 0; i < n; ++i)
            joyla([h = h_] {
                std::unique_lock lock(h->mu);
                ++h->boshlandi;
                h->cv.notify_all();
                h->cv.wait_for(lock, 60s, [&] { return h->qoyildi; });
            });
    }
    ~UzoqIshlar() { qoy(); }
    bool hammasi_boshladi(std::size_t n) {
        std::unique_lock lock(h_->mu);
        return h_->cv.wait_for(lock, 20s, [&] { return h_->boshlandi == n; });
    }
    void qoy() {
        std::lock_guard lock(h_->mu);
        h_->qoyildi = true;
        h_->cv.notify_all();
    }

private:
    struct Holat {
        std::mutex mu;
        std::condition_variable cv;
        std::size_t boshlandi = 0;
        bool qoyildi = false;
    };
    std::shared_ptr<Holat> h_ = std::make_shared<Holat>();
};

TEST(HujjatNavbati, ProjectReadsAndSavesAnswerWhileLongCommandsHoldEveryWorkerAndAnotherFolderIsSlow) {
    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka);
    lumivar::test::write_bytes(papka / "loyiha.json", R"({"versiya": 13, "nom": "Xiva"})");
    auto ijrochi = std::make_shared<lumivar::host::OynasizIjrochi>();
    {
        lumivar::test::SinovIlova app(ijrochi);
        // Four workers on a two-core machine; every one of them taken.
        const std::size_t n = lumivar::host::worker_count();
        UzoqIshlar uzoq(*ijrochi, n);
        ASSERT_TRUE(uzoq.hammasi_boshladi(n));
        // And another folder's document job that does not end meanwhile either.
        UzoqIshlar sekin_hujjat(*ijrochi, 1, [&](std::function<void()> ish) {
            ASSERT_TRUE(app.ilova.ketma_ket->qosh(*ijrochi, (d / "boshqa").string(), std::move(ish)));
        });
        ASSERT_TRUE(sekin_hujjat.hammasi_boshladi(1));

        auto chaqir = [&](const std::string& buyruq, json args) {
            auto j = std::make_shared<lumivar::test::JavobchiDublyori>();
            EXPECT_TRUE(lumivar::dispatch_invoke(app.ilova, lumivar::test::chaqiruv(buyruq, std::move(args), j)));
            EXPECT_TRUE(j->kut(10s)) << buyruq << " waited for the long commands";
            return j->javoblar().empty() ? json() : j->yagona_javob().qiymat;
        };
        const json oqildi = chaqir("loyiha_oqi", {{"papka", papka.string()}, {"versiya", true}});
        ASSERT_TRUE(oqildi.is_object());
        EXPECT_EQ(oqildi["qiymat"]["nom"], "Xiva");
        const json yozildi = chaqir("loyiha_saqla", {{"papka", papka.string()},
                                                      {"malumot", {{"versiya", 13}, {"nom", "Buxoro"}}},
                                                      {"asos", oqildi["versiya"]}});
        EXPECT_TRUE(yozildi.is_object() && yozildi.contains("versiya")) << yozildi.dump();
        EXPECT_EQ(chaqir("papka_holati", {{"papka", papka.string()}})["loyihaBor"], true);
    }
}

// The windows layer is not used by these commands.
class OynasizQatlam final : public lumivar::host::OynaQatlami {
public:
    lumivar::Natija<> och(const lumivar::host::OynaSozlamasi&, const std::string&) override { return {}; }
    bool bormi(const std::string&) override { return false; }
    void korsat(const std::string&) override {}
    std::optional<lumivar::host::Monitor> monitor(const std::string&) override { return std::nullopt; }
    void ipida(const std::function<void()>& ish) override { ish(); }
    void buyruq(const std::string&, const std::string&, bool, std::shared_ptr<lumivar::Javobchi> j) override {
        j->hal(nullptr);
    }
};

// A page sends 2,000 reads of a large project and closes its socket: the reads it left queued are
// dropped, those over the folder's bound were refused at once, and another page's read of the
// folder answers promptly.
TEST(HujjatNavbati, AClosedSocketsQueuedReadsAreDroppedAndTheNextReadAnswersPromptly) {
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
    OynasizQatlam qatlam;
    app.ilova.oynalar = std::make_shared<lumivar::host::ServerOynalar>(server, qatlam);
    const std::string manzil = server.oyna_qosh("main");
    const std::string yol = manzil.substr(manzil.find('/', std::string("http://").size()));
    const json oqish = {{"papka", papka.string()}};

    std::size_t rad_etildi = 0;
    {
        sinov::Soket a(server.port(), yol);
        for (int i = 0; i < 2000; ++i) a.yubor({{"id", i}, {"buyruq", "loyiha_oqi"}, {"args", oqish}});
        // A short command after them: once it is answered, every read has been queued or refused.
        ASSERT_TRUE(a.chaqir(5000, "versiya").contains("javob"));
        for (const json& k : a.oldin)
            if (k.value("xato", json()) == lumivar::kNavbatTola) ++rad_etildi;
    }
    EXPECT_GE(rad_etildi, 2000 - lumivar::KetmaKet::kKalitChegarasi) << "the reads over the folder's bound";

    const auto oxiri = std::chrono::steady_clock::now() + 10s;
    while (app.ilova.ketma_ket->kutmoqda() > 1 && std::chrono::steady_clock::now() < oxiri) std::this_thread::sleep_for(10ms);
    EXPECT_LE(app.ilova.ketma_ket->kutmoqda(), 1u) << "the closed socket's reads still wait";

    sinov::Soket b(server.port(), yol);  // reads give up after 5 s
    const json javob = b.chaqir(1, "loyiha_oqi", oqish);
    ASSERT_TRUE(javob.contains("javob")) << javob.dump().substr(0, 200);
    EXPECT_EQ(javob["javob"]["kliplar"].size(), 60'000u);
    server.toxtat();
    while (app.ilova.ketma_ket->kutmoqda() > 0) std::this_thread::sleep_for(10ms);
}

}  // namespace
