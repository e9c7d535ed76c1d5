#include "tarmoq/xatolar.hpp"

#include "lib/ascii.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace lumivar::tarmoq {
namespace {

using std::nullopt;
using std::optional;
using std::string;

string xato_tanasi(const string& xabar) { return R"({"error":{"code":1,"message":")" + xabar + R"("}})"; }

// Each status gives its sentence and wait, the service's own words after the fixed ones (and in the
// program's log).
TEST(XizmatXatolari, HolatlarJumlaVaKutishgaAylanadi) {
    struct Hol {
        const char* nomi;
        long status;
        string tana;
        optional<std::uint64_t> retry_after;
        unsigned n;
        string xabar;
        optional<std::uint64_t> kutish;
        string jurnal;
    };
    const Hol hollar[] = {
        {"quota beats the rate limit", 429, R"({"error":{"code":"insufficient_quota","message":"You exceeded"}})",
         nullopt, 0, "Hisobda mablag' yoki limit yetmadi: xizmat sahifasida tekshiring. You exceeded", nullopt,
         "xizmat javobi (kod 429): You exceeded\n"},
        {"payment in any letter case", 402, "Please add a PayMent method", nullopt, 0,
         "Hisobda mablag' yoki limit yetmadi: xizmat sahifasida tekshiring. ", nullopt, ""},
        {"credit balance", 400, xato_tanasi("Your credit balance is too low"), nullopt, 0,
         "Hisobda mablag' yoki limit yetmadi: xizmat sahifasida tekshiring. Your credit balance is too low", nullopt,
         "xizmat javobi (kod 400): Your credit balance is too low\n"},
        {"401 shows the service's answer", 401, xato_tanasi("bad key"), nullopt, 0,
         "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: bad key", nullopt, ""},
        {"403 without detail", 403, "forbidden", nullopt, 1,
         "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: ", nullopt, ""},
        {"400 saying the key is not valid", 400, xato_tanasi("API key not valid. Please pass a valid API key."),
         nullopt, 0, "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: API key not valid. Please pass a valid API key.",
         nullopt, ""},
        {"404", 404, xato_tanasi("models/x is not found"), nullopt, 0, "Model topilmadi: boshqasini tanlang. models/x is not found", nullopt,
         "xizmat javobi (kod 404): models/x is not found\n"},
        {"429 first attempt", 429, "", nullopt, 0, "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", 20, ""},
        {"429 second attempt", 429, "", nullopt, 1, "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", 60, ""},
        {"429 third attempt", 429, "", nullopt, 2, "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", 120, ""},
        {"429 retry-after 600 stops at 120", 429, "", 600, 0, "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", 120, ""},
        {"429 retry-after 0 becomes 1", 429, "", 0, 0, "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", 1, ""},
        {"429 retry-after 7", 429, "", 7, 1, "Xizmat limiti tugadi: keyinroq urinib ko'ring. ", 7, ""},
        {"429 with the service's message", 429, xato_tanasi("Quota exceeded for requests per day"), nullopt, 0,
         "Xizmat limiti tugadi: keyinroq urinib ko'ring. Quota exceeded for requests per day", 20, "xizmat javobi (kod 429): Quota exceeded for requests per day\n"},
        {"500 first attempt, no model hint", 500, "", nullopt, 0, "Xizmat vaqtincha ishlamayapti (kod 500). ", 3, ""},
        {"500 with the service's message", 500, xato_tanasi("Internal error encountered."), nullopt, 0,
         "Xizmat vaqtincha ishlamayapti (kod 500). Internal error encountered.", 3, "xizmat javobi (kod 500): Internal error encountered.\n"},
        {"502 second attempt", 502, xato_tanasi("bad gateway"), nullopt, 1, "Xizmat vaqtincha ishlamayapti (kod 502). bad gateway", 9,
         "xizmat javobi (kod 502): bad gateway\n"},
        {"503 suggests another model", 503, xato_tanasi("The model is overloaded."), nullopt, 0,
         "Xizmat vaqtincha ishlamayapti (kod 503). The model is overloaded. Sozlamalarda boshqa modelni tanlab ko'ring.", 3,
         "xizmat javobi (kod 503): The model is overloaded.\n"},
        {"any other status is final", 400, xato_tanasi("bad request"), nullopt, 0, "Xizmat so'rovni rad etdi (kod 400). bad request",
         nullopt, "xizmat javobi (kod 400): bad request\n"},
        {"418", 418, "", 5, 0, "Xizmat so'rovni rad etdi (kod 418). ", nullopt, ""},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        testing::internal::CaptureStderr();
        const auto b = classify_http_error(h.status, h.tana, "", h.retry_after, h.n);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), h.jurnal);
        EXPECT_EQ(b.xabar, h.xabar);
        EXPECT_EQ(b.kutish, h.kutish);
    }
}

// The key never reaches the page nor the log.
TEST(XizmatXatolari, KalitHechQachonKorinmaydi) {
    const string kalit = "AIzaSyKALIT123";
    const auto b = classify_http_error(400, xato_tanasi("API key not valid: " + kalit + " rejected"), kalit, nullopt, 0);
    EXPECT_EQ(b.xabar, "Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: API key not valid: *** rejected");
    testing::internal::CaptureStderr();
    EXPECT_EQ(classify_http_error(500, xato_tanasi("key " + kalit + " overloaded"), kalit, nullopt, 0).xabar,
              "Xizmat vaqtincha ishlamayapti (kod 500). key *** overloaded");
    EXPECT_EQ(network_error_message("Could not frobnicate " + kalit, kalit, 0), "Tarmoq xatosi: xizmat bilan aloqa buzildi.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "xizmat javobi (kod 500): key *** overloaded\ntarmoq: Could not frobnicate ***\n");
}

TEST(XizmatXatolari, IqtibosNiqoblanibQirqiladi) {
    EXPECT_EQ(mask_key_and_cut("a-k-b-k", "k"), "a-***-b-***");
    EXPECT_EQ(mask_key_and_cut("matn", ""), "matn");
    EXPECT_EQ(mask_key_and_cut(string(301, 'x'), ""), string(300, 'x'));
    // Characters are counted, not bytes, and none is split.
    string kirill;
    for (int i = 0; i < 301; ++i) kirill += "ж";
    const auto q = mask_key_and_cut(kirill, "");
    EXPECT_EQ(q.size(), 600u);
    // The key is masked before the cut, so a key straddling the 300th character never leaks a part.
    const string kalit = "SECRETKEY";
    const auto uzun = mask_key_and_cut(string(295, 'a') + kalit, kalit);
    EXPECT_EQ(uzun, string(295, 'a') + "***");
}

// Every %XX of the text, upper-case hex.
string foizli(const string& s) {
    string out;
    for (const unsigned char c : s) {
        char b[4];
        std::snprintf(b, sizeof b, "%%%02X", c);
        out += b;
    }
    return out;
}

string katta_harf(string s) {
    for (char& c : s) c = ascii_upper(c);
    return s;
}

// A run of eight or more of the key's characters is masked wherever it stands, in any letter case and
// percent-encoded; a shorter run, and a text without the key, keep their words.
TEST(XizmatXatolari, KalitningHarBolagiNiqoblanadi) {
    const string k = "sk-Ab3+Cd4/Ef5=Gh6_Ij7.Kl8-Mn9+Op0/Qr1=St2";
    const string g = "AIzaSyD-9tSrke72PouQMnMX-a7eZSW0jkFMBWY";
    const string foizda = "sk-Ab3%2BCd4%2FEf5%3DGh6_Ij7.Kl8-Mn9%2BOp0%2FQr1%3DSt2";
    struct Hol {
        const char* nomi;
        string kalit;
        string matn;
        string natija;
    };
    const Hol hollar[] = {
        {"whole key", k, "bad " + k + ".", "bad ***."},
        {"first 20", k, "key " + k.substr(0, 20) + "... rejected", "key ***... rejected"},
        {"last 24", k, "key ..." + k.substr(k.size() - 24), "key ...***"},
        {"a middle run of 8", k, "x " + k.substr(13, 8) + " y", "x *** y"},
        {"a run of 7 is kept", k, "x " + k.substr(13, 7) + " y", "x " + k.substr(13, 7) + " y"},
        {"glued to other words", k, "key=" + k.substr(5, 12) + "&x=1", "key=***&x=1"},
        {"percent-encoded", k, "key=" + foizda + "&x=1", "key=***&x=1"},
        {"percent-encoded, lower-case hex", k, "key=" + ascii_lower(foizda.substr(0, 30)), "key=***"},
        {"every character percent-encoded", k, "k " + foizli(k.substr(20, 9)) + " z", "k *** z"},
        {"upper-case", k, "key " + katta_harf(k), "key ***"},
        {"lower-case", k, "key " + ascii_lower(k.substr(2, 16)) + ".", "key ***."},
        {"two runs", k, "a " + k.substr(0, 10) + " b " + k.substr(30, 9) + " c", "a *** b *** c"},
        {"the other key", g, "API key not valid: " + g.substr(0, 19) + ", " + ascii_lower(g), "API key not valid: ***, ***"},
        {"one key's run is no other key's", g, "bad " + k, "bad " + k},
        {"a text without the key keeps its words", g, "API key not valid. Please pass a valid API key.",
         "API key not valid. Please pass a valid API key."},
        {"a short key is masked whole, in any case", "ab+1", "ab+1 AB+1 ab%2B1 ab+ b+1", "*** *** *** ab+ b+1"},
        {"a key holding %XX itself", "pre%41fix-secret", "bad pre%41fix-.", "bad ***."},
        {"a run starting inside a letter masks the whole letter", "Жbcdefgh", "x Ԗbcdefgh y", "x *** y"},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        EXPECT_EQ(mask_key_and_cut(h.matn, h.kalit), h.natija);
    }
}

TEST(XizmatXatolari, TafsilotFaqatXatoXabaridan) {
    EXPECT_EQ(extract_error_detail(xato_tanasi("bor"), ""), "bor");
    EXPECT_EQ(extract_error_detail("<html>502</html>", ""), "");
    EXPECT_EQ(extract_error_detail(R"({"error":"text"})", ""), "");
    EXPECT_EQ(extract_error_detail(R"({"error":{"message":5}})", ""), "");
    EXPECT_EQ(extract_error_detail(R"([{"error":{"message":"x"}}])", ""), "");
    EXPECT_EQ(extract_error_detail(xato_tanasi(""), ""), "");
}

TEST(XizmatXatolari, RetryAfterFaqatButunSon) {
    struct Hol {
        const char* qiymat;
        optional<std::uint64_t> soniya;
    };
    const Hol hollar[] = {
        {"30", 30},
        {" 30\t", 30},
        {"+5", 5},
        {"0", 0},
        {"-5", nullopt},
        {"1.5", nullopt},
        {"Wed, 21 Oct 2026 07:28:00 GMT", nullopt},
        {"18446744073709551616", nullopt},
        {"", nullopt},
        {"3\x01", nullopt},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.qiymat);
        EXPECT_EQ(retry_after_seconds({{"Content-Type", "x"}, {"Retry-After", h.qiymat}}), h.soniya);
    }
    EXPECT_EQ(retry_after_seconds({{"content-type", "x"}}), nullopt);
}

TEST(XizmatXatolari, GeminiKalitHukmi) {
    struct Hol {
        const char* nomi;
        long status;
        string tana;
        optional<std::uint64_t> retry_after;
        XatoSinfi sinf;
        std::uint64_t sovish;
    };
    const Hol hollar[] = {
        {"401 disables", 401, "", nullopt, XatoSinfi::rad, 0},
        {"400 with API_KEY_INVALID disables", 400, R"({"error":{"status":"API_KEY_INVALID"}})", nullopt,
         XatoSinfi::rad, 0},
        {"500 leaves the key", 500, "", nullopt, XatoSinfi::boshqa, 0},
        {"429 default rest", 429, "", nullopt, XatoSinfi::limit, 60},
        {"429 retry-after", 429, "", 12, XatoSinfi::limit, 12},
        {"429 retryDelay", 429, R"({"details":[{"retryDelay":"37s"}]})", nullopt, XatoSinfi::limit, 37},
        {"per-day quota beats every delay", 429, R"(PerDay quota "retryDelay":"5s")", 9, XatoSinfi::limit, 3600},
        {"Per Day in any case", 429, "limit per DAY reached", nullopt, XatoSinfi::limit, 3600},
        {"daily", 400, "RESOURCE_EXHAUSTED: daily limit", nullopt, XatoSinfi::limit, 3600},
        {"RESOURCE_EXHAUSTED under another status", 400, "RESOURCE_EXHAUSTED", nullopt, XatoSinfi::limit, 60},
        {"zero delay rests 1 s", 429, R"("retryDelay": "0s")", nullopt, XatoSinfi::limit, 1},
        {"huge delay stops at a day", 429, R"("retryDelay": "200000s")", nullopt, XatoSinfi::limit, 86400},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        const auto g = classify_gemini_error(h.status, h.tana, h.retry_after);
        EXPECT_EQ(g.sinf, h.sinf);
        EXPECT_EQ(g.sovish, h.sovish);
    }
}

TEST(XizmatXatolari, KunlikKvotadaKalitDamOladiUrinishEsaOddiyKutadi) {
    const string tana = R"({"error":{"message":"Quota exceeded per day","status":"RESOURCE_EXHAUSTED"}})";
    const auto x = classify_failed_call(429, tana, "k", nullopt, 0, true);
    EXPECT_EQ(x.kutish, 20u);
    EXPECT_EQ(x.sinf, XatoSinfi::limit);
    EXPECT_EQ(x.sovish, 3600u);
    EXPECT_FALSE(x.band);
}

TEST(XizmatXatolari, BandBayrogiFaqatGeminida) {
    EXPECT_TRUE(classify_failed_call(503, "", "", nullopt, 0, true).band);
    EXPECT_TRUE(classify_failed_call(500, "The model is experiencing high demand", "", nullopt, 0, true).band);
    EXPECT_FALSE(classify_failed_call(500, "", "", nullopt, 0, true).band);
    const auto boshqa = classify_failed_call(503, "high demand", "", nullopt, 0, false);
    EXPECT_FALSE(boshqa.band);
    EXPECT_EQ(boshqa.sinf, XatoSinfi::boshqa);
    const auto kalitsiz = classify_failed_call(401, "", "", nullopt, 0, false);
    EXPECT_EQ(kalitsiz.sinf, XatoSinfi::boshqa);
    EXPECT_EQ(classify_failed_call(401, "", "", nullopt, 0, true).sinf, XatoSinfi::rad);
}

TEST(XizmatXatolari, RetryDelayOqilishi) {
    EXPECT_EQ(parse_retry_delay(R"({"retryDelay": "37s"})"), 37u);
    EXPECT_EQ(parse_retry_delay(R"("retryDelay":"1.5s")"), 1u);
    EXPECT_EQ(parse_retry_delay("no delay"), nullopt);
    EXPECT_EQ(parse_retry_delay(R"("retryDelay": "s")"), nullopt);
    EXPECT_EQ(parse_retry_delay(R"("retryDelay":"99999999999999999999s")"), nullopt);
}

TEST(XizmatXatolari, TarmoqXatolari) {
    struct Hol {
        const char* tavsif;
        string xabar;
    };
    const string ulanmadi = "Xizmatga ulanib bo'lmadi: internetni yoki manzilni tekshiring.";
    const string javobsiz =
        "Xizmat 30 soniya ichida javob bermadi. Qayta bossangiz, so'rov yana yuboriladi. Sozlamalarda boshqa modelni "
        "tanlab ko'ring.";
    const Hol hollar[] = {
        {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server", ulanmadi},
        {"Could not resolve host: yoq.example (Name or service not known)", ulanmadi},
        {"Recv failure: Connection reset by peer", ulanmadi},
        {"Empty reply from server", ulanmadi},
        {"Operation timed out after 30001 milliseconds with 0 bytes received", javobsiz},
        {"Connection timed out after 20001 milliseconds", javobsiz},
        {"Resolving timed out after 20000 milliseconds", javobsiz},
        {"Timeout was reached", javobsiz},
        {"SSL certificate problem: self-signed certificate", "Tarmoq xatosi: xavfsiz ulanish o'rnatilmadi."},
        {"Maximum (10) redirects followed", "Tarmoq xatosi: xizmat boshqa manzilga noto'g'ri yo'naltirdi."},
        {"invalid HTTP header value", "Tarmoq xatosi: so'rov sarlavhasi noto'g'ri."},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.tavsif);
        EXPECT_EQ(network_error_message(h.tavsif, "", 30), h.xabar);
    }
}

}  // namespace
}  // namespace lumivar::tarmoq
