// ai_yoz and ai_keshda through the dispatcher, against loopback fakes of the services, with keys in memory.
#include "ai/matn.hpp"

#include "ai/holat.hpp"
#include "ai/sarf.hpp"
#include "kalit/kalit_ombori.hpp"
#include "sozlama_sinovi.hpp"
#include "support/sinov_server.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace lumivar::test {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using std::string;

constexpr const char* kGeminiYoli = "/v1beta/interactions";
constexpr const char* kOpenAiYoli = "/v1/responses";

using sinov::json_javob;
sinov::Javob gemini_javobi(const string& matn) {
    return json_javob({{"status", "completed"},
                       {"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", matn}}}}}}}});
}
sinov::Javob openai_javobi(const string& matn) {
    return json_javob({{"status", "completed"},
                       {"output", {{{"type", "message"}, {"content", {{{"type", "output_text"}, {"text", matn}}}}}}}});
}
sinov::Javob band() {
    return {.status = 503, .sarlavhalar = {{"Retry-After", "1"}}, .tana = "The model is overloaded"};
}

string model_of(const sinov::Sorov& s) { return json::parse(s.tana).value("model", ""); }
bool qidiruvli(const sinov::Sorov& s) { return json::parse(s.tana).contains("tools"); }

class MatnSinovi : public SozlamaSinovi {
protected:
    sinov::SinovServer server;
    std::filesystem::path loyiha = d / "loyiha";

    MatnSinovi() {
        for (const char* m : kAiManzilMuhitlari) ::setenv(m, server.manzil().c_str(), 1);
    }
    ~MatnSinovi() override {
        for (const char* m : kAiManzilMuhitlari) ::unsetenv(m);
    }

    void kalit_qoy(const string& xizmat, const string& kalit) {
        ASSERT_TRUE(kalit::kalit_saqla(*sirlar, xizmat, kalit));
    }

    static json sorov(const string& xizmat, const string& matn = "Salom", json qoshimcha = json::object()) {
        json s = {{"xizmat", xizmat}, {"matn", matn}};
        s.update(qoshimcha);
        return s;
    }
    json args(const json& s) const { return {{"papka", loyiha.string()}, {"sorov", s}, {"kanal", {{"__kanal", 7}}}}; }

    // One ai_yoz call: its settlement and the waits it sent on its channel, in order.
    struct Natija {
        Hodisa javob;
        std::vector<std::uint64_t> kutishlar;
    };
    Natija yoz(const json& s) {
        auto j = std::make_shared<JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(app.ilova, chaqiruv("ai_yoz", args(s), j)));
        Natija n{j->yagona_javob(), {}};
        for (const auto& h : j->hodisalar())
            if (h.tur == Hodisa::kanal) {
                EXPECT_EQ(h.kanal_id, 7u);
                n.kutishlar.push_back(h.qiymat.get<std::uint64_t>());
            }
        return n;
    }
    Hodisa keshda(const json& s) { return chaqir("ai_keshda", {{"papka", loyiha.string()}, {"sorov", s}}); }

    std::filesystem::path kesh_yoli(const json& s, const string& boshqaUrl = "") {
        auto r = ai::sorov_oqi(s);
        EXPECT_TRUE(r);
        ai::apply_settings_to_request(*r, ai::default_ai_settings());
        return ai::answer_cache_path(loyiha, *r, boshqaUrl);
    }
    std::size_t sarf_olaylari() {
        std::lock_guard lock(app.oynalar->mu);
        std::size_t n = 0;
        for (const auto& [nom, yuk] : app.oynalar->olaylar) n += nom == "ai-sarf";
        return n;
    }
    std::vector<string> modellar() {
        std::vector<string> out;
        for (const auto& s : server.sorovlar()) out.push_back(model_of(s));
        return out;
    }
};

TEST_F(MatnSinovi, KeshdagiJavobKalitsizVaTarmoqsizQaytadi) {
    const json s = sorov("gemini");
    ai::Javob saqlangan{.matn = "eski javob", .manbalar = {{"https://a.uz", "A"}}};
    std::filesystem::create_directories(kesh_yoli(s).parent_path());
    write_bytes(kesh_yoli(s), ai::javob_matni(saqlangan, 2));

    auto r = yoz(s);
    saqlangan.keshdan = true;
    EXPECT_EQ(qiymat(r.javob), ai::javob_json(saqlangan));
    EXPECT_TRUE(r.kutishlar.empty());
    EXPECT_TRUE(server.sorovlar().empty());
    EXPECT_EQ(sarf_olaylari(), 0u);
    EXPECT_FALSE(std::filesystem::exists(papka / ai::kSarfFayli));

    EXPECT_EQ(qiymat(keshda(s)), true);
    // yangidan skips the cache: the call needs a key and says so.
    EXPECT_EQ(qiymat(keshda(sorov("gemini", "Salom", {{"yangidan", true}}))), false);
    EXPECT_EQ(matn(yoz(sorov("gemini", "Salom", {{"yangidan", true}})).javob),
              "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.");
    EXPECT_EQ(qiymat(keshda(sorov("gemini", "Boshqa savol"))), false);
    EXPECT_EQ(matn(keshda(sorov("gemini", " "))), "So'rov matni bo'sh.");

    // A file that is not an answer counts as absent.
    write_bytes(kesh_yoli(s), "{\"matn\": 1}");
    EXPECT_EQ(qiymat(keshda(s)), false);
    EXPECT_EQ(matn(yoz(s).javob), "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.");
    EXPECT_TRUE(server.sorovlar().empty());
}

TEST_F(MatnSinovi, JavobKeshgaYoziladiSarfBirMartaSanaladi) {
    kalit_qoy("chatgpt", "sk-bir");
    int soni = 0;
    std::mutex mu;
    server.yol(kOpenAiYoli, [&](const sinov::Sorov&) {
        std::lock_guard lock(mu);
        return openai_javobi("javob " + std::to_string(++soni));
    });
    const json s = sorov("chatgpt");
    const auto r = yoz(s);
    const ai::Javob kutilgan{.matn = "javob 1"};
    EXPECT_EQ(qiymat(r.javob), ai::javob_json(kutilgan));

    // One file, named by the service and 16 lower-case hex digits, holding the answer pretty-printed.
    const auto kesh = loyiha / "ssenariy" / "kesh";
    std::vector<std::filesystem::path> fayllar(std::filesystem::directory_iterator(kesh), {});
    ASSERT_EQ(fayllar.size(), 1u);
    EXPECT_TRUE(std::regex_match(fayllar[0].filename().string(), std::regex("chatgpt-[0-9a-f]{16}\\.json")))
        << fayllar[0];
    EXPECT_EQ(fayllar[0], kesh_yoli(s));
    EXPECT_EQ(read_bytes(fayllar[0]), "{\n  \"matn\": \"javob 1\",\n  \"manbalar\": [],\n  \"kesildi\": false,\n"
                                      "  \"keshdan\": false\n}");
    EXPECT_EQ(ai::load_usage(papka).xizmatlar["chatgpt"].jami.sorov, 1u);
    EXPECT_EQ(sarf_olaylari(), 1u);

    // The same request again comes from the cache; yangidan asks the service and rewrites the file.
    EXPECT_EQ(qiymat(yoz(s).javob)["matn"], "javob 1");
    EXPECT_EQ(server.sorovlar().size(), 1u);
    EXPECT_EQ(qiymat(yoz(sorov("chatgpt", "Salom", {{"yangidan", true}})).javob)["matn"], "javob 2");
    EXPECT_EQ(server.sorovlar().size(), 2u);
    EXPECT_EQ(json::parse(read_bytes(kesh_yoli(s)))["matn"], "javob 2");
    const auto keshdan = yoz(s).javob;
    EXPECT_EQ(qiymat(keshdan)["keshdan"], true);
    EXPECT_EQ(keshdan.xom, R"({"matn":"javob 2","manbalar":[],"kesildi":false,"keshdan":true})") << "members in their order";
    EXPECT_EQ(ai::load_usage(papka).xizmatlar["chatgpt"].jami.sorov, 2u);
    EXPECT_EQ(sarf_olaylari(), 2u);
}

TEST_F(MatnSinovi, KeshNomiSorovningHarBolagigaBogliq) {
    ai::Sorov asos{.xizmat = "boshqa", .model = "org/m", .tizim = "t", .matn = "x"};
    const auto yol = [&](const ai::Sorov& s, const string& url = "http://a") {
        return ai::answer_cache_path("p", s, url).filename().string();
    };
    // The digest by hand: every piece with its zero byte.
    const string bolaklar("boshqa\0org/m\0t\0x\0" "0\0http://a\0", 28);
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(bolaklar.data(), bolaklar.size(), d, &n, EVP_sha256(), nullptr);
    char hex[17];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    EXPECT_EQ(yol(asos), "boshqa-" + string(hex) + ".json");

    auto yangidan = asos;
    yangidan.yangidan = true;
    EXPECT_EQ(yol(yangidan), yol(asos));

    struct Hol {
        const char* nom;
        std::function<void(ai::Sorov&)> ozgartir;
    };
    const Hol hollar[] = {
        {"model", [](ai::Sorov& s) { s.model = "org/n"; }},
        {"tizim", [](ai::Sorov& s) { s.tizim = ""; }},
        {"matn", [](ai::Sorov& s) { s.matn = "y"; }},
        {"qidiruv", [](ai::Sorov& s) { s.qidiruv = true; }},
        {"rasm", [](ai::Sorov& s) { s.rasmlar = {{"image/png", "AAAA"}}; }},
        {"param", [](ai::Sorov& s) { s.qoshimcha = json{{"top_p", 1}}; }},
        {"bo'laklar chegarasi", [](ai::Sorov& s) { s.tizim = "tx"; s.matn = ""; }},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        auto s = asos;
        h.ozgartir(s);
        EXPECT_NE(yol(s), yol(asos));
    }
    EXPECT_NE(yol(asos, "http://b"), yol(asos));
    auto param2 = asos;
    param2.qoshimcha = json{{"top_p", 0.5}};
    auto param1 = asos;
    param1.qoshimcha = json{{"top_p", 1}};
    EXPECT_NE(yol(param1), yol(param2));
    // The other services ignore the address.
    auto gemini = asos;
    gemini.xizmat = "gemini";
    EXPECT_EQ(yol(gemini, "http://b"), yol(gemini, ""));
}

TEST_F(MatnSinovi, KalitVaManzilYoqligi) {
    EXPECT_EQ(matn(yoz(sorov("claude")).javob), "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.");
    ai_json(R"({"boshqa": "org/m"})");
    EXPECT_EQ(matn(yoz(sorov("boshqa")).javob), "«Boshqa» xizmat manzili kiritilmagan: Sozlamalarda qo'shing.");
    EXPECT_EQ(matn(yoz(sorov("yoq")).javob), "Bu xizmat ulanmagan.");
    EXPECT_TRUE(server.sorovlar().empty());

    // "boshqa" may go without a key: no authorization is sent.
    ai_json(json{{"boshqa", "org/m"}, {"boshqaUrl", server.manzil("/api")}}.dump());
    server.yol("/api/chat/completions", json_javob({{"choices", {{{"message", {{"content", "ok"}}}}}}}));
    EXPECT_EQ(qiymat(yoz(sorov("boshqa")).javob)["matn"], "ok");
    ASSERT_EQ(server.sorovlar().size(), 1u);
    EXPECT_FALSE(server.sorovlar()[0].sarlavha("authorization"));
}

TEST_F(MatnSinovi, KutishlarKanalgaTartibBilanBoriladi) {
    kalit_qoy("chatgpt", "sk-bir");
    int soni = 0;
    std::mutex mu;
    server.yol(kOpenAiYoli, [&](const sinov::Sorov&) {
        std::lock_guard lock(mu);
        ++soni;
        return sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", std::to_string(soni)}}};
    });
    const auto r = yoz(sorov("chatgpt"));
    EXPECT_EQ(r.kutishlar, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(server.sorovlar().size(), 3u);
    EXPECT_TRUE(matn(r.javob).starts_with("Xizmat limiti tugadi")) << matn(r.javob);
    EXPECT_FALSE(std::filesystem::exists(loyiha / "ssenariy" / "kesh"));
    EXPECT_EQ(sarf_olaylari(), 0u);
}

TEST_F(MatnSinovi, GeminiBandBolsaZaxiraModellarga) {
    kalit_qoy("gemini", "g-bir");
    // The chosen model and the first fallback are busy: no wait, no message; the last fallback answers.
    server.yol(kGeminiYoli, [](const sinov::Sorov& s) {
        return model_of(s) == "gemini-3.5-flash-lite" ? gemini_javobi("zaxiradan") : band();
    });
    auto r = yoz(sorov("gemini"));
    auto j = qiymat(r.javob);
    EXPECT_EQ(j["matn"], "zaxiradan");
    EXPECT_EQ(j["zaxira"], "gemini-3.5-flash-lite");
    EXPECT_TRUE(r.kutishlar.empty());
    EXPECT_EQ(modellar(), (std::vector<string>{"gemini-3.8-flash", "gemini-4-hydrogen", "gemini-3.5-flash-lite"}));
    EXPECT_EQ(json::parse(read_bytes(kesh_yoli(sorov("gemini"))))["zaxira"], "gemini-3.5-flash-lite");
}

TEST_F(MatnSinovi, ZaxiraModellarHamBandYokiIshlamasa) {
    kalit_qoy("gemini", "g-bir");
    server.yol(kGeminiYoli, [](const sinov::Sorov&) { return band(); });
    // "gemini-4-hydrogen" has one fallback, which gets its three attempts with waits.
    auto r = yoz(sorov("gemini", "Salom", {{"model", "gemini-4-hydrogen"}}));
    EXPECT_EQ(modellar(), (std::vector<string>{"gemini-4-hydrogen", "gemini-3.5-flash-lite", "gemini-3.5-flash-lite",
                                               "gemini-3.5-flash-lite"}));
    EXPECT_EQ(r.kutishlar, (std::vector<std::uint64_t>{1, 1}));
    const string xabar = matn(r.javob);
    const string orta = " Zaxira modellar (gemini-3.5-flash-lite) ham band: ";
    const auto bosh = xabar.find(orta);
    ASSERT_NE(bosh, string::npos) << xabar;
    EXPECT_EQ(xabar.substr(0, bosh), xabar.substr(bosh + orta.size())) << xabar;  // the same busy sentence twice

    // A fallback that fails otherwise ends the run with its own sentence.
    server.yol(kGeminiYoli, [](const sinov::Sorov& s) {
        if (model_of(s) == "gemini-4-hydrogen") return sinov::Javob{.status = 400, .tana = "yomon"};
        return band();
    });
    r = yoz(sorov("gemini", "Ikkinchi"));
    EXPECT_TRUE(r.kutishlar.empty());
    EXPECT_NE(matn(r.javob).find(" Zaxira model (gemini-4-hydrogen) ham ishlamadi: "), string::npos) << matn(r.javob);
}

TEST_F(MatnSinovi, KvotadaQidiruvsizBirMartaQaytaSoraladi) {
    kalit_qoy("gemini", "g-bir");
    const sinov::Javob kvota{.status = 429,
                             .sarlavhalar = {{"Retry-After", "1"}},
                             .tana = R"({"error":{"message":"Quota exceeded for requests per day"}})"};
    server.yol(kGeminiYoli, [&](const sinov::Sorov& s) { return qidiruvli(s) ? kvota : gemini_javobi("qidiruvsiz"); });
    const json s = sorov("gemini", "Salom", {{"qidiruv", true}});
    auto r = yoz(s);
    auto j = qiymat(r.javob);
    EXPECT_EQ(j["matn"], "qidiruvsiz");
    EXPECT_EQ(j["qidiruvsiz"], true);
    EXPECT_EQ(r.kutishlar, (std::vector<std::uint64_t>{1, 1}));
    const auto sorovlar = server.sorovlar();
    ASSERT_EQ(sorovlar.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(qidiruvli(sorovlar[i]));
    EXPECT_FALSE(qidiruvli(sorovlar[3]));
    // Cached under the request as asked, with search.
    EXPECT_EQ(json::parse(read_bytes(kesh_yoli(s)))["qidiruvsiz"], true);
    EXPECT_FALSE(std::filesystem::exists(kesh_yoli(sorov("gemini"))));

    // Both runs failing: the first sentence, then the second.
    server.yol(kGeminiYoli, [&](const sinov::Sorov& s) {
        return qidiruvli(s) ? kvota : sinov::Javob{.status = 400, .tana = "yomon"};
    });
    r = yoz(sorov("gemini", "Yana", {{"qidiruv", true}}));
    const string xabar = matn(r.javob);
    EXPECT_TRUE(xabar.starts_with("Xizmat limiti tugadi: keyinroq urinib ko'ring. Quota exceeded for requests per day"
                                  " Google qidiruvisiz ham ishlamadi: "))
        << xabar;
}

TEST_F(MatnSinovi, BekorKutishdaToxtatadi) {
    kalit_qoy("chatgpt", "sk-bir");
    // A cancel from before the call does not reach it.
    ASSERT_EQ(qiymat(chaqir("ai_bekor")), nullptr);
    server.yol(kOpenAiYoli, sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "60"}}});
    // The cancel comes once the call has been answered with its wait, so that it falls inside it.
    std::thread bekor([&] {
        while (server.sorovlar().empty()) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms);
        app.ilova.holatlar.ol<Ai>().bekor.bekor();
    });
    const auto boshlanish = std::chrono::steady_clock::now();
    const auto r = yoz(sorov("chatgpt"));
    bekor.join();
    EXPECT_EQ(matn(r.javob), "bekor");
    // Ended long before the 60 s it was told to wait; the rest is room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - boshlanish, 30s);
    EXPECT_EQ(r.kutishlar, std::vector<std::uint64_t>{60});
    EXPECT_EQ(server.sorovlar().size(), 1u);
}

// A cancel inside a fallback model's wait or before the retry without search stays the bare "bekor".
TEST_F(MatnSinovi, BekorZaxiraVaQidiruvsizYolgaOtmaydi) {
    kalit_qoy("gemini", "g-bir");
    struct Hol {
        const char* nom;
        json sorov;
        sinov::Javob javob;
        std::size_t sorovlar;
    };
    const Hol hollar[] = {
        {"zaxira modelning kutishi", sorov("gemini", "Bir", {{"model", "gemini-4-hydrogen"}}),
         {.status = 503, .sarlavhalar = {{"Retry-After", "60"}}, .tana = "overloaded"}, 2},
        {"qidiruvli kvota", sorov("gemini", "Ikki", {{"qidiruv", true}}),
         {.status = 429,
          .sarlavhalar = {{"Retry-After", "60"}},
          .tana = R"({"error":{"message":"Quota exceeded for requests per day"}})"},
         1},
    };
    std::size_t oldingi = 0;
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nom);
        server.yol(kGeminiYoli, h.javob);
        // The cancel comes once the service has been asked as often as it is before the wait.
        std::thread bekor([&] {
            while (server.sorovlar().size() - oldingi < h.sorovlar) std::this_thread::sleep_for(10ms);
            std::this_thread::sleep_for(100ms);
            app.ilova.holatlar.ol<Ai>().bekor.bekor();
        });
        const auto r = yoz(h.sorov);
        bekor.join();
        EXPECT_EQ(matn(r.javob), "bekor");
        EXPECT_EQ(r.kutishlar, std::vector<std::uint64_t>{60});
        EXPECT_EQ(server.sorovlar().size() - oldingi, h.sorovlar);
        oldingi = server.sorovlar().size();
    }
}

TEST_F(MatnSinovi, IkkinchiGeminiKalitiDarholSinaladi) {
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "g-bir"));
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "g-ikki"));
    server.yol(kGeminiYoli, [](const sinov::Sorov& s) {
        if (s.sarlavha("x-goog-api-key") == "g-bir") return sinov::Javob{.status = 401, .tana = "API_KEY_INVALID"};
        return gemini_javobi("ikkinchi");
    });
    const auto r = yoz(sorov("gemini"));
    EXPECT_EQ(qiymat(r.javob)["matn"], "ikkinchi");
    EXPECT_TRUE(r.kutishlar.empty());
    EXPECT_EQ(server.sorovlar().size(), 2u);
    std::lock_guard lock(app.oynalar->mu);
    EXPECT_EQ(app.oynalar->olaylar.front(), (std::pair<string, json>{"kalit-otdi", 2}));
}

TEST_F(MatnSinovi, KalitAlmashishUrinishSanalmaydiVaHarUrinishdaHarKalitBirMarta) {
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "g-bir"));
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "g-ikki"));
    std::atomic<int> soni{0};
    server.yol(kGeminiYoli, [&](const sinov::Sorov&) {
        // A run that would not end by itself is cancelled here, so that the count below shows it.
        if (++soni > 12) app.ilova.holatlar.ol<Ai>().bekor.bekor();
        return sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "1"}}};
    });
    // Three attempts, each trying both keys once: a switch spends no attempt.
    const auto r = yoz(sorov("gemini"));
    EXPECT_EQ(server.sorovlar().size(), 6u);
    EXPECT_LE(r.kutishlar.size(), 2u);
    EXPECT_TRUE(matn(r.javob).starts_with("Xizmat limiti tugadi")) << matn(r.javob);
}

}  // namespace
}  // namespace lumivar::test
