#include "ai/format.hpp"

#include "ai/sozlama_matn.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace lumivar::ai {

namespace {

constexpr std::uint64_t kEngKatta = std::numeric_limits<std::uint64_t>::max();

std::uint64_t qoshiq(std::uint64_t a, std::uint64_t b) { return b > kEngKatta - a ? kEngKatta : a + b; }

// A member of an object, or null when the value is no object or lacks it.
const json& a(const json& v, std::string_view kalit) {
    static const json yoq;
    if (!v.is_object()) return yoq;
    const auto it = v.find(kalit);
    return it == v.end() ? yoq : *it;
}

// The elements of an array; nothing for any other value.
const json::array_t& elementlar(const json& v) {
    static const json::array_t bosh;
    return v.is_array() ? v.get_ref<const json::array_t&>() : bosh;
}

bool teng(const json& v, std::string_view matn) { return v.is_string() && v.get_ref<const std::string&>() == matn; }

void matn_qosh(Tahlil& t, const json& v) {
    if (v.is_string()) t.matn += v.get_ref<const std::string&>();
}

std::uint64_t ishorasiz(const json& v) { return v.is_number_unsigned() ? v.get<std::uint64_t>() : 0; }

std::string data_url(const Rasm& r) { return "data:" + r.tur + ";base64," + r.data; }

// The first `n` characters of valid UTF-8 text.
std::string boshi(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k) keyingi_belgi(s, i);
    return std::string(s.substr(0, i));
}

std::string host_qismi(const std::string& url) {
    const auto boshlanish = url.find("//");
    if (boshlanish == std::string::npos) return url;
    const auto qolgani = url.substr(boshlanish + 2);
    std::string host = qolgani.substr(0, qolgani.find('/'));
    return host.empty() ? url : host;
}

constexpr std::array<std::string_view, 6> kQoshimchaRuxsat = {"thinking",    "reasoning",       "max_tokens",
                                                              "temperature", "enable_thinking", "response_format"};

}  // namespace

bool bosh_matn(std::string_view matn) { return ochir_bosh_joy(matn).empty(); }

tarmoq::HttpSarlavhalar auth_headers(std::string_view xizmat, std::string_view kalit) {
    if (xizmat == "gemini")
        return {{"x-goog-api-key", std::string(kalit)}, {"api-revision", std::string(kGeminiReviziya)}};
    if (xizmat == "claude")
        return {{"x-api-key", std::string(kalit)}, {"anthropic-version", std::string(kAnthropicVersiya)}};
    if (kalit.empty()) return {};
    return {{"authorization", "Bearer " + std::string(kalit)}};
}

json build_gemini_body(const Sorov& s) {
    json b = {{"model", s.model}, {"generation_config", {{"max_output_tokens", kChiqishTokenlari}}}};
    if (s.rasmlar.empty()) {
        b["input"] = s.matn;
    } else {
        json kirish = json::array({{{"type", "text"}, {"text", s.matn}}});
        for (const auto& r : s.rasmlar) kirish.push_back({{"type", "image"}, {"data", r.data}, {"mime_type", r.tur}});
        b["input"] = std::move(kirish);
    }
    if (!s.tizim.empty()) b["system_instruction"] = s.tizim;
    if (s.qidiruv) b["tools"] = json::array({{{"type", "google_search"}}});
    return b;
}

json build_openai_body(const Sorov& s) {
    json b = {{"model", s.model}, {"max_output_tokens", kChiqishTokenlari}};
    if (s.rasmlar.empty()) {
        b["input"] = s.matn;
    } else {
        json mazmun = json::array({{{"type", "input_text"}, {"text", s.matn}}});
        for (const auto& r : s.rasmlar)
            mazmun.push_back({{"type", "input_image"}, {"image_url", data_url(r)}, {"detail", "high"}});
        b["input"] = json::array({{{"role", "user"}, {"content", std::move(mazmun)}}});
    }
    if (!s.tizim.empty()) b["instructions"] = s.tizim;
    if (s.qidiruv) {
        b["tools"] = json::array({{{"type", "web_search"}}});
        b["include"] = json::array({"web_search_call.action.sources"});
    }
    return b;
}

json build_anthropic_content(const Sorov& s) {
    if (s.rasmlar.empty()) return s.matn;
    json mazmun = json::array();
    for (const auto& r : s.rasmlar)
        mazmun.push_back({{"type", "image"},
                          {"source", {{"type", "base64"}, {"media_type", r.tur}, {"data", r.data}}},
                          {"transformations", {{"oversized_image", "error"}}}});
    mazmun.push_back({{"type", "text"}, {"text", s.matn}});
    return mazmun;
}

json build_anthropic_body(const Sorov& s, const json& xabarlar) {
    json b = {{"model", s.model}, {"max_tokens", kChiqishTokenlari}, {"messages", xabarlar}};
    if (!s.tizim.empty()) b["system"] = s.tizim;
    if (s.qidiruv) {
        const bool haiku = s.model.find("haiku") != std::string::npos;
        b["tools"] = json::array(
            {{{"type", haiku ? "web_search_20250305" : "web_search_20260209"}, {"name", "web_search"}}});
    }
    return b;
}

json build_chat_completions_body(const Sorov& s) {
    json xabarlar = json::array();
    if (!s.tizim.empty()) xabarlar.push_back({{"role", "system"}, {"content", s.tizim}});
    if (s.rasmlar.empty()) {
        xabarlar.push_back({{"role", "user"}, {"content", s.matn}});
    } else {
        json mazmun = json::array({{{"type", "text"}, {"text", s.matn}}});
        for (const auto& r : s.rasmlar)
            mazmun.push_back({{"type", "image_url"}, {"image_url", {{"url", data_url(r)}}}});
        xabarlar.push_back({{"role", "user"}, {"content", std::move(mazmun)}});
    }
    json b = {{"model", s.model}, {"messages", std::move(xabarlar)}, {"max_tokens", kChatChiqishTokenlari}};
    if (s.qoshimcha && s.qoshimcha->is_object())
        for (const auto& [kalit, qiymat] : s.qoshimcha->items())
            if (std::ranges::find(kQoshimchaRuxsat, kalit) != kQoshimchaRuxsat.end()) b[kalit] = qiymat;
    return b;
}

void parse_gemini_answer(Tahlil& t, const json& javob) {
    for (const auto& qadam : elementlar(a(javob, "steps"))) {
        if (!teng(a(qadam, "type"), "model_output")) continue;
        for (const auto& blok : elementlar(a(qadam, "content"))) {
            if (!teng(a(blok, "type"), "text")) continue;
            matn_qosh(t, a(blok, "text"));
            for (const auto& izoh : elementlar(a(blok, "annotations"))) add_source(t, a(izoh, "url"), a(izoh, "title"));
        }
    }
    const json& holat = a(javob, "status");
    if (holat.is_string() && holat.get_ref<const std::string&>() != "completed") t.kesildi = true;
}

Natija<> parse_openai_answer(Tahlil& t, const json& javob) {
    for (const auto& band : elementlar(a(javob, "output"))) {
        const json& tur = a(band, "type");
        if (teng(tur, "web_search_call")) {
            for (const auto& m : elementlar(a(a(band, "action"), "sources"))) add_source(t, a(m, "url"), a(m, "title"));
        } else if (teng(tur, "message")) {
            for (const auto& e : elementlar(a(band, "content"))) {
                if (teng(a(e, "type"), "output_text")) {
                    matn_qosh(t, a(e, "text"));
                    for (const auto& izoh : elementlar(a(e, "annotations")))
                        add_source(t, a(izoh, "url"), a(izoh, "title"));
                } else if (teng(a(e, "type"), "refusal")) {
                    t.rad = true;
                }
            }
        }
    }
    if (teng(a(javob, "status"), "incomplete")) t.kesildi = true;
    if (t.rad && bosh_matn(t.matn)) return xato(std::string(kRadJavob));
    return {};
}

void parse_anthropic_answer(Tahlil& t, const json& javob) {
    for (const auto& blok : elementlar(a(javob, "content"))) {
        const json& tur = a(blok, "type");
        if (teng(tur, "text")) {
            matn_qosh(t, a(blok, "text"));
            for (const auto& c : elementlar(a(blok, "citations"))) add_source(t, a(c, "url"), a(c, "title"));
        } else if (teng(tur, "web_search_tool_result")) {
            for (const auto& m : elementlar(a(blok, "content"))) add_source(t, a(m, "url"), a(m, "title"));
        }
    }
}

Natija<> parse_chat_completions_answer(Tahlil& t, const json& javob) {
    const auto& tanlovlar = elementlar(a(javob, "choices"));
    if (tanlovlar.empty()) return {};
    const json& tanlov = tanlovlar.front();
    const json& xabar = a(tanlov, "message");
    const json& mazmun = a(xabar, "content");
    if (mazmun.is_string()) {
        t.matn += mazmun.get_ref<const std::string&>();
    } else {
        for (const auto& e : elementlar(mazmun))
            if (teng(a(e, "type"), "text") || teng(a(e, "type"), "output_text")) matn_qosh(t, a(e, "text"));
    }
    if (teng(a(tanlov, "finish_reason"), "length")) t.kesildi = true;
    if (a(xabar, "refusal").is_string() && bosh_matn(t.matn)) return xato(std::string(kRadJavob));
    return {};
}

Natija<Javob> finish_answer(const Tahlil& t) {
    if (bosh_matn(t.matn)) {
        if (t.kesildi)
            return xato(
                "AI javobi uzunlik chegarasiga yetib, matnsiz to'xtadi. So'rovni qisqartiring yoki boshqa modelni "
                "tanlang.");
        return xato("Xizmat bo'sh javob qaytardi.");
    }
    return Javob{.matn = t.matn, .manbalar = t.manbalar, .kesildi = t.kesildi};
}

void add_source(Tahlil& t, const json& url, const json& nom) {
    if (!url.is_string()) return;
    const auto& u = url.get_ref<const std::string&>();
    if (!(u.starts_with("https://") || u.starts_with("http://")) || u.size() > kManbaUrlChegarasi) return;
    if (t.manbalar.size() >= kManbalarChegarasi) return;
    if (std::ranges::any_of(t.manbalar, [&](const Manba& m) { return m.url == u; })) return;
    std::string nomi;
    if (nom.is_string()) nomi = boshi(ochir_bosh_joy(nom.get_ref<const std::string&>()), kManbaNomiChegarasi);
    if (nomi.empty()) nomi = host_qismi(u);
    t.manbalar.push_back({u, std::move(nomi)});
}

void add_usage_from_response(tarmoq::Hisoblagich& h, const json& javob) {
    h.sorov = qoshiq(h.sorov, 1);
    const json& usage = a(javob, "usage").is_object() ? a(javob, "usage") : a(javob, "usageMetadata");
    std::uint64_t tokenlar = std::max(ishorasiz(a(usage, "total_tokens")), ishorasiz(a(usage, "totalTokenCount")));
    if (tokenlar == 0)
        for (std::string_view k : {"input_tokens", "output_tokens", "prompt_tokens", "completion_tokens",
                                   "total_input_tokens", "total_output_tokens"})
            tokenlar = qoshiq(tokenlar, ishorasiz(a(usage, k)));
    h.token = qoshiq(h.token, tokenlar);
}

}  // namespace lumivar::ai
