// The speech services' wire formats, reply checks and failure sentences, and the voice list.
#include "tts/format.hpp"

#include "lib/json_oqish.hpp"
#include "tarmoq/base64.hpp"
#include "tarmoq/xizmat_manzili.hpp"
#include "tarmoq/yuborish.hpp"

#include <charconv>

namespace lumivar::tts {

namespace {

constexpr unsigned kOvozSahifalari = 20;
constexpr std::string_view kOvozYoq = "Xizmat javobida ovoz yo'q. Keyinroq urinib ko'ring.";
constexpr std::string_view kGeminiOvozYoq =
    "Xizmat javobida ovoz yo'q. Matnni o'zgartirib ko'ring yoki keyinroq urining.";
constexpr std::string_view kBuzuq = "Xizmat buzilgan ovoz qaytardi.";
constexpr std::string_view kKutilmagan = "Xizmat kutilmagan formatda ovoz qaytardi.";
constexpr std::string_view kKredit = "ElevenLabs krediti yetmadi: hisobingizni tekshiring. {}";

const std::string* matn_azo(const json& j, std::string_view k) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(k);
    if (it == j.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}
bool turi(const json& j, std::string_view tur) {
    const std::string* t = matn_azo(j, "type");
    return t != nullptr && *t == tur;
}

bool mp3mi(std::string_view b) {
    if (b.size() < kMp3Eng) return false;
    if (b.starts_with("ID3")) return true;
    return static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) >= 0xE0;
}
bool wavmi(std::string_view b) {
    return b.size() >= kWavEng && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}

bool kredit_turi(std::string_view tur) {
    for (std::string_view s : {"quota_exceeded", "insufficient_credits", "payment_required"})
        if (tur.find(s) != std::string_view::npos) return true;
    return false;
}

std::string foiz_kodla(std::string_view s) {
    std::string out;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            out += c;
        else
        {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

constexpr std::string_view kJudaKattaJavob = "Xizmat javobi juda katta (64 MB dan ortiq). Qayta urinib ko'ring.";

// One call through a new agent with the body capped; the final answer, or the transport failure's sentence.
std::expected<tarmoq::HttpJavob, std::string> yubor(tarmoq::HttpSorov sorov, std::string_view kalit,
                                                    std::uint64_t soniya) {
    std::string olingan;
    bool juda_katta = false;
    // A reply announcing more than the cap is refused before its body, which may never come whole.
    const tarmoq::BoshQabul bosh = [&](const tarmoq::HttpJavob& j) {
        const auto uzunlik = j.sarlavha("content-length");
        std::uint64_t n = 0;
        if (uzunlik && std::from_chars(uzunlik->data(), uzunlik->data() + uzunlik->size(), n).ec == std::errc{} &&
            n > tarmoq::kJavobChegarasi)
            juda_katta = true;
        return !juda_katta;
    };
    auto javob = tarmoq::new_http_agent(soniya).sorov(sorov, bosh, [&](std::string_view bolak) {
        if (bolak.size() > tarmoq::kJavobChegarasi - olingan.size()) {
            juda_katta = true;
            return false;
        }
        olingan.append(bolak);
        return true;
    });
    if (juda_katta) return std::unexpected(std::string(kJudaKattaJavob));
    if (!javob) return std::unexpected(speech_network_error(javob.error(), kalit));
    javob->tana = std::move(olingan);
    return std::move(*javob);
}

}  // namespace

std::string elevenlabs_address(std::string_view yol) {
    return tarmoq::xizmat_url("LUMIVAR_URL_ELEVENLABS", std::string(kElevenLabsManzili) + std::string(yol));
}
std::string gemini_endpoint() { return tarmoq::xizmat_url("LUMIVAR_URL_GEMINI", kGeminiManzili); }

std::string elevenlabs_url(const Sorov& s) {
    return elevenlabs_address(shablon("/v1/text-to-speech/{}/with-timestamps?output_format=mp3_44100_128", s.ovoz));
}

json build_elevenlabs_body(const Sorov& s) {
    json tana = {{"text", s.matn}, {"model_id", s.model}};
    if (!s.til.empty()) tana["language_code"] = s.til;
    if (!s.oldingi.empty()) tana["previous_text"] = s.oldingi;
    if (!s.keyingi.empty()) tana["next_text"] = s.keyingi;
    if (s.sozlama)
        tana["voice_settings"] = {
            {"stability", s.sozlama->stability}, {"style", s.sozlama->style}, {"speed", s.sozlama->speed}};
    return tana;
}

json build_gemini_body(const Sorov& s) {
    json bolak = {{"type", "text"}, {"text", s.matn}};
    if (!s.uslub.empty())
        bolak["annotations"] = json::array({{{"type", "speech_metadata"}, {"style", s.uslub}}});
    return {
        {"model", s.model},
        {"input", json::array({{{"type", "user_input"}, {"content", json::array({bolak})}}})},
        {"response_format", {{"type", "audio"}}},
        {"generation_config", {{"speech_config", json::array({{{"voice", s.ovoz}}})}}},
    };
}

Natija<Ovoz> read_elevenlabs_reply(std::string_view tana) {
    const json j = json_yoki_bekor(tana);
    const std::string* audio = j.is_discarded() ? nullptr : matn_azo(j, "audio_base64");
    if (audio == nullptr) return xato(std::string(kOvozYoq));
    auto baytlar = tarmoq::base64_och(*audio);
    if (!baytlar) return xato(std::string(kBuzuq));
    if (!mp3mi(*baytlar)) return xato(std::string(kKutilmagan));
    Ovoz o{.baytlar = std::move(*baytlar)};
    const auto it = j.find("alignment");
    if (it != j.end() && it->is_object()) {
        const json& a = *it;
        constexpr const char* kQatorlar[] = {"characters", "character_start_times_seconds",
                                             "character_end_times_seconds"};
        bool bor = true;
        for (const char* k : kQatorlar) bor = bor && a.contains(k) && a[k].is_array();
        if (bor && a[kQatorlar[0]].size() == a[kQatorlar[1]].size() &&
            a[kQatorlar[0]].size() == a[kQatorlar[2]].size()) {
            json v = json::object();
            for (const char* k : kQatorlar) v[k] = a[k];
            o.vaqtlar = std::move(v);
        }
    }
    return o;
}

Natija<Ovoz> read_gemini_reply(std::string_view tana) {
    const json j = json_yoki_bekor(tana);
    if (j.is_discarded()) return xato(std::string(kGeminiOvozYoq));
    const json* topildi = nullptr;
    if (j.is_object() && j.contains("steps") && j["steps"].is_array()) {
        const json& qadamlar = j["steps"];
        for (auto q = qadamlar.rbegin(); q != qadamlar.rend() && topildi == nullptr; ++q) {
            if (!turi(*q, "model_output") || !q->contains("content") || !(*q)["content"].is_array()) continue;
            const json& tarkib = (*q)["content"];
            for (auto b = tarkib.rbegin(); b != tarkib.rend(); ++b)
                if (turi(*b, "audio")) {
                    topildi = &*b;
                    break;
                }
        }
    }
    const std::string* data = topildi == nullptr ? nullptr : matn_azo(*topildi, "data");
    if (data == nullptr) return xato(std::string(kGeminiOvozYoq));
    auto baytlar = tarmoq::base64_och(*data);
    if (!baytlar) return xato(std::string(kBuzuq));
    if (!wavmi(*baytlar)) return xato(std::string(kKutilmagan));
    return Ovoz{.baytlar = std::move(*baytlar)};
}

ElevenLabsXatosi read_elevenlabs_error(std::string_view tana, std::string_view kalit) {
    ElevenLabsXatosi x;
    const json j = json_yoki_bekor(tana);
    if (j.is_discarded() || !j.is_object() || !j.contains("detail")) return x;
    const json& d = j["detail"];
    for (const char* k : {"code", "status"})
        if (const std::string* t = matn_azo(d, k)) x.tur += (x.tur.empty() ? "" : " ") + *t;
    std::string xabar;
    if (const std::string* m = matn_azo(d, "message")) {
        xabar = *m;
    } else if (d.is_string()) {
        xabar = d.get<std::string>();
    } else if (d.is_array()) {
        bool birinchi = true;
        for (const json& e : d)
            if (const std::string* m = matn_azo(e, "msg")) {
                xabar += (birinchi ? "" : "; ") + *m;
                birinchi = false;
            }
    }
    x.xabar = tarmoq::mask_key_and_cut(xabar, kalit);
    return x;
}

tarmoq::ChaqiruvXatosi classify_elevenlabs_failure(long status, std::string_view tana, std::string_view kalit,
                                               std::optional<std::uint64_t> retry_after, unsigned n) {
    const auto e = read_elevenlabs_error(tana, kalit);
    tarmoq::ChaqiruvXatosi x;
    const bool kredit = kredit_turi(e.tur);
    // The service's own words, masked and cut, follow the sentence and go to the log too.
    auto sozlari_bilan = [&](std::string_view qolip) {
        tarmoq::log_service_detail(status, e.xabar);
        return shablon(qolip, e.xabar);
    };
    if (kredit || status == 402) x.xabar = sozlari_bilan(kKredit);
    else if (status == 401)
        x.xabar = shablon("Kalit qabul qilinmadi: Sozlamalarda tekshiring. Xizmat javobi: {}", e.xabar);
    else if (status == 403)
        x.xabar = sozlari_bilan("Bu amalga ruxsat yo'q: ElevenLabs'da kalit ruxsati va tarifni tekshiring. {}");
    else if (status == 404) x.xabar = sozlari_bilan("Ovoz yoki model topilmadi: boshqasini tanlang. {}");
    else {
        auto b = tarmoq::retry_wait_for_status(status, e.xabar, retry_after, n);
        x.xabar = std::move(b.xabar);
        x.kutish = b.kutish;
    }
    if (kredit || status == 402 || status == 429) {
        x.sinf = tarmoq::XatoSinfi::limit;
        x.sovish = kElevenLabsSovish;
    }
    return x;
}

tarmoq::ChaqiruvXatosi classify_gemini_speech_failure(long status, std::string_view tana, std::string_view kalit,
                                                  std::optional<std::uint64_t> retry_after, unsigned n) {
    auto b = tarmoq::status_error_message(status, tana, kalit, retry_after, n);
    const auto g = tarmoq::classify_gemini_error(status, tana, retry_after);
    return {.xabar = std::move(b.xabar), .kutish = b.kutish, .sinf = g.sinf, .sovish = g.sovish};
}

std::string speech_network_error(std::string_view tavsif, std::string_view kalit) {
    switch (tarmoq::transport_failure_kind(tavsif)) {
    case tarmoq::TashuvTuri::ulanish:
        return "Internetga ulanib bo'lmadi. Qayta bossangiz, tayyor bo'laklar saqlanib qoladi.";
    case tarmoq::TashuvTuri::vaqt:
    case tarmoq::TashuvTuri::yuborish:
        return "Xizmat vaqtida javob bermadi. Qayta bossangiz, tayyor bo'laklar saqlanib qoladi.";
    case tarmoq::TashuvTuri::boshqa:
        break;
    }
    return shablon("Tarmoq xatosi: {}.", tarmoq::transport_failure_words(tavsif, kalit));
}

std::expected<Ovoz, tarmoq::ChaqiruvXatosi> synthesize(const Sorov& s, std::string_view kalit, unsigned n) {
    const bool eleven = s.xizmat == "elevenlabs";
    tarmoq::HttpSorov sorov{.usul = "POST",
                    .url = eleven ? elevenlabs_url(s) : gemini_endpoint(),
                    .sarlavhalar = {{eleven ? "xi-api-key" : "x-goog-api-key", std::string(kalit)},
                                    {"content-type", "application/json"}}};
    const json tana = eleven ? build_elevenlabs_body(s) : build_gemini_body(s);
    sorov.tana = tana.dump(-1, ' ', false, json::error_handler_t::replace);
    auto javob = yubor(std::move(sorov), kalit, kSintezSoniya);
    if (!javob) return std::unexpected(tarmoq::ChaqiruvXatosi{.xabar = std::move(javob.error())});
    if (javob->status == 200) {
        auto ovoz = eleven ? read_elevenlabs_reply(javob->tana) : read_gemini_reply(javob->tana);
        if (!ovoz) return std::unexpected(tarmoq::ChaqiruvXatosi{.xabar = std::move(ovoz.error())});
        return std::move(*ovoz);
    }
    const auto kutish = tarmoq::retry_after_seconds(javob->sarlavhalar);
    return std::unexpected(eleven ? classify_elevenlabs_failure(javob->status, javob->tana, kalit, kutish, n)
                                  : classify_gemini_speech_failure(javob->status, javob->tana, kalit, kutish, n));
}

void to_json(json& j, const OvozYozuvi& o) { j = {{"id", o.id}, {"nom", o.nom}, {"tur", o.tur}}; }

Natija<std::vector<OvozYozuvi>> list_voices(std::string_view kalit) {
    std::vector<OvozYozuvi> out;
    std::optional<std::string> token;
    for (unsigned sahifa = 0; sahifa < kOvozSahifalari; ++sahifa) {
        std::string yol = "/v2/voices?page_size=100";
        if (token) yol += "&next_page_token=" + foiz_kodla(*token);
        std::string url = elevenlabs_address(yol);
        auto javob = yubor({.url = std::move(url), .sarlavhalar = {{"xi-api-key", std::string(kalit)}}}, kalit,
                           kOvozlarSoniya);
        if (!javob) return xato(std::move(javob.error()));
        if (javob->status != 200)
            return xato(classify_elevenlabs_failure(javob->status, javob->tana, kalit,
                                                    tarmoq::retry_after_seconds(javob->sarlavhalar), 0)
                            .xabar);
        const json j = json_yoki_bekor(javob->tana);
        if (j.is_discarded()) return xato("Xizmat kutilmagan javob qaytardi.");
        if (j.is_object() && j.contains("voices") && j["voices"].is_array())
            for (const json& v : j["voices"]) {
                const std::string* id = matn_azo(v, "voice_id");
                if (id == nullptr || !nom_togrimi(*id)) continue;
                const std::string* nom = matn_azo(v, "name");
                const std::string* tur = matn_azo(v, "category");
                out.push_back({*id, nom != nullptr ? *nom : *id, tur != nullptr ? *tur : ""});
            }
        const bool yana = j.is_object() && j.value("has_more", json()) == json(true);
        const std::string* keyingi = matn_azo(j, "next_page_token");
        if (!yana || keyingi == nullptr) break;
        token = *keyingi;
    }
    return out;
}

}  // namespace lumivar::tts
