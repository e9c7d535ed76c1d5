// Speech synthesis through the dispatcher against loopback fakes of ElevenLabs and Gemini, with keys in memory;
// the request checks, cache names, reply checks and failure sentences directly.
#include "tts/format.hpp"
#include "tts/holat.hpp"
#include "tts/sorov.hpp"
#include "tts/tts.hpp"

#include "ai/sozlama_sinovi.hpp"
#include "kalit/kalit_ombori.hpp"
#include "support/sinov_server.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace lumivar::test {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using std::string;

constexpr const char* kKalit = "sk-el-0123456789abcdef";

string tts_base64(std::string_view b) {
    string out(sodium_base64_ENCODED_LEN(b.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);
    return out;
}
string mp3(std::size_t n = 1600) {
    string b(n, '\x01');
    b[0] = '\xFF';
    b[1] = '\xF3';
    return b;
}
string wav(std::size_t n = 4844) {
    string b(n, '\0');
    b.replace(0, 4, "RIFF");
    b.replace(8, 4, "WAVE");
    return b;
}
const json kVaqtlar = {{"characters", {"S", "a"}},
                       {"character_start_times_seconds", {0.0, 0.1}},
                       {"character_end_times_seconds", {0.1, 0.2}}};

sinov::Javob json_javob(const json& j, unsigned status = 200, sinov::Sarlavhalar s = {}) {
    s.emplace_back("Content-Type", "application/json");
    return {.status = status, .sarlavhalar = std::move(s), .tana = j.dump()};
}
sinov::Javob eleven_javobi(const string& audio = mp3(), const json& vaqtlar = kVaqtlar) {
    return json_javob({{"audio_base64", tts_base64(audio)}, {"alignment", vaqtlar}});
}
json gemini_tanasi(const string& audio) {
    return {{"steps",
             {{{"type", "model_output"}, {"content", {{{"type", "audio"}, {"data", tts_base64(audio)}}}}}}}};
}

tts::Sorov oqi(const json& j) {
    auto r = tts::sorov_oqi(j);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return r ? *r : tts::Sorov{};
}
json sorov(const string& xizmat, const json& qoshimcha = json::object()) {
    json s = {{"xizmat", xizmat}, {"model", "eleven_v3"}, {"ovoz", "voice_1"}, {"matn", "Salom dunyo"}};
    if (qoshimcha.is_object()) s.update(qoshimcha);
    return s;
}

class TtsSinovi : public SozlamaSinovi {
protected:
    sinov::SinovServer server;
    std::filesystem::path loyiha = d / "loyiha";

    TtsSinovi() {
        ::setenv("LUMIVAR_URL_ELEVENLABS", server.manzil().c_str(), 1);
        ::setenv("LUMIVAR_URL_GEMINI", server.manzil().c_str(), 1);
    }
    ~TtsSinovi() override {
        ::unsetenv("LUMIVAR_URL_ELEVENLABS");
        ::unsetenv("LUMIVAR_URL_GEMINI");
    }

    void kalit_qoy(const string& xizmat, const string& kalit) {
        ASSERT_TRUE(kalit::kalit_saqla(*sirlar, xizmat, kalit));
    }

    struct Natija {
        Hodisa javob;
        std::vector<std::uint64_t> kutishlar;
    };
    Natija yarat(const json& s) {
        auto j = std::make_shared<JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(
            app.ilova,
            chaqiruv("tts_yarat", {{"papka", loyiha.string()}, {"sorov", s}, {"kanal", {{"__kanal", 3}}}}, j)));
        Natija n{j->yagona_javob(), {}};
        for (const auto& h : j->hodisalar())
            if (h.tur == Hodisa::kanal) n.kutishlar.push_back(h.qiymat.get<std::uint64_t>());
        return n;
    }
    std::filesystem::path yol(const json& s) { return tts::cache_path(loyiha, oqi(s)); }
    json holat(const json& sorovlar) { return hal("tts_holat", {{"papka", loyiha.string()}, {"sorovlar", sorovlar}}); }
    json vaqt(const std::filesystem::path& p) {
        return hal("tts_vaqt", {{"papka", loyiha.string()}, {"yol", p.string()}});
    }
};

TEST(TtsSorov, TekshiruvlarTartibBilan) {
    const string kirill10k = [] {
        string s;
        for (int i = 0; i < 10'000; ++i) s += "д";
        return s;
    }();
    struct Hol {
        json qoshimcha;
        string xabar;  // empty: passes
    };
    const std::vector<Hol> hollar = {
        {{}, ""},
        {{{"xizmat", "openai"}, {"model", "x y"}}, "Bu xizmat hali ulanmagan."},
        {{{"model", "a b"}}, "Model yoki ovoz nomi noto'g'ri."},
        {{{"ovoz", string(101, 'a')}}, "Model yoki ovoz nomi noto'g'ri."},
        {{{"ovoz", ""}}, "Model yoki ovoz nomi noto'g'ri."},
        {{{"matn", " \t\n\u00a0\u3000"}}, "Matn bo'sh."},
        {{{"matn", string("Zero\0uslub\0calm", 15)}}, "Matnda nol belgisi (U+0000) bo'lishi mumkin emas."},
        {{{"matn", kirill10k}}, ""},
        {{{"matn", kirill10k + "д"}}, "Bo'lak juda uzun."},
        {{{"til", "uz"}}, ""},
        {{{"til", ""}}, ""},
        {{{"til", "UZ"}}, "Til kodi noto'g'ri."},
        {{{"til", "abcd"}}, "Til kodi noto'g'ri."},
        {{{"til", "u1"}}, "Til kodi noto'g'ri."},
        {{{"oldingi", string(1000, 'x')}, {"keyingi", string(1000, 'y')}}, ""},
        {{{"keyingi", string(1001, 'y')}}, "Qo'shni matn juda uzun."},
        {{{"uslub", "Calm, warm: narrator's tone - slow"}}, ""},
        {{{"uslub", "Calm voice."}}, "Ovoz uslubi noto'g'ri."},
        {{{"uslub", "voice 2"}}, "Ovoz uslubi noto'g'ri."},
        {{{"sozlama", {{"stability", 0.5}, {"style", 0}, {"speed", 0.7}}}}, ""},
        {{{"sozlama", {{"stability", 0.5}, {"style", 0}, {"speed", 1.2}}}}, ""},
        {{{"sozlama", {{"stability", 0.5}, {"style", 0}, {"speed", 1.21}}}}, "Ovoz sozlamasi chegaradan tashqarida."},
        {{{"sozlama", {{"stability", -0.1}, {"style", 0}, {"speed", 1}}}}, "Ovoz sozlamasi chegaradan tashqarida."},
    };
    for (const auto& h : hollar) {
        auto r = tts::check_voice_request(oqi(sorov("elevenlabs", h.qoshimcha)));
        EXPECT_EQ(r ? string() : r.error(), h.xabar) << h.qoshimcha.dump().substr(0, 80);
    }
}

TEST(TtsSorov, YozuvXatolari) {
    EXPECT_EQ(tts::sorov_oqi(json::array()).error(), "invalid type: array, expected struct Sorov with 9 elements");
    EXPECT_EQ(tts::sorov_oqi({{"xizmat", "gemini"}}).error(), "missing field `model`");
    EXPECT_EQ(tts::sorov_oqi(sorov("gemini", {{"til", 5}})).error(), "invalid type: number, expected a string");
    EXPECT_EQ(tts::sorov_oqi(sorov("gemini", {{"sozlama", {{"stability", 1}}}})).error(), "missing field `style`");
    EXPECT_TRUE(tts::sorov_oqi(sorov("gemini", {{"sozlama", nullptr}})));
}

TEST(TtsSorov, KeshNomi) {
    const auto p = tts::cache_path("/l", oqi(sorov("elevenlabs")));
    EXPECT_TRUE(std::regex_match(p.string(), std::regex("/l/ovoz/tts/elevenlabs-[0-9a-f]{16}\\.mp3"))) << p;
    EXPECT_TRUE(std::regex_match(tts::cache_path("/l", oqi(sorov("gemini"))).string(),
                                 std::regex("/l/ovoz/tts/gemini-[0-9a-f]{16}\\.wav")));
    auto nom = [](const string& x, const json& q) { return tts::cache_path("/l", oqi(sorov(x, q))); };
    EXPECT_EQ(nom("elevenlabs", {}), nom("elevenlabs", {{"oldingi", "a"}, {"keyingi", "b"}}));
    EXPECT_EQ(nom("gemini", {{"til", "uz"}}), nom("gemini", {{"til", "en"}}));
    EXPECT_NE(nom("elevenlabs", {{"til", "uz"}}), nom("elevenlabs", {{"til", "en"}}));
    EXPECT_NE(nom("gemini", {}), nom("gemini", {{"uslub", "calm"}}));
    EXPECT_EQ(nom("elevenlabs", {{"sozlama", {{"stability", 0.5}, {"style", 0}, {"speed", 1}}}}),
              nom("elevenlabs", {{"sozlama", {{"stability", 0.5000001}, {"style", 0}, {"speed", 1}}}}));
    EXPECT_NE(nom("elevenlabs", {}),
              nom("elevenlabs", {{"sozlama", {{"stability", 0.5}, {"style", 0}, {"speed", 1}}}}));
    // The zero bytes keep neighbouring fields apart.
    EXPECT_NE(nom("gemini", {{"model", "ab"}, {"ovoz", "c"}}), nom("gemini", {{"model", "a"}, {"ovoz", "bc"}}));
}

TEST(TtsSorov, KeshFayliHajmi) {
    TempDir d;
    const std::vector<std::pair<string, std::size_t>> hollar = {
        {"a.mp3", 1599}, {"b.mp3", 1600}, {"c.wav", 4843}, {"e.wav", 4844}};
    for (const auto& [nom, hajm] : hollar) write_bytes(d / nom, string(hajm, 'x'));
    EXPECT_FALSE(tts::cache_valid(d / "a.mp3"));
    EXPECT_TRUE(tts::cache_valid(d / "b.mp3"));
    EXPECT_FALSE(tts::cache_valid(d / "c.wav"));
    EXPECT_TRUE(tts::cache_valid(d / "e.wav"));
    EXPECT_FALSE(tts::cache_valid(d / "yoq.mp3"));
}

TEST(TtsFormat, ElevenLabsJavobi) {
    auto tana = [](const string& audio, const json& vaqt = kVaqtlar) {
        return json{{"audio_base64", tts_base64(audio)}, {"alignment", vaqt}}.dump();
    };
    auto xabar = [](Natija<tts::Ovoz> r) { return r ? string() : r.error(); };
    EXPECT_EQ(xabar(tts::read_elevenlabs_reply("<html>")), "Xizmat javobida ovoz yo'q. Keyinroq urinib ko'ring.");
    EXPECT_EQ(xabar(tts::read_elevenlabs_reply(R"({"audio_base64":5})")),
              "Xizmat javobida ovoz yo'q. Keyinroq urinib ko'ring.");
    EXPECT_EQ(xabar(tts::read_elevenlabs_reply(R"({"audio_base64":"@@@"})")), "Xizmat buzilgan ovoz qaytardi.");
    EXPECT_EQ(xabar(tts::read_elevenlabs_reply(tana(mp3(1599)))), "Xizmat kutilmagan formatda ovoz qaytardi.");
    EXPECT_EQ(xabar(tts::read_elevenlabs_reply(tana(string(2000, 'a')))), "Xizmat kutilmagan formatda ovoz qaytardi.");
    auto r = tts::read_elevenlabs_reply(tana(mp3()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->baytlar, mp3());
    EXPECT_EQ(r->vaqtlar, kVaqtlar);
    EXPECT_TRUE(tts::read_elevenlabs_reply(tana("ID3" + string(1597, 'x'))));
    json notekis = kVaqtlar;
    notekis["character_end_times_seconds"] = {0.1};
    r = tts::read_elevenlabs_reply(tana(mp3(), notekis));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->vaqtlar);
}

TEST(TtsFormat, GeminiJavobi) {
    const string yoq = "Xizmat javobida ovoz yo'q. Matnni o'zgartirib ko'ring yoki keyinroq urining.";
    auto xabar = [](Natija<tts::Ovoz> r) { return r ? string() : r.error(); };
    EXPECT_EQ(xabar(tts::read_gemini_reply("nope")), yoq);
    json boshqa_qadam = gemini_tanasi(wav());
    boshqa_qadam["steps"][0]["type"] = "thought";
    EXPECT_EQ(xabar(tts::read_gemini_reply(boshqa_qadam.dump())), yoq);
    EXPECT_EQ(xabar(tts::read_gemini_reply(gemini_tanasi(wav(4843)).dump())),
              "Xizmat kutilmagan formatda ovoz qaytardi.");
    json ikki = gemini_tanasi(wav(5000));
    ikki["steps"].push_back(gemini_tanasi(wav())["steps"][0]);
    auto r = tts::read_gemini_reply(ikki.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->baytlar, wav());  // the later model output
    EXPECT_FALSE(r->vaqtlar);
}

// Each status gives its sentence with the service's own words after it, masked (and in the program's
// log).
TEST(TtsFormat, ElevenLabsXatolari) {
    struct Hol {
        long status;
        string tana;
        string xabar;
        tarmoq::XatoSinfi sinf;
        bool kutadi;
        string jurnal;
    };
    const string kredit = "ElevenLabs krediti yetmadi: hisobingizni tekshiring. ";
    const std::vector<Hol> hollar = {
        {402, "", kredit, tarmoq::XatoSinfi::limit, false, ""},
        {400, R"({"detail":{"code":"quota_exceeded","message":"no credits"}})", kredit + "no credits", tarmoq::XatoSinfi::limit, false,
         "xizmat javobi (kod 400): no credits\n"},
        {401, string(R"({"detail":{"status":"invalid_api_key","message":"bad )") + kKalit + "\"}}",
         "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: bad ***", tarmoq::XatoSinfi::boshqa, false, ""},
        {403, R"({"detail":"nope"})", "Bu amalga ruxsat yo'q: ElevenLabs'da kalit ruxsati va tarifni tekshiring. nope",
         tarmoq::XatoSinfi::boshqa, false, "xizmat javobi (kod 403): nope\n"},
        {403, R"({"detail":{"message":"key SK-EL-0123456 has no access"}})",
         "Bu amalga ruxsat yo'q: ElevenLabs'da kalit ruxsati va tarifni tekshiring. key *** has no access",
         tarmoq::XatoSinfi::boshqa, false, "xizmat javobi (kod 403): key *** has no access\n"},
        {404, R"({"detail":[{"msg":"a"},{"msg":"b"},5]})", "Ovoz yoki model topilmadi: boshqasini tanlang. a; b",
         tarmoq::XatoSinfi::boshqa, false, "xizmat javobi (kod 404): a; b\n"},
        {429, "", "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", tarmoq::XatoSinfi::limit, true, ""},
        {500, string(R"({"detail":{"message":"busy with )") + kKalit + "\"}}", "Xizmat vaqtincha ishlamayapti (kod 500). busy with ***",
         tarmoq::XatoSinfi::boshqa, true, "xizmat javobi (kod 500): busy with ***\n"},
        {418, "", "Xizmat so'rovni rad etdi (kod 418). ", tarmoq::XatoSinfi::boshqa, false, ""},
    };
    for (const auto& h : hollar) {
        testing::internal::CaptureStderr();
        const auto x = tts::classify_elevenlabs_failure(h.status, h.tana, kKalit, std::nullopt, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), h.jurnal) << h.status;
        EXPECT_EQ(x.xabar, h.xabar) << h.status;
        EXPECT_EQ(x.sinf, h.sinf) << h.status;
        EXPECT_EQ(x.kutish.has_value(), h.kutadi) << h.status;
        if (h.sinf == tarmoq::XatoSinfi::limit) {
            EXPECT_EQ(x.sovish, 60u);
        }
    }
    EXPECT_EQ(tts::read_elevenlabs_error(R"({"detail":{"code":"a","status":"b"}})", "").tur, "a b");
}

TEST(TtsFormat, TarmoqXatolari) {
    EXPECT_EQ(tts::speech_network_error("Couldn't connect to server", kKalit),
              "Internetga ulanib bo'lmadi. Qayta bossangiz, tayyor bo'laklar saqlanib qoladi.");
    EXPECT_EQ(tts::speech_network_error("Operation timed out after 300000 milliseconds", kKalit),
              "Xizmat vaqtida javob bermadi. Qayta bossangiz, tayyor bo'laklar saqlanib qoladi.");
    EXPECT_EQ(tts::speech_network_error(string("SSL fail ") + kKalit, kKalit), "Tarmoq xatosi: xavfsiz ulanish o'rnatilmadi.");
}

TEST_F(TtsSinovi, ElevenLabsBolagiKeshlanadiVaVaqtlarYoziladi) {
    kalit_qoy("elevenlabs", kKalit);
    server.yol("/v1/text-to-speech/voice_1/with-timestamps", eleven_javobi());
    const json s = sorov("elevenlabs", {{"til", "uz"}, {"oldingi", "Oldin"}, {"uslub", "calm"},
                                        {"sozlama", {{"stability", 0.5}, {"style", 0.25}, {"speed", 1}}}});
    EXPECT_EQ(holat(json::array({s})), json::array({false}));

    auto r = yarat(s);
    EXPECT_EQ(qiymat(r.javob), (json{{"yol", yol(s).string()}, {"keshdan", false}}));
    EXPECT_EQ(r.javob.xom, tartibli_json({{"yol", yol(s).string()}, {"keshdan", false}}).dump()) << "yol comes first";
    ASSERT_EQ(server.sorovlar().size(), 1u);
    const auto sorovlar = server.sorovlar();
    const auto& so = sorovlar[0];
    EXPECT_EQ(so.usul, "POST");
    EXPECT_EQ(so.yol, "/v1/text-to-speech/voice_1/with-timestamps?output_format=mp3_44100_128");
    EXPECT_EQ(so.sarlavha("xi-api-key"), kKalit);
    EXPECT_EQ(so.sarlavha("content-type"), "application/json");
    EXPECT_EQ(json::parse(so.tana),
              (json{{"text", "Salom dunyo"}, {"model_id", "eleven_v3"}, {"language_code", "uz"},
                    {"previous_text", "Oldin"},
                    {"voice_settings", {{"stability", 0.5}, {"style", 0.25}, {"speed", 1.0}}}}));
    EXPECT_EQ(read_bytes(yol(s)), mp3());
    EXPECT_EQ(vaqt(yol(s)), kVaqtlar);
    EXPECT_EQ(holat(json::array({s, sorov("elevenlabs", {{"matn", "boshqa"}})})), json::array({true, false}));

    // The second call is answered from the cache, also once the key is gone.
    ASSERT_TRUE(kalit::kalit_ochir(*sirlar, "elevenlabs"));
    r = yarat(s);
    EXPECT_EQ(qiymat(r.javob), (json{{"yol", yol(s).string()}, {"keshdan", true}}));
    EXPECT_EQ(server.sorovlar().size(), 1u);
}

TEST_F(TtsSinovi, VaqtsizYangiOvozEskiVaqtlarniQoldirmaydi) {
    kalit_qoy("elevenlabs", kKalit);
    const json s = sorov("elevenlabs");
    // An earlier file too small to count, with its timings beside it.
    fs::create_directories(yol(s).parent_path());
    write_bytes(yol(s), mp3(100));
    write_bytes(tts::sidecar_path(yol(s)), kVaqtlar.dump());
    json notekis = kVaqtlar;
    notekis["character_end_times_seconds"] = {0.1};
    server.yol("/v1/text-to-speech/voice_1/with-timestamps", eleven_javobi(mp3(), notekis));

    auto r = yarat(s);
    EXPECT_EQ(qiymat(r.javob), (json{{"yol", yol(s).string()}, {"keshdan", false}}));
    EXPECT_EQ(read_bytes(yol(s)), mp3());
    EXPECT_FALSE(fs::exists(tts::sidecar_path(yol(s))));
    EXPECT_EQ(vaqt(yol(s)), nullptr);
}

TEST_F(TtsSinovi, GeminiBolagiWavBolibYoziladi) {
    kalit_qoy("gemini", "AIza-gem-1");
    server.yol("/v1beta/interactions", json_javob(gemini_tanasi(wav())));
    const json s = sorov("gemini", {{"model", "gemini-tts"}, {"ovoz", "Kore"}, {"uslub", "calm"}, {"til", "uz"}});
    auto r = yarat(s);
    EXPECT_EQ(qiymat(r.javob), (json{{"yol", yol(s).string()}, {"keshdan", false}}));
    ASSERT_EQ(server.sorovlar().size(), 1u);
    EXPECT_EQ(server.sorovlar()[0].sarlavha("x-goog-api-key"), "AIza-gem-1");
    EXPECT_EQ(json::parse(server.sorovlar()[0].tana),
              (json{{"model", "gemini-tts"},
                    {"input", {{{"type", "user_input"},
                                {"content", {{{"type", "text"}, {"text", "Salom dunyo"},
                                              {"annotations", {{{"type", "speech_metadata"}, {"style", "calm"}}}}}}}}}},
                    {"response_format", {{"type", "audio"}}},
                    {"generation_config", {{"speech_config", {{{"voice", "Kore"}}}}}}}));
    EXPECT_EQ(read_bytes(yol(s)), wav());
    EXPECT_FALSE(std::filesystem::exists(tts::sidecar_path(yol(s))));
    EXPECT_EQ(vaqt(yol(s)), nullptr);
}

TEST_F(TtsSinovi, GeminiLimitdaKeyingiKalitgaOtadi) {
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "AIza-gem-1"));
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "AIza-gem-2"));
    server.yol("/v1beta/interactions", [](const sinov::Sorov& so) {
        if (so.sarlavha("x-goog-api-key") == "AIza-gem-1")
            return json_javob({{"error", {{"message", "Quota exceeded"}, {"status", "RESOURCE_EXHAUSTED"}}}}, 429);
        return json_javob(gemini_tanasi(wav()));
    });
    auto r = yarat(sorov("gemini"));
    EXPECT_EQ(qiymat(r.javob)["keshdan"], false);
    EXPECT_EQ(server.sorovlar().size(), 2u);
    EXPECT_TRUE(r.kutishlar.empty());
}

TEST_F(TtsSinovi, XizmatXatolari) {
    kalit_qoy("elevenlabs", kKalit);
    struct Hol {
        sinov::Javob javob;
        string xabar;
    };
    const std::vector<Hol> hollar = {
        {json_javob(json::object(), 402), "[limit] ElevenLabs krediti yetmadi: hisobingizni tekshiring. "},
        {json_javob({{"detail", {{"code", "insufficient_credits"}, {"message", "top up"}}}}, 400),
         "[limit] ElevenLabs krediti yetmadi: hisobingizni tekshiring. top up"},
        {json_javob({{"detail", {{"message", string("invalid key ") + kKalit}}}}, 401),
         "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: invalid key ***"},
        {eleven_javobi(mp3(1599)), "Xizmat kutilmagan formatda ovoz qaytardi."},
        // A reply announcing 10 GiB is refused on its headers as too large, not as a lost connection.
        {sinov::Javob{.sarlavhalar = {{"Content-Length", "10737418240"}}, .uzunliksiz = true},
         "Xizmat javobi juda katta (64 MB dan ortiq). Qayta urinib ko'ring."},
    };
    for (const auto& h : hollar) {
        server.yol("/v1/text-to-speech/voice_1/with-timestamps", h.javob);
        const auto r = yarat(sorov("elevenlabs"));
        EXPECT_EQ(matn(r.javob), h.xabar);
        EXPECT_EQ(matn(r.javob).find(kKalit), string::npos);
        EXPECT_FALSE(std::filesystem::exists(yol(sorov("elevenlabs"))));
    }
    EXPECT_EQ(server.sorovlar().size(), hollar.size());  // every failure here is final
}

TEST_F(TtsSinovi, QaytaUrinishlarVaLimitBelgisi) {
    // A server error waits, is reported on the channel, and the next attempt succeeds.
    kalit_qoy("elevenlabs", kKalit);
    int n = 0;
    server.yol("/v1/text-to-speech/voice_1/with-timestamps", [&n](const sinov::Sorov&) {
        if (n++ == 0) return json_javob(json::object(), 500, {{"Retry-After", "1"}});
        return eleven_javobi();
    });
    auto r = yarat(sorov("elevenlabs"));
    EXPECT_EQ(qiymat(r.javob)["keshdan"], false);
    EXPECT_EQ(r.kutishlar, std::vector<std::uint64_t>{1});

    // A rate limit that outlasts three attempts ends with the limit mark.
    kalit_qoy("gemini", "AIza-gem-1");
    server.yol("/v1beta/interactions",
               json_javob({{"error", {{"message", "slow down"}}}}, 429, {{"Retry-After", "1"}}));
    r = yarat(sorov("gemini"));
    EXPECT_EQ(matn(r.javob), "[limit] Xizmat limiti tugadi: keyinroq urinib ko'ring. slow down");
    EXPECT_EQ(r.kutishlar, (std::vector<std::uint64_t>{1, 1}));
    EXPECT_EQ(server.sorovlar().size(), 5u);
}

TEST_F(TtsSinovi, KalitAlmashishiUrinishSanalmaydiHarKalitUrinishdaBirMarta) {
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "AIza-gem-1"));
    ASSERT_TRUE(kalit::kalit_qosh(*sirlar, "gemini", "AIza-gem-2"));
    std::atomic<int> soni{0};
    server.yol("/v1beta/interactions", [&](const sinov::Sorov&) {
        // A run that would not end by itself is cancelled here, so that the count below shows it.
        if (++soni > 6) app.ilova.holatlar.ol<Tts>().bekor.bekor();
        return json_javob({{"error", {{"message", "slow down"}}}}, 429, {{"Retry-After", "1"}});
    });
    const auto r = yarat(sorov("gemini"));
    // Three attempts with a wait between each; within one, each of the two keys at most once.
    EXPECT_GT(server.sorovlar().size(), 3u);
    EXPECT_LE(server.sorovlar().size(), 6u);
    EXPECT_EQ(r.kutishlar, (std::vector<std::uint64_t>{1, 1}));
    EXPECT_EQ(matn(r.javob), "[limit] Xizmat limiti tugadi: keyinroq urinib ko'ring. slow down");
}

TEST_F(TtsSinovi, KalitYoqVaUlanishYoq) {
    EXPECT_EQ(matn(yarat(sorov("gemini")).javob), "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.");
    EXPECT_EQ(matn(yarat(sorov("gemini", {{"model", "a b"}})).javob), "Model yoki ovoz nomi noto'g'ri.");
    kalit_qoy("elevenlabs", kKalit);
    int port = 0;
    {
        sinov::SinovServer yopiq;
        port = yopiq.port();
    }
    ::setenv("LUMIVAR_URL_ELEVENLABS", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    EXPECT_EQ(matn(yarat(sorov("elevenlabs")).javob),
              "Internetga ulanib bo'lmadi. Qayta bossangiz, tayyor bo'laklar saqlanib qoladi.");
}

TEST_F(TtsSinovi, KutishPaytidaBekor) {
    kalit_qoy("gemini", "AIza-gem-1");
    server.yol("/v1beta/interactions",
               sinov::Javob{.status = 503, .sarlavhalar = {{"Retry-After", "20"}}, .tana = "busy"});
    // A cancel given before the request starts does not stop it.
    EXPECT_EQ(chaqir("tts_bekor").qiymat, nullptr);
    // The cancel comes once the call has been answered with its wait, so that it falls inside it.
    std::thread bekor([this] {
        while (server.sorovlar().empty()) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms);
        bir_javob(app.ilova, "tts_bekor");
    });
    const auto boshi = std::chrono::steady_clock::now();
    auto r = yarat(sorov("gemini"));
    const auto otdi = std::chrono::steady_clock::now() - boshi;
    bekor.join();
    EXPECT_EQ(matn(r.javob), "bekor");
    EXPECT_EQ(r.kutishlar, std::vector<std::uint64_t>{20});
    EXPECT_LT(otdi, 10s) << "half the 20 s it was told to wait";
    EXPECT_EQ(server.sorovlar().size(), 1u);
}

TEST_F(TtsSinovi, TtsVaqtFaqatElevenLabsFaylini) {
    const json s = sorov("elevenlabs");
    std::filesystem::create_directories(yol(s).parent_path());
    write_bytes(yol(s), mp3());
    EXPECT_EQ(vaqt(yol(s)), nullptr);  // no sidecar
    write_bytes(tts::sidecar_path(yol(s)), "{bad");
    EXPECT_EQ(vaqt(yol(s)), nullptr);
    write_bytes(tts::sidecar_path(yol(s)), kVaqtlar.dump());
    EXPECT_EQ(vaqt(yol(s)), kVaqtlar);
    // Through another spelling of the same folder it is the same file.
    EXPECT_EQ(vaqt(loyiha / "ovoz" / ".." / "ovoz" / "tts" / yol(s).filename()), kVaqtlar);

    const auto tashqarida = loyiha / "ovoz" / yol(s).filename();
    write_bytes(tashqarida, mp3());
    write_bytes(tts::sidecar_path(tashqarida), kVaqtlar.dump());
    EXPECT_EQ(vaqt(tashqarida), nullptr);
    const auto wavfayl = loyiha / "ovoz" / "tts" / "elevenlabs-0000000000000000.wav";
    write_bytes(wavfayl, wav());
    write_bytes(tts::sidecar_path(wavfayl), kVaqtlar.dump());
    EXPECT_EQ(vaqt(wavfayl), nullptr);
    EXPECT_EQ(vaqt(loyiha / "yoq.mp3"), nullptr);
}

TEST_F(TtsSinovi, HolatTekshiruvXatosiButunBuyruqniTugatadi) {
    const json sorovlar = {sorov("gemini"), sorov("gemini", {{"til", "X"}})};
    EXPECT_EQ(rad("tts_holat", {{"papka", loyiha.string()}, {"sorovlar", sorovlar}}),
              "Til kodi noto'g'ri.");
    EXPECT_EQ(holat(json::array()), json::array());
}

TEST_F(TtsSinovi, MatnFayliYoziladi) {
    EXPECT_EQ(hal("tts_matn_yoz", {{"papka", loyiha.string()}, {"matn", "birinchi"}}), nullptr);
    EXPECT_EQ(hal("tts_matn_yoz", {{"papka", loyiha.string()}, {"matn", "ikkinchi"}}), nullptr);
    EXPECT_EQ(read_bytes(loyiha / "ovoz" / "tts-matn.txt"), "ikkinchi");
    EXPECT_FALSE(std::filesystem::exists(loyiha / "ovoz" / "tts-matn.txt.yangi"));
}

TEST_F(TtsSinovi, DiktorFayllariDialogdanTanlanadi) {
    app.dialoglar->fayllar_javoblari.push_back(std::vector<std::string>{"/a/1.wav", "file:///a/%D0%B1.mp3"});
    EXPECT_EQ(hal("ovoz_tanla", {{"sarlavha", "Diktor ovozi fayllarini tanlash"}}), (json{"/a/1.wav", "/a/б.mp3"}));
    EXPECT_EQ(hal("ovoz_tanla", {{"sarlavha", "Yana"}}), json::array());
    EXPECT_EQ(app.dialoglar->sarlavhalar, (std::vector<std::string>{"Diktor ovozi fayllarini tanlash", "Yana"}));
}

TEST_F(TtsSinovi, OvozlarRoyxatiSahifaMaSahifa) {
    EXPECT_EQ(rad("tts_ovozlar", json::object()), "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.");
    kalit_qoy("elevenlabs", kKalit);
    server.yol("/v2/voices", [](const sinov::Sorov& so) {
        if (so.yol.find("next_page_token=t%2F2") == string::npos)
            return json_javob({{"voices",
                                {{{"voice_id", "v1"}, {"name", "Ali"}, {"category", "premade"}},
                                 {{"voice_id", "bad id"}, {"name", "X"}},
                                 {{"voice_id", "v2"}, {"category", 3}}}},
                               {"has_more", true},
                               {"next_page_token", "t/2"}});
        return json_javob({{"voices", {{{"voice_id", "v3"}, {"name", "Vali"}, {"category", "cloned"}}}},
                           {"has_more", false}});
    });
    EXPECT_EQ(hal("tts_ovozlar", json::object()),
              (json{{{"id", "v1"}, {"nom", "Ali"}, {"tur", "premade"}},
                    {{"id", "v2"}, {"nom", "v2"}, {"tur", ""}},
                    {{"id", "v3"}, {"nom", "Vali"}, {"tur", "cloned"}}}));
    const auto so = server.sorovlar();
    ASSERT_EQ(so.size(), 2u);
    EXPECT_EQ(so[0].yol, "/v2/voices?page_size=100");
    EXPECT_EQ(so[0].usul, "GET");
    EXPECT_EQ(so[0].sarlavha("xi-api-key"), kKalit);

    server.yol("/v2/voices", json_javob({{"detail", {{"message", "no"}}}}, 401));
    EXPECT_EQ(rad("tts_ovozlar", json::object()), "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: no");
    server.yol("/v2/voices", sinov::Javob{.tana = "<html>"});
    EXPECT_EQ(rad("tts_ovozlar", json::object()), "Xizmat kutilmagan javob qaytardi.");
}

}  // namespace
}  // namespace lumivar::test
