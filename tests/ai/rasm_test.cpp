// rasm_yarat through the dispatcher against a loopback Gemini, and the image request's pieces on their own.
#include "ai/rasm.hpp"

#include "kalit/kalit_ombori.hpp"
#include "support/base64.hpp"
#include "support/buyruq_sinovi.hpp"
#include "support/sinov_server.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lumivar::test {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using std::string;
namespace fs = std::filesystem;

const string kKalit = "AIza-SIRLI-KALIT-1";
const string kKalit2 = "AIza-SIRLI-KALIT-2";
const string kYol = "/v1beta/interactions";
// The explicit length 8 makes this exactly the PNG signature; the table of answers further down
// cuts it to 7 bytes to get a picture of unknown type.
const string kPng = string("\x89PNG\r\n\x1A\n", 8) + "png-ichi";
// The text after the last escape must not start with a hex digit: a hex escape takes every hex
// digit that follows it, and "j" ends it here.
const string kJpeg = "\xFF\xD8\xFF\xE0jpeg-ichi";


using sinov::json_javob;

// Wraps blocks in a step of type "model_output". The answer reader takes pictures and text from
// such steps and passes over a "thought" step, so the type matters.
json qadam(json bloklar) { return {{"type", "model_output"}, {"content", std::move(bloklar)}}; }
// The MIME type says JPEG whatever the bytes are. A PNG sent through here must still be stored as
// .png, which shows that the extension comes from the bytes and not from the service's label.
json rasm_bloki(std::string_view baytlar) {
    return {{"type", "image"}, {"mime_type", "image/jpeg"}, {"data", base64(baytlar)}};
}
json matn_bloki(const string& matn) { return {{"type", "text"}, {"text", matn}}; }
json javob_bilan(json bloklar) {
    return {{"status", "completed"}, {"steps", json::array({qadam(std::move(bloklar))})}};
}
json rasm_javobi(std::string_view baytlar) { return javob_bilan(json::array({rasm_bloki(baytlar)})); }

// Keys in the argument replace the defaults one by one, and new ones such as "model" or
// "namunalar" are added. A field can't be removed this way, so the case of a missing ratio builds
// its request by hand.
json sorov(json ustiga = json::object()) {
    json s = {{"matn", "Qal'a tepasida oy"}, {"nisbat", "16:9"}, {"olcham", "2K"}};
    s.update(ustiga);
    return s;
}

// Runs rasm_yarat against a local server with a project folder of its own. A test stores its keys,
// sets the server's answer, calls yarat, then reads the settlement, the channel messages and the
// requests the server received.
class RasmYarat : public BuyruqSinovi {
protected:
    sinov::SinovServer server;
    fs::path loyiha = d / "loyiha";
    // Belongs to the latest yarat call and is null before the first, so kanal_xabarlari may be
    // asked only after a call.
    std::shared_ptr<JavobchiDublyori> javobchi;

    RasmYarat() {
        // The same root under which sozlama_yoz writes the settings and the first test looks for
        // the usage file.
        app.papkalar->ildiz = d / "ildiz";
        ::setenv("LUMIVAR_URL_GEMINI", server.manzil().c_str(), 1);
        fs::create_directories(loyiha);
        // Makes the folder count as a project. A call given a folder without one is refused, as
        // the test of storage errors shows.
        std::ofstream(loyiha / "loyiha.json") << "{}";
    }
    // The environment belongs to the whole process, so the address is taken back before a later
    // test could read the address of a server that is gone.
    ~RasmYarat() override { ::unsetenv("LUMIVAR_URL_GEMINI"); }

    // Keys are added in the order given, and the first is the one tried first. A failed assertion
    // leaves only this helper, not the test that called it.
    void kalitlar(std::initializer_list<string> k) {
        for (const auto& kalit : k) ASSERT_TRUE(kalit::kalit_qosh(*app.sirlar, "gemini", kalit));
    }
    // Replaces the whole settings file. The temporary stream is closed at the end of its
    // statement, so the text is on disk before the next call reads it.
    void sozlama_yoz(const json& s) {
        const auto papka = d / "ildiz" / kIdentifikator;
        fs::create_directories(papka);
        std::ofstream(papka / "ai.json") << s.dump();
    }
    // One rasm_yarat call with a channel; its settlement.
    Hodisa yarat(const json& s, const string& sahna = "S001", const fs::path& papka = {}) {
        // A new recorder for each call, so the messages of an earlier call in the same test don't
        // show up in a later check.
        javobchi = std::make_shared<JavobchiDublyori>();
        // An empty folder argument means the fixture's own project. The channel id 7 is what the
        // retry test expects back on each message.
        const json args = {{"papka", (papka.empty() ? loyiha : papka).string()},
                           {"sahna", sahna},
                           {"sorov", s},
                           {"kanal", {{"__kanal", 7}}}};
        return javob_ol(chaqiruv("rasm_yarat", args, javobchi));
    }
    // Picks the channel messages out of the last call's events in the order they came; the
    // settlement and other events are left out.
    std::vector<json> kanal_xabarlari() const {
        std::vector<json> out;
        for (const auto& h : javobchi->hodisalar())
            if (h.tur == Hodisa::kanal) out.push_back(h.qiymat);
        return out;
    }
    json oxirgi_tana() const { return json::parse(server.sorovlar().back().tana); }
};

TEST_F(RasmYarat, RasmSahnaningKeyingiBoshVariantigaSaqlanadi) {
    kalitlar({kKalit});
    sozlama_yoz({{"rasmOlcham", "4K"}});
    fs::create_directories(loyiha / "rasm");
    // Variant 1 is taken by a .png while the new picture is a JPEG. The number must still move on
    // to 2, so a variant is taken whatever its extension is.
    std::ofstream(loyiha / "rasm" / "S001.png") << "eski";
    server.yol(kYol, json_javob(rasm_javobi(kJpeg)));

    // Blank model and size take the settings' (the default model and the stored 4K).
    const json javob = qiymat(yarat(sorov({{"model", "  "}, {"olcham", " "}})));
    const fs::path yol = loyiha / "rasm" / "S001-2.jpg";
    EXPECT_EQ(javob, yol.string());
    EXPECT_EQ(read_bytes(yol), kJpeg);
    EXPECT_EQ(read_bytes(loyiha / "rasm" / "S001.png"), "eski");

    const auto sorovlar = server.sorovlar();
    ASSERT_EQ(sorovlar.size(), 1u);
    EXPECT_EQ(sorovlar[0].usul, "POST");
    EXPECT_EQ(sorovlar[0].yol, kYol);
    EXPECT_EQ(sorovlar[0].sarlavha("x-goog-api-key"), kKalit);
    EXPECT_EQ(sorovlar[0].sarlavha("api-revision"), "2026-05-20");
    // Without samples the prompt goes as a plain string. The size is the stored 4K, since the
    // blank one in the request gives way to the settings.
    EXPECT_EQ(json::parse(sorovlar[0].tana),
              json({{"model", "gemini-nano-banana-2.1"},
                    {"input", "Qal'a tepasida oy"},
                    {"response_format",
                     {{"type", "image"}, {"mime_type", "image/jpeg"}, {"aspect_ratio", "16:9"}, {"image_size", "4K"}}},
                    {"generation_config", {{"thinking_level", "minimal"}}}}));
    EXPECT_TRUE(kanal_xabarlari().empty());

    // Another model with samples: the prompt and the samples as blocks, no thinking setting. The same
    // request draws again and stores the next variant with the new bytes' extension.
    server.yol(kYol, json_javob(rasm_javobi(kPng)));
    const json namuna = {{"tur", "image/webp"}, {"data", base64("webp")}};
    const json ikki_namuna = {{"model", "gemini-3-pro-image"}, {"nisbat", "9:16"}, {"namunalar", {namuna, namuna}}};
    // The size here is the request's own 2K, and it wins over the stored 4K. The variant goes on
    // to 3 because S001.png and S001-2.jpg both exist by now.
    EXPECT_EQ(qiymat(yarat(sorov(ikki_namuna))),
              (loyiha / "rasm" / "S001-3.png").string());
    EXPECT_EQ(oxirgi_tana(),
              json({{"model", "gemini-3-pro-image"},
                    {"input",
                     {matn_bloki("Qal'a tepasida oy"),
                      {{"type", "image"}, {"mime_type", "image/webp"}, {"data", base64("webp")}},
                      {{"type", "image"}, {"mime_type", "image/webp"}, {"data", base64("webp")}}}},
                    {"response_format",
                     {{"type", "image"},
                      {"mime_type", "image/jpeg"},
                      {"aspect_ratio", "9:16"},
                      {"image_size", "2K"}}}}));
    EXPECT_EQ(read_bytes(loyiha / "rasm" / "S001-3.png"), kPng);

    // Image calls are not counted in the usage file.
    EXPECT_FALSE(fs::exists(d / "ildiz" / kIdentifikator / "ai-sarf.json"));
}

TEST_F(RasmYarat, TekshiruvlarTarmoqqaChiqmasdanRadEtadi) {
    // Each sample is 5,242,880 Base64 characters, which decode to 3,932,160 bytes. Four make
    // 20,971,520 characters or 15,728,640 bytes, and the type is an accepted one, so only the
    // total can be refused.
    const json katta_namuna = {{"tur", "image/png"}, {"data", string(5'242'880, 'A')}};
    const json namuna = {{"tur", "image/png"}, {"data", base64(kPng)}};
    struct Hol {
        const char* nomi;
        json sorov;
        string xabar;
    };
    // Each case spoils one thing in a request that is otherwise good, so the message shows which
    // check spoke. The case with both a bad model and an empty prompt settles the order of those
    // two checks.
    const Hol hollar[] = {
        {"model with a space", sorov({{"model", "gemini 3"}}), "Rasm modeli noto'g'ri: Sozlamalarda tekshiring."},
        {"model of 101 bytes", sorov({{"model", string(101, 'm')}}), "Rasm modeli noto'g'ri: Sozlamalarda tekshiring."},
        {"blank prompt", sorov({{"matn", " \n\t"}}), "Rasm prompti bo'sh yoki juda uzun."},
        {"prompt too long", sorov({{"matn", string(400'001, 'a')}}), "Rasm prompti bo'sh yoki juda uzun."},
        {"ratio 4:3", sorov({{"nisbat", "4:3"}}), "Rasm nisbati yoki o'lchami noto'g'ri."},
        {"size 8K", sorov({{"olcham", "8K"}}), "Rasm nisbati yoki o'lchami noto'g'ri."},
        {"lower-case size", sorov({{"olcham", "2k"}}), "Rasm nisbati yoki o'lchami noto'g'ri."},
        {"five samples", sorov({{"namunalar", json::array({namuna, namuna, namuna, namuna, namuna})}}),
         "Ko'pi bilan 4 ta personaj namunasi."},
        {"four samples of 5 MiB",
         sorov({{"namunalar", json::array({katta_namuna, katta_namuna, katta_namuna, katta_namuna})}}),
         "Rasmlar jami juda katta (15 MB gacha)."},
        {"a GIF sample", sorov({{"namunalar", {{{"tur", "image/gif"}, {"data", base64("GIF8")}}}}}),
         "1-rasm turi qo'llanmaydi: JPEG, PNG yoki WebP bo'lsin."},
        {"the model is checked before the prompt", sorov({{"model", "x y"}, {"matn", ""}}),
         "Rasm modeli noto'g'ri: Sozlamalarda tekshiring."},
        {"a missing ratio", json({{"matn", "a"}, {"olcham", "2K"}}),
         "invalid args `sorov` for command `rasm_yarat`: missing field `nisbat`"},
    };
    // Without a stored key nothing else is looked at.
    EXPECT_EQ(matn(yarat(sorov({{"nisbat", "4:3"}}))), "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.");
    // The keys are stored only after the first call, which needs an empty store. With a key
    // already there, that call would have been answered with the ratio's message instead.
    kalitlar({kKalit});
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        EXPECT_EQ(matn(yarat(h.sorov)), h.xabar);
    }
    // Checked once after the loop, so it covers every case as well as the call without a key.
    EXPECT_TRUE(server.sorovlar().empty());
    // A refused request must not leave even an empty picture folder in the project.
    EXPECT_FALSE(fs::exists(loyiha / "rasm"));
}

TEST_F(RasmYarat, LimitdaKanalgaKutishniAytibQaytaUrinadi) {
    kalitlar({kKalit});
    // Atomic because the handler may run on another thread than the test.
    std::atomic<int> n{0};
    server.yol(kYol, [&](const sinov::Sorov&) {
        if (n++ == 0) return sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "1"}}, .tana = "{}"};
        return json_javob(rasm_javobi(kPng));
    });
    const auto boshlanish = std::chrono::steady_clock::now();
    EXPECT_EQ(qiymat(yarat(sorov())), (loyiha / "rasm" / "S001.png").string());
    // The wait must last at least the second named in Retry-After; a retry at once would make this
    // fail.
    EXPECT_GE(std::chrono::steady_clock::now() - boshlanish, 1s);
    // The channel message is the wait in whole seconds, sent once because only the first attempt
    // was refused.
    EXPECT_EQ(kanal_xabarlari(), std::vector<json>{json(1)});
    for (const auto& h : javobchi->hodisalar())
        if (h.tur == Hodisa::kanal) {
            EXPECT_EQ(h.kanal_id, 7u);
        }
    EXPECT_EQ(server.sorovlar().size(), 2u);
}

TEST_F(RasmYarat, LimitdagiKalitOrniniBoshqaKalitDarholOladi) {
    kalitlar({kKalit, kKalit2});
    server.yol(kYol, [&](const sinov::Sorov& s) {
        // Only the first key is refused, so a picture can come back only if the call changes keys.
        // With no wait in between, the channel stays empty.
        if (s.sarlavha("x-goog-api-key") == kKalit)
            return json_javob({{"error", {{"message", "Quota exceeded for " + kKalit}}}}, 429);
        return json_javob(rasm_javobi(kJpeg));
    });
    EXPECT_EQ(qiymat(yarat(sorov())), (loyiha / "rasm" / "S001.jpg").string());
    EXPECT_TRUE(kanal_xabarlari().empty());
    const auto sorovlar = server.sorovlar();
    ASSERT_EQ(sorovlar.size(), 2u);
    EXPECT_EQ(sorovlar[1].sarlavha("x-goog-api-key"), kKalit2);
    // The windows hear about the change of key exactly once, in an event of its own and not
    // through the call's channel.
    ASSERT_EQ(app.oynalar->olaylar.size(), 1u);
    EXPECT_EQ(app.oynalar->olaylar[0].first, "kalit-otdi");
    EXPECT_EQ(app.oynalar->olaylar[0].second, 2);

    // The second key is the current one now: the next picture goes straight to it.
    EXPECT_EQ(qiymat(yarat(sorov())), (loyiha / "rasm" / "S001-2.jpg").string());
    EXPECT_EQ(server.sorovlar().back().sarlavha("x-goog-api-key"), kKalit2);
    EXPECT_EQ(server.sorovlar().size(), 3u);
}

TEST_F(RasmYarat, XizmatXatosidaKalitKorinmaydi) {
    kalitlar({kKalit});
    server.yol(kYol, json_javob({{"error", {{"message", "API key not valid: " + kKalit}}}}, 400));
    const string xabar = matn(yarat(sorov()));
    // The service's message repeats the key, and the user's text must carry "***" in its place.
    // The next check makes sure that the key itself is nowhere in it.
    EXPECT_NE(xabar.find("***"), string::npos) << xabar;
    EXPECT_EQ(xabar.find(kKalit), string::npos) << xabar;
    // A 400 is final: the call ends after one request, with no retry.
    EXPECT_EQ(server.sorovlar().size(), 1u);

    // A rate limit on every attempt ends after the third with its own sentence; the waits went out first.
    server.yol(kYol, sinov::Javob{.status = 429,
                                  .sarlavhalar = {{"Retry-After", "1"}},
                                  .tana = json({{"error", {{"message", "slow down " + kKalit}}}}).dump()});
    const string limit = matn(yarat(sorov()));
    EXPECT_EQ(limit.find(kKalit), string::npos) << limit;
    // Three attempts have two waits between them, and nothing is announced after the last. The
    // extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(kanal_xabarlari(), (std::vector<json>{1, 1}));
    // The count goes on from the first half of the test: one request for the 400 and three for the
    // rate limit.
    EXPECT_EQ(server.sorovlar().size(), 4u);
}

TEST_F(RasmYarat, BekorQilish) {
    kalitlar({kKalit});
    // A cancel given before the call does not stop it.
    server.yol(kYol, json_javob(rasm_javobi(kPng)));
    EXPECT_EQ(hal("ai_bekor", json::object()), nullptr);
    EXPECT_EQ(qiymat(yarat(sorov())), (loyiha / "rasm" / "S001.png").string());

    // A cancel while the call waits for its next attempt ends it at once.
    server.yol(kYol, [&](const sinov::Sorov&) {
        // Cancels from inside the handler, before the 429 goes back, so the cancel is already
        // given when the call learns that it must wait. The wait of 60 is still announced, then
        // ends early.
        app.ilova.holatlar.ol<Ai>().bekor.bekor();
        return sinov::Javob{.status = 429, .sarlavhalar = {{"Retry-After", "60"}}, .tana = "{}"};
    });
    const auto boshlanish = std::chrono::steady_clock::now();
    EXPECT_EQ(matn(yarat(sorov())), "bekor");
    // Ended long before the 60 s it was told to wait; the rest is room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - boshlanish, 30s);
    EXPECT_EQ(kanal_xabarlari(), std::vector<json>{json(60)});

    // A cancel from another thread during the wait.
    std::atomic<int> n{0};
    server.yol(kYol, [&](const sinov::Sorov&) {
        ++n;
        // A server error with Retry-After is waited out like a rate limit, which gives the other
        // thread 30 s in which to cancel.
        return sinov::Javob{.status = 500, .sarlavhalar = {{"Retry-After", "30"}}, .tana = "{}"};
    });
    // Starts its countdown only when the first request has arrived, since a cancel given before
    // the call would have no effect. The 200 ms then let the call reach its wait.
    std::jthread bekorchi([&] {
        while (n.load() == 0) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(hal("ai_bekor", json::object()), nullptr);
    });
    EXPECT_EQ(matn(yarat(sorov())), "bekor");
    // No second request may follow the cancel.
    EXPECT_EQ(n.load(), 1);
    // S001.png was stored at the start of this test, so S001-2.png is the name a picture from the
    // cancelled calls would have taken.
    EXPECT_FALSE(fs::exists(loyiha / "rasm" / "S001-2.png"));
}

TEST_F(RasmYarat, SaqlashXatolariOzgarmasdanKeladi) {
    kalitlar({kKalit});
    // The server would gladly draw a picture, so the empty request list below shows that the
    // folder and the scene name are checked before sending.
    server.yol(kYol, json_javob(rasm_javobi(kPng)));
    EXPECT_EQ(matn(yarat(sorov(), "S001", d / "bosh")), "Bu papkada loyiha yo'q.");
    EXPECT_EQ(matn(yarat(sorov(), "S-1")), "Noto'g'ri sahna nomi: S-1");
    // Neither is sent to the service: a picture it drew would be paid for and thrown away.
    EXPECT_TRUE(server.sorovlar().empty());

    server.yol(kYol, json_javob(javob_bilan(json::array({matn_bloki("Bu rasmni chiza olmayman.")}))));
    EXPECT_EQ(matn(yarat(sorov())), "Xizmat rasm o'rniga javob yozdi: «Bu rasmni chiza olmayman.»");
}

TEST_F(RasmYarat, BirSahnagaIkkiChaqiruvIkkiVariant) {
    kalitlar({kKalit});
    server.yol(kYol, [](const sinov::Sorov&) {
        auto j = json_javob(rasm_javobi(kPng));
        // The delay keeps both requests open together, so the two calls overlap and compete for
        // the same free variant.
        j.kechikish = 100ms;
        return j;
    });
    // Sized before the threads start: each one writes to its own element through a reference, and
    // the vector must not grow meanwhile.
    std::vector<json> javoblar(2);
    {
        // The inner block ends by joining the threads, so both answers are complete before they
        // are compared.
        std::vector<std::jthread> iplar;
        for (auto& j : javoblar)
            iplar.emplace_back([&] {
                // Each call gets its own recorder. The fixture's yarat is not used because it
                // would replace the shared javobchi from two threads.
                const json args = {
                    {"papka", loyiha.string()}, {"sahna", "S002"}, {"sorov", sorov()}, {"kanal", {{"__kanal", 1}}}};
                j = qiymat(bir_javob(app.ilova, chaqiruv("rasm_yarat", args, std::make_shared<JavobchiDublyori>())));
            });
    }
    // Either call may get the first name, so only the difference is checked here and the two files
    // by name below.
    EXPECT_NE(javoblar[0], javoblar[1]);
    EXPECT_TRUE(fs::exists(loyiha / "rasm" / "S002.png"));
    EXPECT_TRUE(fs::exists(loyiha / "rasm" / "S002-2.png"));
}

// ---- the answer and the Base64 reader on their own ----

TEST(RasmJavobi, BirinchiRasmBlokiHalQiladi) {
    using ai::read_image_answer;
    const string kRasmYoq = "Xizmat rasm qaytarmadi: promptni o'zgartirib qayta urinib ko'ring.";
    // The length is given because the text holds zero bytes; without it the string would end after
    // the fifth byte.
    const string webp("RIFF\x10\0\0\0WEBPVP8 ", 16);
    // With bytes set, the case expects exactly those bytes; without them it expects the error text
    // in xabar.
    struct Hol {
        const char* nomi;
        json javob;
        std::optional<string> baytlar;
        string xabar;
    };
    // The first image block with string data decides, even if it turns out unusable and a good one
    // follows. Text counts only when there is no such image: blocks are joined by one space and
    // trimmed at the ends, so "  Bir " and "ikki  " give "Bir  ikki". The unpadded case takes 22
    // of the 24 characters that 16 bytes encode to, which drops just the two padding signs.
    const Hol hollar[] = {
        {"PNG", rasm_javobi(kPng), kPng, ""},
        {"JPEG of three bytes", rasm_javobi("\xFF\xD8\xFF"), "\xFF\xD8\xFF", ""},
        {"PNG signature cut short", rasm_javobi(kPng.substr(0, 7)), {}, "Xizmat noma'lum turdagi rasm qaytardi."},
        {"WebP", rasm_javobi(webp), {}, "Xizmat noma'lum turdagi rasm qaytardi."},
        {"not Base64", javob_bilan({{{"type", "image"}, {"data", "ab$d"}}}), {}, "Xizmat buzuq rasm qaytardi."},
        {"Base64 without padding", javob_bilan({{{"type", "image"}, {"data", base64(kPng).substr(0, 22)}}}), {},
         "Xizmat buzuq rasm qaytardi."},
        {"URL-safe Base64", javob_bilan({{{"type", "image"}, {"data", "_-8="}}}), {}, "Xizmat buzuq rasm qaytardi."},
        {"an image without string data is passed over",
         javob_bilan({{{"type", "image"}, {"data", 5}}, matn_bloki("x"), rasm_bloki(kJpeg), rasm_bloki("bad")}), kJpeg,
         ""},
        {"the first image decides", javob_bilan({rasm_bloki("bad"), rasm_bloki(kPng)}), {},
         "Xizmat noma'lum turdagi rasm qaytardi."},
        {"other steps are passed over",
         {{"steps", {{{"type", "thought"}, {"content", {rasm_bloki("bad")}}}, qadam({rasm_bloki(kPng)})}}}, kPng, ""},
        {"an image in a later step",
         {{"steps", {qadam({matn_bloki("Mana:")}), qadam({rasm_bloki(kJpeg)})}}}, kJpeg, ""},
        {"text only", javob_bilan({matn_bloki("  Bir "), {{"type", "text"}, {"text", 3}}, matn_bloki("ikki  ")}), {},
         "Xizmat rasm o'rniga javob yozdi: «Bir  ikki»"},
        {"text over two steps", {{"steps", {qadam({matn_bloki("a")}), qadam({matn_bloki("b")})}}}, {},
         "Xizmat rasm o'rniga javob yozdi: «a b»"},
        {"no blocks", javob_bilan(json::array()), {}, kRasmYoq},
        {"blank text", javob_bilan({matn_bloki(" \n ")}), {}, kRasmYoq},
        {"no steps", {{"status", "completed"}}, {}, kRasmYoq},
        {"steps of another type", {{"steps", "x"}}, {}, kRasmYoq},
        {"not an object", json::array(), {}, kRasmYoq},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        const auto r = read_image_answer(h.javob);
        // The result is asserted before it is read, since taking the value or the error from the
        // wrong side is not allowed.
        if (h.baytlar) {
            ASSERT_TRUE(r) << r.error();
            EXPECT_EQ(*r, *h.baytlar);
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), h.xabar);
        }
    }
}

// The name has to begin with the family's name: a suffix such as "-lite" is fine, but a "models/"
// prefix already turns the thinking setting off.
TEST(RasmTanasi, FikrlashFaqatNanoBanana2Oilasida) {
    const std::pair<const char*, bool> hollar[] = {
        {"gemini-nano-banana-2.1", true}, {"gemini-nano-banana-2", true}, {"gemini-nano-banana-2-lite", true},
        {"gemini-nano-banana-1.5", false}, {"gemini-3-pro-image", false}, {"models/gemini-nano-banana-2.1", false},
    };
    for (const auto& [model, bor] : hollar) {
        SCOPED_TRACE(model);
        ai::RasmSorov s{.matn = "a", .model = model, .nisbat = "1:1", .olcham = "1K"};
        const json tana = ai::build_image_body(s);
        // A missing setting reads as null, so the same comparison covers models with and without
        // it.
        EXPECT_EQ(tana.value("generation_config", json()), bor ? json({{"thinking_level", "minimal"}}) : json());
    }
}

TEST(RasmJavobi, UzunMatnUchYuzBelgigacha) {
    string uzun;
    // Alternates a two-byte and a one-byte letter, so 400 characters take 600 bytes. A cut counted
    // in bytes would stop after 200 characters, not 300.
    for (int i = 0; i < 400; ++i) uzun += i % 2 ? "o" : "ў";
    const auto r = ai::read_image_answer(javob_bilan({matn_bloki(uzun)}));
    ASSERT_FALSE(r);
    string kutilgan;
    // The expected text is the first 300 characters, 450 bytes, with no mark to show that
    // something was cut off.
    for (int i = 0; i < 300; ++i) kutilgan += i % 2 ? "o" : "ў";
    EXPECT_EQ(r.error(), "Xizmat rasm o'rniga javob yozdi: «" + kutilgan + "»");
}

}  // namespace
}  // namespace lumivar::test
