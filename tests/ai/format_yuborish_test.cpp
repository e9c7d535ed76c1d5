#include "ai/format_yuborish.hpp"

#include "support/sinov_server.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace lumivar::ai {
namespace {

using namespace std::chrono_literals;
using std::string;

const string kKalit = "sk-SIRLI-KALIT-42";

using sinov::json_javob;

json anthropic_javobi(const string& matn, const string& sabab) {
    return {{"content", {{{"type", "text"}, {"text", matn}}}}, {"stop_reason", sabab}};
}

Sorov yuborish_sorovi(string xizmat) {
    Sorov s;
    s.xizmat = std::move(xizmat);
    s.model = "m-1";
    s.matn = "Salom";
    return s;
}

class Yuborish : public ::testing::Test {
protected:
    sinov::SinovServer server;
    tarmoq::Hisoblagich hisob;
    BekorHisob bekor;
    std::vector<std::uint64_t> kutishlar;

    tarmoq::UrinishSozlamasi sozlama(const string& yol, std::vector<string> kalitlar = {kKalit}) {
        return {.manzil = server.manzil(yol),
                .soniya = 10,
                .hisob = &hisob,
                .kalitlar = {.kalitlar = std::move(kalitlar)},
                .bekor = &bekor,
                .boshida = bekor.boshla(),
                .kutish_xabari = [this](std::uint64_t s) { kutishlar.push_back(s); }};
    }
};

TEST_F(Yuborish, HarXizmatJavobiMatngaAylanadi) {
    struct Hol {
        const char* xizmat;
        const char* yol;
        json javob;
        string kalit_sarlavhasi;
        string kalit_qiymati;
    };
    const Hol hollar[] = {
        {"gemini", "/v1beta/interactions",
         {{"status", "completed"}, {"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", "OK"}}}}}}}},
         "x-goog-api-key", kKalit},
        {"chatgpt", "/v1/responses",
         {{"output", {{{"type", "message"}, {"content", {{{"type", "output_text"}, {"text", "OK"}}}}}}}},
         "authorization", "Bearer " + kKalit},
        {"claude", "/v1/messages", anthropic_javobi("OK", "end_turn"), "x-api-key", kKalit},
        {"boshqa", "/api/chat/completions", {{"choices", {{{"message", {{"content", "OK"}}}}}}}, "authorization",
         "Bearer " + kKalit},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.xizmat);
        server.yol(h.yol, json_javob(h.javob));
        auto u = sozlama(h.yol);
        const auto javob = dispatch_text_request(u, yuborish_sorovi(h.xizmat));
        ASSERT_TRUE(javob) << javob.error();
        EXPECT_EQ(javob->matn, "OK");
        const auto sorovlar = server.sorovlar();
        const auto& oxirgi = sorovlar.back();
        EXPECT_EQ(oxirgi.usul, "POST");
        EXPECT_EQ(oxirgi.yol, h.yol);
        EXPECT_EQ(oxirgi.sarlavha(h.kalit_sarlavhasi), h.kalit_qiymati);
        EXPECT_EQ(oxirgi.sarlavha("content-type"), "application/json");
        EXPECT_EQ(json::parse(oxirgi.tana)["model"], "m-1");
    }
    EXPECT_EQ(hisob.sorov, 4u);
}

TEST_F(Yuborish, XatoJavoblarKalitsizJumlaBoladi) {
    struct Hol {
        const char* nomi;
        sinov::Javob javob;
        string xabar;
    };
    const Hol hollar[] = {
        {"rejected key quoting the key",
         json_javob({{"error", {{"message", "Incorrect API key provided: " + kKalit}}}}, 401),
         "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: Incorrect API key provided: ***"},
        {"not JSON", {.status = 200, .tana = "<html>ok</html>"}, "Xizmat kutilmagan javob qaytardi."},
        {"nested 100,000 deep", {.status = 200, .tana = std::string(100000, '[') + std::string(100000, ']')},
         "Xizmat kutilmagan javob qaytardi."},
        {"rate limit on the only attempt", {.status = 429, .sarlavhalar = {{"Retry-After", "5"}}},
         "Xizmat limiti tugadi: keyinroq urinib ko'ring. "},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        server.yol("/x", h.javob);
        auto u = sozlama("/x");
        u.urinishlar = 1;
        const auto javob = dispatch_text_request(u, yuborish_sorovi("chatgpt"));
        ASSERT_FALSE(javob);
        EXPECT_EQ(javob.error(), h.xabar);
        EXPECT_EQ(javob.error().find(kKalit), string::npos);
    }
    EXPECT_TRUE(kutishlar.empty());
    EXPECT_EQ(hisob.sorov, 0u);
}

TEST_F(Yuborish, TarmoqXatolari) {
    // A header that would carry a control character is refused before anything is sent.
    auto natija =
        tarmoq::post_json(server.manzil("/x"), {{"authorization", "Bearer a\x01"}}, json::object(), "", 5, 0, false);
    ASSERT_FALSE(natija);
    EXPECT_EQ(natija.error().xabar, "Tarmoq xatosi: so'rov sarlavhasi noto'g'ri.");
    EXPECT_TRUE(server.sorovlar().empty());

    string yopiq;
    {
        sinov::SinovServer vaqtincha;
        yopiq = vaqtincha.manzil("/x");
    }
    natija = tarmoq::post_json(yopiq, {}, json::object(), "", 5, 0, true);
    ASSERT_FALSE(natija);
    EXPECT_EQ(natija.error().xabar, "Xizmatga ulanib bo'lmadi: internetni yoki manzilni tekshiring.");
    EXPECT_FALSE(natija.error().kutish);
    EXPECT_EQ(natija.error().sinf, tarmoq::XatoSinfi::boshqa);

    // A body the other side stops taking: the time-out comes while it is still being sent.
    {
        // Listening, never accepting: the connection is made but nothing is read from it.
        const int eshitgich = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(eshitgich, 0);
        const int kichik = 4096;
        ::setsockopt(eshitgich, SOL_SOCKET, SO_RCVBUF, &kichik, sizeof kichik);
        sockaddr_in joy{};
        joy.sin_family = AF_INET;
        joy.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(eshitgich, reinterpret_cast<sockaddr*>(&joy), sizeof joy), 0);
        ASSERT_EQ(::listen(eshitgich, 4), 0);
        socklen_t uzunlik = sizeof joy;
        ::getsockname(eshitgich, reinterpret_cast<sockaddr*>(&joy), &uzunlik);
        const string manzil = "http://127.0.0.1:" + std::to_string(ntohs(joy.sin_port)) + "/x";
        const json katta = {{"rasm", string(32u << 20, 'a')}};
        natija = tarmoq::post_json(manzil, {}, katta, "", 1, 0, false);
        ASSERT_FALSE(natija);
        // The sentence names the seconds that passed, which a loaded machine may round past the limit.
        const string& xabar = natija.error().xabar;
        EXPECT_TRUE(xabar.starts_with("Xizmatga ") &&
                    xabar.ends_with(" soniyada ulanib bo'lmadi: internetni tekshiring. Qayta bossangiz, so'rov yana "
                                    "yuboriladi."))
            << xabar;
        EXPECT_FALSE(natija.error().kutish);
        ::close(eshitgich);
    }

    server.yol("/sekin", sinov::Javob{.tana = "{}", .kechikish = 3s});
    natija = tarmoq::post_json(server.manzil("/sekin"), {}, json::object(), "", 1, 0, false);
    ASSERT_FALSE(natija);
    EXPECT_EQ(natija.error().xabar,
              "Xizmat 1 soniya ichida javob bermadi. Qayta bossangiz, so'rov yana yuboriladi. Sozlamalarda boshqa "
              "modelni tanlab ko'ring.");
    EXPECT_FALSE(natija.error().kutish);
}

TEST_F(Yuborish, JavobTanasi64MbDanOshmaydi) {
    server.yol("/katta", sinov::Javob{.tana = string(tarmoq::kJavobChegarasi + 1, ' ')});
    const auto natija = tarmoq::post_json(server.manzil("/katta"), {}, json::object(), "", 30, 0, false);
    ASSERT_FALSE(natija);
    EXPECT_TRUE(natija.error().xabar.starts_with("Tarmoq xatosi: ")) << natija.error().xabar;
}

TEST_F(Yuborish, LimitdanKeyinKutibQaytaUrinadi) {
    struct Hol {
        const char* xizmat;
        const char* yol;
        json javob;
    };
    const Hol hollar[] = {
        {"gemini", "/v1beta/interactions",
         {{"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", "keyin"}}}}}}}}},
        {"chatgpt", "/v1/responses",
         {{"output", {{{"type", "message"}, {"content", {{{"type", "output_text"}, {"text", "keyin"}}}}}}}}},
        {"claude", "/v1/messages", anthropic_javobi("keyin", "end_turn")},
        {"boshqa", "/api/chat/completions", {{"choices", {{{"message", {{"content", "keyin"}}}}}}}},
    };
    int soni = 0;
    std::mutex mu;
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.xizmat);
        {
            std::lock_guard lock(mu);
            soni = 0;
        }
        server.yol(h.yol, [&](const sinov::Sorov&) {
            std::lock_guard lock(mu);
            if (++soni == 1) return sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "1"}}};
            return json_javob(h.javob);
        });
        kutishlar.clear();
        hisob = {};
        auto u = sozlama(h.yol);
        const auto boshlanish = std::chrono::steady_clock::now();
        const auto javob = dispatch_text_request(u, yuborish_sorovi(h.xizmat));
        ASSERT_TRUE(javob) << javob.error();
        EXPECT_EQ(javob->matn, "keyin");
        EXPECT_EQ(kutishlar, std::vector<std::uint64_t>{1});
        EXPECT_GE(std::chrono::steady_clock::now() - boshlanish, 1s);
        EXPECT_EQ(hisob.sorov, 1u);
    }
}

TEST_F(Yuborish, KunlikKvotaKalitniSoatgaDamOldiradiUrinishEsaOzKutadi) {
    server.yol("/g", sinov::Javob{.status = 429,
                                  .sarlavhalar = {{"Retry-After", "1"}},
                                  .tana = R"({"error":{"message":"Quota exceeded for requests per day"}})"});
    Navbat navbat;
    auto u = sozlama("/g", {"yagona"});
    u.kalitlar.navbat = &navbat;
    u.urinishlar = 2;
    const auto javob = dispatch_text_request(u, yuborish_sorovi("gemini"));
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Xizmat limiti tugadi: keyinroq urinib ko'ring. Quota exceeded for requests per day");
    EXPECT_EQ(kutishlar, std::vector<std::uint64_t>{1});
    EXPECT_TRUE(u.kvota);
    const auto holat = navbat::key_statuses(navbat, {"yagona"})[0];
    EXPECT_EQ(holat.tur, "limit");
    EXPECT_GE(holat.soniya, 3590u);
    EXPECT_LE(holat.soniya, 3600u);
}

TEST_F(Yuborish, UchinchiUrinishXatosiKutishsizQaytadi) {
    server.yol("/x", sinov::Javob{.status = 500, .sarlavhalar = {{"Retry-After", "1"}}});
    auto u = sozlama("/x");
    const auto javob = dispatch_text_request(u, yuborish_sorovi("chatgpt"));
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Xizmat vaqtincha ishlamayapti (kod 500). ");
    EXPECT_EQ(kutishlar, (std::vector<std::uint64_t>{1, 1}));
    EXPECT_EQ(server.sorovlar().size(), 3u);
}

TEST_F(Yuborish, BekorKutishniDarholToxtatadi) {
    server.yol("/x", sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "60"}}});
    auto u = sozlama("/x");
    // The cancel comes once the call has been answered with its wait, so that it falls inside it.
    std::thread bekor_qiluvchi([&] {
        while (server.sorovlar().empty()) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms);
        bekor.bekor();
    });
    const auto boshlanish = std::chrono::steady_clock::now();
    const auto javob = dispatch_text_request(u, yuborish_sorovi("chatgpt"));
    bekor_qiluvchi.join();
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "bekor");
    // Ended long before the 60 s it was told to wait; the rest is room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - boshlanish, 30s);
    EXPECT_EQ(kutishlar, std::vector<std::uint64_t>{60});

    // A cancel that came before a request started does not reach it.
    server.yol("/y", json_javob({{"choices", {{{"message", {{"content", "ishladi"}}}}}}}));
    auto keyingi = sozlama("/y");
    const auto yana = dispatch_text_request(keyingi, yuborish_sorovi("boshqa"));
    ASSERT_TRUE(yana) << yana.error();
    EXPECT_EQ(yana->matn, "ishladi");
}

TEST_F(Yuborish, RadEtilganKalitOrnigaIkkinchisiDarhol) {
    server.yol("/v1beta/interactions", [](const sinov::Sorov& s) {
        if (s.sarlavha("x-goog-api-key") == "birinchi") return sinov::Javob{.status = 401, .tana = "API_KEY_INVALID"};
        return json_javob({{"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", "2"}}}}}}}});
    });
    Navbat navbat;
    std::vector<std::size_t> otishlar;
    auto u = sozlama("/v1beta/interactions", {"birinchi", "ikkinchi"});
    u.kalitlar.navbat = &navbat;
    u.kalitlar.almashdi = [&](std::size_t raqam) { otishlar.push_back(raqam); };
    const auto javob = dispatch_text_request(u, yuborish_sorovi("gemini"));
    ASSERT_TRUE(javob) << javob.error();
    EXPECT_EQ(javob->matn, "2");
    EXPECT_EQ(otishlar, std::vector<std::size_t>{2});
    EXPECT_TRUE(kutishlar.empty());
    EXPECT_EQ(navbat::key_statuses(navbat, {"birinchi", "ikkinchi"}),
              (std::vector<navbat::KeyStatus>{{"yaroqsiz", 0}, {"ishlaydi", 0}}));
}

TEST_F(Yuborish, KalitAlmashishiUrinishSanalmaydiHarKalitBirUrinishdaBirMarta) {
    const json javob_tanasi = {
        {"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", "to'rtinchi"}}}}}}}};
    std::mutex mu;
    std::map<string, int> chaqiruvlar;
    server.yol("/v1beta/interactions", [&](const sinov::Sorov& s) {
        const string kalit = s.sarlavha("x-goog-api-key").value_or("");
        {
            std::lock_guard lock(mu);
            ++chaqiruvlar[kalit];
        }
        if (kalit == "k4") return json_javob(javob_tanasi);
        if (kalit == "k1" || kalit == "k2" || kalit == "k3")
            return sinov::Javob{.status = 401, .tana = "API_KEY_INVALID"};
        return sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "1"}}};
    });

    // Three rejected keys and a working fourth: the switches spend no attempt.
    {
        Navbat navbat;
        auto u = sozlama("/v1beta/interactions", {"k1", "k2", "k3", "k4"});
        u.kalitlar.navbat = &navbat;
        const auto javob = dispatch_text_request(u, yuborish_sorovi("gemini"));
        ASSERT_TRUE(javob) << javob.error();
        EXPECT_EQ(javob->matn, "to'rtinchi");
        EXPECT_TRUE(kutishlar.empty());
    }

    // Three rate-limited keys: each is tried once per attempt, and the attempt waits before the next.
    chaqiruvlar.clear();
    Navbat navbat;
    auto u = sozlama("/v1beta/interactions", {"l1", "l2", "l3"});
    u.kalitlar.navbat = &navbat;
    u.urinishlar = 2;
    const auto javob = dispatch_text_request(u, yuborish_sorovi("gemini"));
    ASSERT_FALSE(javob);
    EXPECT_EQ(javob.error(), "Xizmat limiti tugadi: keyinroq urinib ko'ring. ");
    EXPECT_EQ(kutishlar, std::vector<std::uint64_t>{1});
    int jami = 0;
    for (const auto& [kalit, soni] : chaqiruvlar) {
        EXPECT_GE(soni, 1) << kalit;
        EXPECT_LE(soni, 2) << kalit;  // at most once in each of the two attempts
        jami += soni;
    }
    EXPECT_EQ(chaqiruvlar.size(), 3u);
    EXPECT_GT(jami, 3);
}

TEST_F(Yuborish, GeminiBandligiZaxiraModelgaYolOchadi) {
    server.yol("/g", sinov::Javob{.status = 503, .tana = "The model is overloaded"});
    auto u = sozlama("/g");
    u.yana_modellar = true;
    const auto javob = dispatch_text_request(u, yuborish_sorovi("gemini"));
    ASSERT_FALSE(javob);
    EXPECT_TRUE(u.band);
    EXPECT_FALSE(u.kvota);
    EXPECT_TRUE(kutishlar.empty());  // no wait: the caller moves to a fallback model
    EXPECT_EQ(server.sorovlar().size(), 1u);
}

TEST_F(Yuborish, AnthropicToxtalganNavbatniDavomEttiradi) {
    server.yol("/v1/messages", json_javob(anthropic_javobi("bo'lak ", "pause_turn")));
    auto u = sozlama("/v1/messages");
    const auto javob = dispatch_text_request(u, yuborish_sorovi("claude"));
    ASSERT_TRUE(javob) << javob.error();
    EXPECT_EQ(javob->matn, "bo'lak bo'lak bo'lak bo'lak bo'lak ");
    EXPECT_FALSE(javob->kesildi);
    const auto sorovlar = server.sorovlar();
    ASSERT_EQ(sorovlar.size(), 5u);
    EXPECT_EQ(hisob.sorov, 5u);
    EXPECT_EQ(json::parse(sorovlar[0].tana)["messages"].size(), 1u);
    const auto oxirgi = json::parse(sorovlar[4].tana)["messages"];
    ASSERT_EQ(oxirgi.size(), 2u);
    EXPECT_EQ(oxirgi[0], (json{{"role", "user"}, {"content", "Salom"}}));
    EXPECT_EQ(oxirgi[1]["role"], "assistant");
    EXPECT_EQ(oxirgi[1]["content"].size(), 4u);  // the blocks of the four paused answers before it
}

TEST_F(Yuborish, AnthropicToxtashSabablari) {
    struct Hol {
        const char* nomi;
        json javob;
        bool muvaffaqiyat;
        string matn;
        bool kesildi;
    };
    const Hol hollar[] = {
        {"max_tokens cuts", anthropic_javobi("yarim", "max_tokens"), true, "yarim", true},
        {"max_tokens without text", anthropic_javobi("", "max_tokens"), false,
         "AI javobi uzunlik chegarasiga yetib, matnsiz to'xtadi. So'rovni qisqartiring yoki boshqa modelni tanlang.",
         false},
        {"refusal without text", anthropic_javobi(" ", "refusal"), false, string(kRadJavob), false},
        {"refusal after text", anthropic_javobi("bor", "refusal"), true, "bor", false},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        server.yol("/v1/messages", json_javob(h.javob));
        auto u = sozlama("/v1/messages");
        const auto javob = dispatch_text_request(u, yuborish_sorovi("claude"));
        ASSERT_EQ(javob.has_value(), h.muvaffaqiyat);
        if (javob) {
            EXPECT_EQ(javob->matn, h.matn);
            EXPECT_EQ(javob->kesildi, h.kesildi);
        } else {
            EXPECT_EQ(javob.error(), h.matn);
        }
    }
}

}  // namespace
}  // namespace lumivar::ai
