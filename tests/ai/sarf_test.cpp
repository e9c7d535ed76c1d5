// Usage accounting: ai-sarf.json, counting by service and day under the usage lock, and the usage
// report with its OpenRouter and ElevenLabs figures from loopback fakes.
#include "ai/sarf.hpp"
#include "ai/sozlama.hpp"
#include "kalit/kalit_ombori.hpp"
#include "lib/fsize_limit.hpp"
#include "sozlama_sinovi.hpp"
#include "support/sinov_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace lumivar::ai {
namespace {

using test::read_bytes;

TEST(AiSarf, MovingAnEntryToToday) {
    struct Qator {
        std::string kun, bugun;
        bool bugun_qoldi, oy_qoldi;
    };
    const std::vector<Qator> jadval = {
        {"2026-03-14", "2026-03-14", true, true},
        {"2026-03-14", "2026-03-15", false, true},
        {"2026-03-31", "2026-04-01", false, false},
        {"2025-12-31", "2026-01-01", false, false},
        {"2025-03-14", "2026-03-14", false, false},
        {"", "2026-03-14", false, false},
        {"2026-0", "2026-03-14", false, false},
    };
    for (const auto& q : jadval) {
        Xizmat x{.kun = q.kun, .bugun = {1, 2}, .shuOy = {3, 4}, .jami = {5, 6}};
        roll_usage_day(x, q.bugun);
        EXPECT_EQ(x.kun, q.bugun);
        EXPECT_EQ(x.bugun, (q.bugun_qoldi ? UsageCount{1, 2} : UsageCount{})) << q.kun << " -> " << q.bugun;
        EXPECT_EQ(x.shuOy, (q.oy_qoldi ? UsageCount{3, 4} : UsageCount{})) << q.kun << " -> " << q.bugun;
        EXPECT_EQ(x.jami, (UsageCount{5, 6}));
    }
}

TEST(AiSarf, TodayIsAUtcDate) {
    const std::string kun = bugungi_kun();
    ASSERT_EQ(kun.size(), 10u);
    EXPECT_EQ(kun[4], '-');
    EXPECT_EQ(kun[7], '-');
    EXPECT_EQ(kun.substr(0, 2), "20");
}

class AiSarfHisobi : public test::SozlamaSinovi {
protected:
    json fayl() { return json::parse(read_bytes(papka / "ai-sarf.json")); }
    std::size_t olaylar() {
        std::lock_guard lock(app.oynalar->mu);
        std::size_t n = 0;
        for (const auto& [nom, yuk] : app.oynalar->olaylar) {
            EXPECT_EQ(nom, "ai-sarf");
            EXPECT_TRUE(yuk.is_null());
            ++n;
        }
        return n;
    }
};

TEST_F(AiSarfHisobi, TheFirstCountCreatesTheDocumentAndSendsTheEvent) {
    record_usage(app.ilova, "gemini", 2, 1500, "2026-03-14");
    const json bir = {{"sorov", 2}, {"token", 1500}};
    EXPECT_EQ(fayl(), (json{{"versiya", 1},
                            {"xizmatlar", {{"gemini", {{"kun", "2026-03-14"}, {"bugun", bir}, {"shuOy", bir}, {"jami", bir}}}}}}));
    EXPECT_EQ(olaylar(), 1u);
    EXPECT_EQ(test::entries(papka), std::set<std::string>{"ai-sarf.json"});
}

TEST_F(AiSarfHisobi, CountsGrowPerServiceAndRestartWithEachDayAndMonth) {
    record_usage(app.ilova, "gemini", 1, 100, "2026-03-31");
    record_usage(app.ilova, "claude", 1, 7, "2026-03-31");
    record_usage(app.ilova, "gemini", 2, 50, "2026-03-31");
    auto h = load_usage(papka);
    EXPECT_EQ(h.xizmatlar["gemini"].bugun, (UsageCount{3, 150}));
    EXPECT_EQ(h.xizmatlar["claude"].jami, (UsageCount{1, 7}));

    // 23:59 and then 00:01 of the next day, which is also a new month.
    record_usage(app.ilova, "gemini", 1, 10, "2026-04-01");
    h = load_usage(papka);
    EXPECT_EQ(h.xizmatlar["gemini"], (Xizmat{"2026-04-01", {1, 10}, {1, 10}, {4, 160}}));
    EXPECT_EQ(h.xizmatlar["claude"], (Xizmat{"2026-03-31", {1, 7}, {1, 7}, {1, 7}})) << "other entries untouched";

    record_usage(app.ilova, "gemini", 1, 1, "2026-04-02");
    EXPECT_EQ(load_usage(papka).xizmatlar["gemini"], (Xizmat{"2026-04-02", {1, 1}, {2, 11}, {5, 161}}));
    EXPECT_EQ(olaylar(), 5u);
}

TEST_F(AiSarfHisobi, SumsStopAtTheLargestCount) {
    const auto eng = std::numeric_limits<std::uint64_t>::max();
    record_usage(app.ilova, "chatgpt", eng - 1, eng, "2026-03-14");
    record_usage(app.ilova, "chatgpt", 5, 5, "2026-03-14");
    EXPECT_EQ(load_usage(papka).xizmatlar["chatgpt"].jami, (UsageCount{eng, eng}));
    EXPECT_EQ(fayl()["xizmatlar"]["chatgpt"]["jami"]["sorov"].get<std::uint64_t>(), eng);
}

TEST_F(AiSarfHisobi, AnUnreadableDocumentReadsAsEmptyAndTheNextCountReplacesIt) {
    const std::vector<std::string> buzuqlar = {
        "{\"versiya\": 1, \"xizmatlar\": ",
        "[]",
        R"({"versiya": 1})",
        R"({"versiya": 1, "xizmatlar": []})",
        R"({"versiya": 1, "xizmatlar": {"claude": {"kun": "2026-03-14", "jami": {"sorov": -1}}}})",
        R"({"versiya": 1, "xizmatlar": {"claude": {"jami": {"sorov": 1.5}}}})",
        R"({"versiya": 1, "xizmatlar": {"claude": {"kun": 20260314}}})",
        R"({"versiya": 1, "xizmatlar": {"claude": {"bugun": 3}}})",
        R"({"versiya": 1, "xizmatlar": {"claude": 3}})",
        R"({"versiya": 1, "xizmatlar": {"claude": {}, "gemini": {"jami": {"token": "1"}}}})",
    };
    for (const auto& matn : buzuqlar) {
        std::filesystem::create_directories(papka);
        test::write_bytes(papka / "ai-sarf.json", matn);
        EXPECT_TRUE(load_usage(papka).xizmatlar.empty()) << matn;
        record_usage(app.ilova, "gemini", 1, 2, "2026-03-14");
        EXPECT_EQ(fayl()["xizmatlar"].size(), 1u) << matn;
        EXPECT_EQ(load_usage(papka).xizmatlar["gemini"].jami, (UsageCount{1, 2})) << matn;
    }
    // Missing counts and members read as zero and empty.
    test::write_bytes(papka / "ai-sarf.json", R"({"xizmatlar": {"claude": {"jami": {"sorov": 4}}}})");
    EXPECT_EQ(load_usage(papka).xizmatlar["claude"], (Xizmat{"", {}, {}, {4, 0}}));
}

TEST_F(AiSarfHisobi, ACountThatCannotBeWrittenIsDroppedSilently) {
    app.papkalar->ildiz.reset();
    record_usage(app.ilova, "gemini", 1, 1, "2026-03-14");
    app.papkalar->ildiz = d / "ildiz";
    {
        test::FileSizeLimit chegara(8);  // the count's write fails part-way
        record_usage(app.ilova, "gemini", 1, 1, "2026-03-14");
    }
    EXPECT_FALSE(std::filesystem::exists(papka / "ai-sarf.json"));
    EXPECT_EQ(olaylar(), 0u) << "no event without a written count";
}

TEST_F(AiSarfHisobi, ConcurrentCountsAreNeverLost) {
    constexpr int kIplar = 8, kHar = 25;
    std::vector<std::thread> iplar;
    for (int i = 0; i < kIplar; ++i)
        iplar.emplace_back([&, i] {
            for (int k = 0; k < kHar; ++k) record_usage(app.ilova, i % 2 ? "claude" : "gemini", 1, 10, "2026-03-14");
        });
    for (auto& t : iplar) t.join();
    auto h = load_usage(papka);
    EXPECT_EQ(h.xizmatlar["gemini"].jami, (UsageCount{kIplar / 2 * kHar, kIplar / 2 * kHar * 10}));
    EXPECT_EQ(h.xizmatlar["claude"].bugun, (UsageCount{kIplar / 2 * kHar, kIplar / 2 * kHar * 10}));
    EXPECT_EQ(olaylar(), std::size_t(kIplar * kHar));
}

// ---- the report ----

class AiSarfHisoboti : public AiSarfHisobi {
protected:
    sinov::SinovServer openrouter;
    sinov::SinovServer elevenlabs;

    AiSarfHisoboti() {
        ::setenv("LUMIVAR_URL_OPENROUTER", openrouter.manzil().c_str(), 1);
        ::setenv("LUMIVAR_URL_ELEVENLABS", elevenlabs.manzil().c_str(), 1);
    }
    ~AiSarfHisoboti() override {
        ::unsetenv("LUMIVAR_URL_OPENROUTER");
        ::unsetenv("LUMIVAR_URL_ELEVENLABS");
    }

    void kalit(const char* xizmat, const char* qiymat) { ASSERT_TRUE(kalit::kalit_saqla(*sirlar, xizmat, qiymat)); }
    void boshqa_manzil(const std::string& url) {
        std::filesystem::create_directories(papka);
        test::write_bytes(papka / "ai.json", json{{"boshqaUrl", url}, {"boshqa", "m"}}.dump());
    }
    json hisobot(const char* bugun = "2026-03-14") {
        auto r = api_sarf(app.ilova, bugun);
        EXPECT_TRUE(r) << (r ? "" : r.error());
        return r ? json(report_json(*r)) : json();
    }
};

TEST_F(AiSarfHisoboti, OnlyServicesStillSetUpWithRequestsThisMonthAreReported) {
    record_usage(app.ilova, "gemini", 1, 10, "2026-03-14");
    record_usage(app.ilova, "chatgpt", 2, 20, "2026-03-13");
    record_usage(app.ilova, "claude", 3, 30, "2026-03-14");    // its key was deleted
    record_usage(app.ilova, "boshqa", 4, 0, "2026-03-14");     // an address, no key
    record_usage(app.ilova, "elevenlabs", 1, 1, "2026-02-27");  // last month
    record_usage(app.ilova, "noma'lum", 1, 1, "2026-03-14");    // not a service of the key table
    kalit("gemini", "g-1");
    kalit("chatgpt", "o-1");
    kalit("elevenlabs", "e-1");
    boshqa_manzil("http://localhost:1234/v1");
    const std::string oldingi = read_bytes(papka / "ai-sarf.json");

    const json r = hisobot();
    EXPECT_EQ(r["xizmatlar"], (json{{"boshqa", xizmat_json({"2026-03-14", {4, 0}, {4, 0}, {4, 0}})},
                                    {"chatgpt", xizmat_json({"2026-03-14", {}, {2, 20}, {2, 20}})},
                                    {"gemini", xizmat_json({"2026-03-14", {1, 10}, {1, 10}, {1, 10}})}}));
    EXPECT_EQ(read_bytes(papka / "ai-sarf.json"), oldingi) << "a report never rewrites the file";
    EXPECT_TRUE(r["openrouter"].is_null());
    EXPECT_TRUE(r["openrouterXato"].is_null());
    EXPECT_TRUE(openrouter.sorovlar().empty());

    // Without an address the other service is not set up.
    std::filesystem::remove(papka / "ai.json");
    EXPECT_FALSE(hisobot()["xizmatlar"].contains("boshqa"));
}

TEST_F(AiSarfHisoboti, OpenRouterFiguresOfTheOtherServicesKey) {
    kalit("boshqa", "sk-or-1");
    boshqa_manzil(std::string(kOpenRouterManzili));
    openrouter.yol("/api/v1/key", sinov::Javob{.tana = R"({"data": {"usage": 12.5, "usage_daily": 0.25,
        "usage_weekly": 3, "usage_monthly": 7.125, "limit": 20, "limit_remaining": 7.5, "label": "x"}})"});
    const json r = hisobot();
    EXPECT_EQ(r["openrouter"], (json{{"jami", 12.5}, {"bugun", 0.25}, {"hafta", 3.0}, {"oy", 7.125}, {"limit", 20.0},
                                     {"qoldiq", 7.5}}));
    EXPECT_TRUE(r["openrouterXato"].is_null());
    const auto sorovlar = openrouter.sorovlar();
    ASSERT_EQ(sorovlar.size(), 1u);
    EXPECT_EQ(sorovlar[0].usul, "GET");
    EXPECT_EQ(sorovlar[0].sarlavha("authorization"), "Bearer sk-or-1");
}

TEST_F(AiSarfHisoboti, OpenRouterFiguresReadLeniently) {
    kalit("boshqa", "sk-or-1");
    boshqa_manzil(std::string(kOpenRouterManzili));
    struct Qator {
        std::string tana;
        json kutilgan;
    };
    const json nol = {{"jami", 0.0}, {"bugun", 0.0}, {"hafta", 0.0}, {"oy", 0.0}, {"limit", nullptr}, {"qoldiq", nullptr}};
    json oy = nol;
    oy["oy"] = 2.0;
    const std::vector<Qator> jadval = {
        {"{}", nol},
        {R"({"data": 5})", nol},
        {"[1]", nol},
        {R"({"data": {"usage": "3", "limit": null, "limit_remaining": "1", "usage_monthly": 2}})", oy},
    };
    for (const auto& q : jadval) {
        openrouter.yol("/api/v1/key", sinov::Javob{.tana = q.tana});
        const json r = hisobot();
        EXPECT_EQ(r["openrouter"], q.kutilgan) << q.tana;
        EXPECT_TRUE(r["openrouterXato"].is_null()) << q.tana;
    }
}

TEST_F(AiSarfHisoboti, OpenRouterFailuresBecomeTheErrorText) {
    kalit("boshqa", "sk-or-1");
    boshqa_manzil(std::string(kOpenRouterManzili));
    struct Qator {
        sinov::Javob javob;
        std::string xabar;
    };
    const std::vector<Qator> jadval = {
        {{.status = 401, .tana = R"({"error": {"message": "No auth for sk-or-1"}})"},
         "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: No auth for ***"},
        {{.status = 404, .tana = "nope"}, "Model topilmadi: boshqasini tanlang. "},
        {{.status = 200, .tana = "<html>"}, "Xizmat kutilmagan javob qaytardi."},
    };
    for (const auto& q : jadval) {
        openrouter.yol("/api/v1/key", q.javob);
        const json r = hisobot();
        EXPECT_TRUE(r["openrouter"].is_null());
        EXPECT_EQ(r["openrouterXato"], q.xabar);
    }
}

TEST_F(AiSarfHisoboti, AnOpenRouterThatCannotBeReachedGivesTheTransportText) {
    kalit("boshqa", "sk-or-1");
    boshqa_manzil(std::string(kOpenRouterManzili));
    {
        sinov::SinovServer yopiq;
        ::setenv("LUMIVAR_URL_OPENROUTER", yopiq.manzil().c_str(), 1);
    }
    const json r = hisobot();
    EXPECT_TRUE(r["openrouter"].is_null());
    EXPECT_EQ(r["openrouterXato"], "Xizmatga ulanib bo'lmadi: internetni yoki manzilni tekshiring.");
}

TEST_F(AiSarfHisoboti, OpenRouterIsAskedOnlyAtItsExactAddressWithAKey) {
    openrouter.yol("/api/v1/key", sinov::Javob{.tana = R"({"data": {"usage": 1}})"});
    boshqa_manzil(std::string(kOpenRouterManzili));
    EXPECT_TRUE(hisobot()["openrouter"].is_null()) << "no key";

    kalit("boshqa", "sk-or-1");
    for (std::string url : {std::string(kOpenRouterManzili) + "/x", std::string("https://openrouter.ai/api"),
                            std::string("http://localhost:8080/api/v1")}) {
        boshqa_manzil(url);
        const json r = hisobot();
        EXPECT_TRUE(r["openrouter"].is_null()) << url;
        EXPECT_TRUE(r["openrouterXato"].is_null()) << url;
    }
    // The stored address is normalised first: a trailing slash still names OpenRouter.
    boshqa_manzil(std::string(kOpenRouterManzili) + "/");
    EXPECT_FALSE(hisobot()["openrouter"].is_null());
    EXPECT_EQ(openrouter.sorovlar().size(), 1u);
}

TEST_F(AiSarfHisoboti, ElevenLabsAllowanceWhenItsKeyIsStored) {
    elevenlabs.yol("/v1/user/subscription",
                   sinov::Javob{.tana = R"({"character_count": 1200, "character_limit": 10000,
                                            "next_character_count_reset_unix": 1767225600, "tier": "free"})"});
    EXPECT_TRUE(hisobot()["elevenlabs"].is_null());
    EXPECT_TRUE(elevenlabs.sorovlar().empty()) << "no key, no call";

    kalit("elevenlabs", "el-1");
    EXPECT_EQ(hisobot()["elevenlabs"], (json{{"ishlatilgan", 1200}, {"limit", 10000}, {"yangilanish", 1767225600}}));
    const auto sorovlar = elevenlabs.sorovlar();
    ASSERT_EQ(sorovlar.size(), 1u);
    EXPECT_EQ(sorovlar[0].sarlavha("xi-api-key"), "el-1");

    struct Qator {
        sinov::Javob javob;
        json kutilgan;
    };
    const std::vector<Qator> jadval = {
        {{.tana = R"({"character_count": 5, "character_limit": 0, "next_character_count_reset_unix": -1})"},
         {{"ishlatilgan", 5}, {"limit", 0}, {"yangilanish", nullptr}}},
        {{.tana = R"({"character_count": 5, "character_limit": 10, "next_character_count_reset_unix": 1.5})"},
         {{"ishlatilgan", 5}, {"limit", 10}, {"yangilanish", nullptr}}},
        {{.tana = R"({"character_count": -5, "character_limit": 10})"}, nullptr},
        {{.tana = R"({"character_count": 5})"}, nullptr},
        {{.tana = R"({"character_count": 5.0, "character_limit": 10})"}, nullptr},
        {{.tana = "not json"}, nullptr},
        {{.status = 401, .tana = R"({"character_count": 5, "character_limit": 10})"}, nullptr},
    };
    for (const auto& q : jadval) {
        elevenlabs.yol("/v1/user/subscription", q.javob);
        EXPECT_EQ(hisobot()["elevenlabs"], q.kutilgan) << q.javob.tana;
    }
}

TEST_F(AiSarfHisoboti, TheCommandAnswersTheReportOrTheSettingsError) {
    record_usage(app.ilova, "gemini", 1, 1);
    kalit("gemini", "g-1");
    const json r = hal("api_sarf", json::object());
    EXPECT_EQ(r["xizmatlar"]["gemini"]["jami"], (json{{"sorov", 1}, {"token", 1}}));
    EXPECT_EQ(r.size(), 4u);
    for (const char* k : {"openrouter", "openrouterXato", "elevenlabs"}) EXPECT_TRUE(r[k].is_null()) << k;
    // Members go out in their order: the report's, then each service entry's.
    const auto xom = chaqir("api_sarf").xom;
    EXPECT_TRUE(xom.starts_with(R"({"xizmatlar":{"gemini":{"kun":")")) << xom;
    EXPECT_TRUE(xom.ends_with(R"("jami":{"sorov":1,"token":1}}},"openrouter":null,"openrouterXato":null,"elevenlabs":null})")) << xom;

    test::write_bytes(papka / "ai.json", "{");
    EXPECT_TRUE(rad("api_sarf", json::object()).starts_with("ai.json fayli buzilgan: "));
    app.papkalar->ildiz.reset();
    EXPECT_EQ(rad("api_sarf", json::object()), kUyPapkasiTopilmadi);
}

}  // namespace
}  // namespace lumivar::ai
