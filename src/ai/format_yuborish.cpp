#include "ai/format_yuborish.hpp"
#include "lib/json_oqish.hpp"

#include <algorithm>
#include <chrono>

namespace lumivar::ai {

namespace {

constexpr unsigned kDavomlar = 4;  // continuations of a paused Anthropic turn

// The answer of one call of the request's service, read into the parse state.
Natija<> bir_chaqiruv(tarmoq::UrinishSozlamasi& u, const Sorov& s, const json& tana, Tahlil& t,
                      json* javob_nusxasi = nullptr) {
    auto javob = send_with_retries(u, s.xizmat, tana);
    if (!javob) return xato(javob.error());
    if (s.xizmat == "chatgpt") return parse_openai_answer(t, *javob);
    if (s.xizmat == "gemini") {
        parse_gemini_answer(t, *javob);
        return {};
    }
    if (s.xizmat == "claude") {
        parse_anthropic_answer(t, *javob);
        if (javob_nusxasi != nullptr) *javob_nusxasi = std::move(*javob);
        return {};
    }
    return parse_chat_completions_answer(t, *javob);
}

Natija<Javob> anthropic_sorovi(tarmoq::UrinishSozlamasi& u, const Sorov& s) {
    const json foydalanuvchi = {{"role", "user"}, {"content", build_anthropic_content(s)}};
    json xabarlar = json::array({foydalanuvchi});
    json saqlangan = json::array();  // the assistant blocks of the paused answers, in order
    Tahlil t;
    for (unsigned c = 0;; ++c) {
        json javob;
        if (auto r = bir_chaqiruv(u, s, build_anthropic_body(s, xabarlar), t, &javob); !r) return xato(r.error());
        const json sabab = javob.is_object() ? javob.value("stop_reason", json()) : json();
        if (sabab == "pause_turn") {
            if (javob.contains("content") && javob["content"].is_array())
                for (const auto& blok : javob["content"]) saqlangan.push_back(blok);
            if (c == kDavomlar) break;
            xabarlar = json::array({foydalanuvchi, {{"role", "assistant"}, {"content", saqlangan}}});
            continue;
        }
        if (sabab == "max_tokens") t.kesildi = true;
        if (sabab == "refusal" && bosh_matn(t.matn)) return xato(std::string(kRadJavob));
        break;
    }
    return finish_answer(t);
}

}  // namespace

Natija<json> send_with_retries(tarmoq::UrinishSozlamasi& u, std::string_view xizmat, const json& tana) {
    const bool gemini = xizmat == "gemini";
    auto javob = send_with_retries(u, [&](const std::string& kalit, unsigned n) {
        return tarmoq::post_json(u.manzil, auth_headers(xizmat, kalit), tana, kalit, u.soniya, n, gemini);
    });
    if (javob && u.hisob != nullptr) add_usage_from_response(*u.hisob, *javob);
    return javob;
}

Natija<Javob> dispatch_text_request(tarmoq::UrinishSozlamasi& u, const Sorov& s) {
    if (s.xizmat == "claude") return anthropic_sorovi(u, s);
    json tana;
    if (s.xizmat == "chatgpt")
        tana = build_openai_body(s);
    else if (s.xizmat == "gemini")
        tana = build_gemini_body(s);
    else
        tana = build_chat_completions_body(s);
    Tahlil t;
    if (auto r = bir_chaqiruv(u, s, tana, t); !r) return xato(r.error());
    return finish_answer(t);
}

}  // namespace lumivar::ai
