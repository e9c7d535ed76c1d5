// Document commands on the program's real executor: they have threads of their own, so long commands
// holding every worker, or a slow document of another folder, do not hold them; the reads a closed
// socket left queued are dropped; one page's queue leaves room and turns for another's; and the AI
// settings and keys keep the order they were asked in.
#include "ai/sozlama_sinovi.hpp"
#include "host/ijrochi_turlari.hpp"
#include "host/oyna.hpp"
#include "host/oynalar.hpp"
#include "host/server.hpp"
#include "host/sinov_mijozi.hpp"
#include "kalit/kalit_ombori.hpp"
#include "lib/dispatcher.hpp"
#include "lib/hujjat.hpp"
#include "lib/ketma_ket.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"
#include "support/yuk_ostida.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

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

// The program's real executor and loopback server, with a "main" window that may call every command,
// and the calls it has handed on: each one's command name and whether the command has answered.
struct IchkiDastur {
    std::shared_ptr<lumivar::host::OynasizIjrochi> ijrochi = std::make_shared<lumivar::host::OynasizIjrochi>();
    lumivar::test::SinovIlova app{ijrochi};
    OynasizQatlam qatlam;
    std::mutex mu;
    std::vector<std::pair<std::string, std::shared_ptr<std::atomic<bool>>>> uzatilganlar;
    std::unique_ptr<lumivar::host::Server> server;
    std::string yol;  // "/<token>/"

    IchkiDastur() {
        lumivar::host::ServerSozlamalari s;
        s.dispatch = [this](lumivar::Chaqiruv c) {
            auto javob_berdi = std::make_shared<std::atomic<bool>>(false);
            c.javobchi = std::make_shared<lumivar::test::JavobQaydi>(std::move(c.javobchi), javob_berdi);
            {
                std::lock_guard lock(mu);
                uzatilganlar.emplace_back(c.buyruq, javob_berdi);
            }
            ASSERT_TRUE(lumivar::dispatch_invoke(app.ilova, std::move(c)));
        };
        s.buyruq_bormi = [](std::string_view) { return true; };
        s.ruxsat_bormi = [](std::string_view oyna, std::string_view) { return oyna == "main"; };
        s.media = app.media;
        server = std::make_unique<lumivar::host::Server>(std::move(s));
        app.ilova.oynalar = std::make_shared<lumivar::host::ServerOynalar>(*server, qatlam);
        const std::string manzil = server->oyna_qosh("main");
        yol = manzil.substr(manzil.find('/', std::string("http://").size()));
    }
    ~IchkiDastur() {
        server->toxtat();
        while (app.ilova.ketma_ket->kutmoqda() > 0) std::this_thread::sleep_for(10ms);
    }
};

// A page sends 2,000 reads of a large project and closes its socket: the reads it left queued are
// dropped, those over its share were refused at once, and another page's read of the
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
    // A job held at the head of the project's read queue, so that no read ends before all are queued
    // and the share is counted exactly.
    const std::string kalit = fs::weakly_canonical(papka).string();
    UzoqIshlar oldida(*ijrochi, 1, [&](std::function<void()> ish) {
        ASSERT_TRUE(app.ilova.ketma_ket->qosh(*ijrochi, lumivar::hujjat_navbat_kaliti(kalit, "loyiha.json", true), std::move(ish)));
    });
    ASSERT_TRUE(oldida.hammasi_boshladi(1));

    std::size_t rad_etildi = 0;
    {
        sinov::Soket a(server.port(), yol);
        for (int i = 0; i < 2000; ++i) a.yubor({{"id", i}, {"buyruq", "loyiha_oqi"}, {"args", oqish}});
        // A short command after them: once it is answered, every read has been queued or refused.
        ASSERT_TRUE(a.chaqir(5000, "versiya").contains("javob"));
        for (const json& k : a.oldin)
            if (k.value("xato", json()) == lumivar::kNavbatTola) ++rad_etildi;
    }
    EXPECT_GE(rad_etildi, 2000 - lumivar::KetmaKet::kUlush) << "the reads over the socket's share";

    const auto oxiri = std::chrono::steady_clock::now() + 10s;
    while (app.ilova.ketma_ket->kutmoqda() > 1 && std::chrono::steady_clock::now() < oxiri) std::this_thread::sleep_for(10ms);
    EXPECT_LE(app.ilova.ketma_ket->kutmoqda(), 1u) << "the closed socket's reads still wait";
    oldida.qoy();

    sinov::Soket b(server.port(), yol);  // reads give up after 5 s
    const json javob = b.chaqir(1, "loyiha_oqi", oqish);
    ASSERT_TRUE(javob.contains("javob")) << javob.dump().substr(0, 200);
    EXPECT_EQ(javob["javob"]["kliplar"].size(), 60'000u);
    server.toxtat();
    while (app.ilova.ketma_ket->kutmoqda() > 0) std::this_thread::sleep_for(10ms);
}

// A page closed while its saves wait behind a slow job of their document (a reload in the middle of
// saving): each save it sent whole is carried out, in order (the second, based on the version the
// first replaced, is refused), while the reads it left waiting, a plain one and one that asks for the
// version and so queues with the saves, never run.
TEST(HujjatNavbati, AClosedPagesQueuedSavesAreCarriedOutWhileItsQueuedReadsNeverRun) {
    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka);
    lumivar::test::write_bytes(papka / "loyiha.json", R"({"versiya": 13, "nom": "Xiva"})");
    IchkiDastur p;
    p.app.papkalar->ildiz = d / "malumot";
    const std::string kalit = fs::weakly_canonical(papka).string();
    sinov::Soket a(p.server->port(), p.yol);
    const json asos = a.chaqir(1, "loyiha_oqi", {{"papka", papka.string()}, {"versiya", true}})["javob"]["versiya"];
    ASSERT_TRUE(asos.is_string());

    auto navbatga = [&](bool oqish) {
        return [&, oqish](std::function<void()> ish) {
            ASSERT_TRUE(p.app.ilova.ketma_ket->qosh(*p.ijrochi, lumivar::hujjat_navbat_kaliti(kalit, "loyiha.json", oqish), std::move(ish)));
        };
    };
    UzoqIshlar yozuvlar_oldida(*p.ijrochi, 1, navbatga(false));
    UzoqIshlar oqishlar_oldida(*p.ijrochi, 1, navbatga(true));
    ASSERT_TRUE(yozuvlar_oldida.hammasi_boshladi(1));
    ASSERT_TRUE(oqishlar_oldida.hammasi_boshladi(1));

    auto saqla = [&](std::uint64_t id, const std::string& nom) {
        const json args{{"papka", papka.string()}, {"malumot", {{"versiya", 13}, {"nom", nom}}}, {"asos", asos}};
        a.yubor({{"id", id}, {"buyruq", "loyiha_saqla"}, {"args", args}});
    };
    saqla(2, "Buxoro");
    a.yubor({{"id", 3}, {"buyruq", "loyiha_oqi"}, {"args", {{"papka", papka.string()}, {"versiya", true}}}});
    a.yubor({{"id", 4}, {"buyruq", "loyiha_oqi"}, {"args", {{"papka", papka.string()}}}});
    saqla(5, "Samarqand");
    // A short command after them: once it is answered, every call before it waits in its queue.
    ASSERT_TRUE(a.chaqir(6, "versiya").contains("javob"));
    ASSERT_EQ(p.app.ilova.ketma_ket->kutmoqda(), 2u + 4u);
    a.kes();
    const auto oxiri = std::chrono::steady_clock::now() + 10s;
    while (p.app.ilova.ketma_ket->kutmoqda() != 2u + 2u && std::chrono::steady_clock::now() < oxiri)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(p.app.ilova.ketma_ket->kutmoqda(), 2u + 2u) << "the closed page's saves alone stay queued";

    yozuvlar_oldida.qoy();
    oqishlar_oldida.qoy();
    const auto oxiri2 = std::chrono::steady_clock::now() + 10s;
    while (p.app.ilova.ketma_ket->kutmoqda() > 0 && std::chrono::steady_clock::now() < oxiri2) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(p.app.ilova.ketma_ket->kutmoqda(), 0u);
    EXPECT_EQ(json::parse(lumivar::test::read_bytes(papka / "loyiha.json"))["nom"], "Buxoro");
    std::lock_guard lock(p.mu);
    std::vector<std::pair<std::string, bool>> javob_berdi;
    for (const auto& [buyruq, berdi] : p.uzatilganlar) javob_berdi.emplace_back(buyruq, *berdi);
    EXPECT_EQ(javob_berdi, (std::vector<std::pair<std::string, bool>>{
                               {"loyiha_oqi", true}, {"loyiha_saqla", true}, {"loyiha_oqi", false}, {"loyiha_oqi", false},
                               {"loyiha_saqla", true}, {"versiya", true}}));
}

// One page queues 2,048 reads of a large project through eight links to its folder: past its share
// they are refused at once, and meanwhile another page's reads of that project, of another folder
// and of an app-data document each answer in a few reads' time, not after the page's share.
TEST(HujjatNavbati, OnePageFillingItsShareThroughLinksLeavesAnotherPagesReadsPrompt) {
    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka);
    json klip = json::array();
    for (int i = 0; i < 15'000; ++i) klip.push_back({{"id", "k" + std::to_string(i)}, {"bosh", i}, {"uzunlik", 1000}});
    lumivar::test::write_bytes(papka / "loyiha.json", json{{"versiya", 13}, {"kliplar", klip}}.dump());
    for (int i = 0; i < 8; ++i) fs::create_directory_symlink(papka, d / ("havola" + std::to_string(i)));
    fs::create_directories(d / "boshqa");
    lumivar::test::write_bytes(d / "boshqa" / "loyiha.json", R"({"versiya": 13, "nom": "Xiva"})");

    IchkiDastur p;
    p.app.papkalar->ildiz = d / "malumot";
    sinov::Soket a(p.server->port(), p.yol);
    for (int i = 0; i < 2048; ++i)
        a.yubor({{"id", i}, {"buyruq", "loyiha_oqi"}, {"args", {{"papka", (d / ("havola" + std::to_string(i % 8))).string()}}}});
    // A short command after them: once it is answered, every read has been queued or refused.
    ASSERT_TRUE(a.chaqir(5000, "versiya").contains("javob"));
    const auto rad_etildi = std::ranges::count_if(a.oldin, [](const json& k) { return k.value("xato", json()) == lumivar::kNavbatTola; });
    EXPECT_GE(rad_etildi, 1500) << "the reads over the page's share";
    // The page reads its answers as they come, until it closes.
    std::thread oquvchi([&a] {
        try {
            for (;;) a.oqi();
        } catch (const std::exception&) {
        }
    });

    sinov::Soket b(p.server->port(), p.yol);
    const std::vector<std::pair<std::string, json>> oqishlar = {
        {"loyiha_oqi", {{"papka", papka.string()}}},
        {"loyiha_oqi", {{"papka", (d / "boshqa").string()}}},
        {"mavzular_oqi", json::object()},
    };
    std::uint64_t id = 1;
    std::vector<lumivar::test::Davom> otdi;
    for (const auto& [buyruq, args] : oqishlar) {
        otdi.push_back(lumivar::test::davomi([&] {
            const json javob = b.chaqir(id++, buyruq, args);
            EXPECT_TRUE(javob.contains("javob")) << buyruq << " " << args.dump() << ": " << javob.dump().substr(0, 200);
        }));
    }

    a.kes();
    oquvchi.join();
    const auto oxiri = std::chrono::steady_clock::now() + 30s;
    while (p.app.ilova.ketma_ket->kutmoqda() > 0 && std::chrono::steady_clock::now() < oxiri) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(p.app.ilova.ketma_ket->kutmoqda(), 0u) << "the closed page's reads were dropped";

    // The control: a read of the large project once nothing else runs. A fair share waits for the
    // few reads already at work; a read behind the page's share waits for hundreds of them.
    const auto nazorat = lumivar::test::davomi([&] { EXPECT_TRUE(b.chaqir(id++, "loyiha_oqi", oqishlar[0].second).contains("javob")); });
    for (std::size_t i = 0; i < oqishlar.size(); ++i)
        EXPECT_TRUE(lumivar::test::nazoratdan_oshmadi(otdi[i], nazorat, 32))
            << oqishlar[i].first << " " << oqishlar[i].second.dump() << ": " << otdi[i] / 1ms << " ms against "
            << nazorat / 1ms << " ms for a read alone";
}

}  // namespace

// The settings save that changes the other service's address takes its key away. A key saved after
// it, while it still waits behind a slow job of the settings' queue, is the new address's key and stays.
TEST(HujjatNavbati, AKeySavedAfterASettingsSaveStillWaitingIsNotTakenAwayByIt) {
    lumivar::test::TempDir d;
    auto ijrochi = std::make_shared<lumivar::host::OynasizIjrochi>();
    {
        lumivar::test::SinovIlova app(ijrochi);
        app.papkalar->ildiz = d / "ildiz";
        auto sirlar = std::make_shared<lumivar::test::XotiraSirlari>();
        app.ilova.sirlar = sirlar;
        auto chaqir = [&](const std::string& buyruq, json args) {
            auto j = std::make_shared<lumivar::test::JavobchiDublyori>();
            EXPECT_TRUE(lumivar::dispatch_invoke(app.ilova, lumivar::test::chaqiruv(buyruq, std::move(args), j)));
            return j;
        };
        auto javob = [](const std::shared_ptr<lumivar::test::JavobchiDublyori>& j) {
            EXPECT_TRUE(j->kut(10s));
            const auto h = j->yagona_javob();
            EXPECT_EQ(h.tur, lumivar::test::Hodisa::hal) << h.qiymat.dump();
        };
        auto sozlama = [](const std::string& url) { return json{{"sozlama", {{"boshqaUrl", url}, {"boshqa", "m"}}}}; };
        javob(chaqir("ai_sozlama_yoz", sozlama("https://a.example/v1")));
        javob(chaqir("kalit_saqla", {{"xizmat", "boshqa"}, {"qiymat", "sk-a"}}));

        UzoqIshlar sekin(*ijrochi, 1, [&](std::function<void()> ish) {
            ASSERT_TRUE(app.ilova.ketma_ket->qosh(*ijrochi, lumivar::hujjat_navbat_kaliti("", "ai.json", false), std::move(ish)));
        });
        ASSERT_TRUE(sekin.hammasi_boshladi(1));
        const auto yangi_manzil = chaqir("ai_sozlama_yoz", sozlama("https://b.example/v1"));
        const auto yangi_kalit = chaqir("kalit_saqla", {{"xizmat", "boshqa"}, {"qiymat", "sk-b"}});
        sekin.qoy();
        javob(yangi_manzil);
        javob(yangi_kalit);
        EXPECT_TRUE(lumivar::kalit::credential_exists(*sirlar, lumivar::kIdentifikator, "boshqa-api-key"));
    }
}
