/*
 * Draws one scene picture through Gemini and stores it in the request's folder. Blank fields are
 * filled from the settings before the checks, and the checks and the search for a place to save
 * come before the call, so a request that cannot succeed costs nothing. The answer is searched for
 * an image block first and for text second, the text serving just to explain a missing picture.
 * Bytes are saved after they decode and start like a PNG or JPEG.
 */
#include "ai/rasm.hpp"

#include "ai/format.hpp"
#include "ai/format_yuborish.hpp"
#include "ai/matn.hpp"
#include "ai/sozlama_matn.hpp"
#include "kalit/kalit_ombori.hpp"
#include "loyiha/sahna_rasm.hpp"
#include "tarmoq/base64.hpp"


namespace lumivar::ai {

namespace {

// False for a block that is not an object or whose type is missing or not a string, so an answer
// of unexpected shape is skipped without an exception.
bool turi(const json& blok, std::string_view tur) {
    if (!blok.is_object()) return false;
    const auto it = blok.find("type");
    return it != blok.end() && it->is_string() && it->get_ref<const std::string&>() == tur;
}

// Every content block of the answer's model-output steps, in order, until `har` says stop.
template <class F>
void bloklar(const json& javob, F&& har) {
    if (!javob.is_object()) return;
    const auto qadamlar = javob.find("steps");
    if (qadamlar == javob.end() || !qadamlar->is_array()) return;
    for (const auto& qadam : *qadamlar) {
        if (!turi(qadam, "model_output")) continue;
        const auto mazmun = qadam.find("content");
        if (mazmun == qadam.end() || !mazmun->is_array()) continue;
        for (const auto& blok : *mazmun)
            if (!har(blok)) return;
    }
}

// The pointer leads into `blok` and lasts as long as it does. This avoids copying the long base64
// text of a picture.
const std::string* matn_maydoni(const json& blok, const char* nom) {
    const auto it = blok.find(nom);
    return it != blok.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

bool rasm_baytlarimi(std::string_view b) {
    return (b.size() >= 8 && b.starts_with("\x89PNG\r\n\x1A\n")) || (b.size() >= 3 && b.starts_with("\xFF\xD8\xFF"));
}

// Counts characters rather than bytes, so the cut does not fall inside a multi-byte letter. The
// result is a view into `matn`.
std::string_view boshi(std::string_view matn, std::size_t belgilar) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < belgilar && i < matn.size(); ++k) keyingi_belgi(matn, i);
    return matn.substr(0, i);
}

}  // namespace

void apply_image_settings(RasmSorov& s, const Sozlama& sozlama) {
    if (bosh_matn(s.model)) s.model = sozlama.rasmModel;
    if (bosh_matn(s.olcham)) s.olcham = sozlama.rasmOlcham;
}

Natija<> validate_image_request(const RasmSorov& s) {
    if (!model_nomi_togrimi(s.model)) return xato("Rasm modeli noto'g'ri: Sozlamalarda tekshiring.");
    // The limit itself is allowed: 400000 characters pass and 400001 fail.
    if (bosh_matn(s.matn) || belgilar_soni(s.matn) > kRasmPromptUzunligi)
        return xato("Rasm prompti bo'sh yoki juda uzun.");
    // Ratio and size must match exactly, so "1k" in lower case is refused.
    const bool nisbat = s.nisbat == "1:1" || s.nisbat == "16:9" || s.nisbat == "9:16";
    const bool olcham = s.olcham == "1K" || s.olcham == "2K" || s.olcham == "4K";
    if (!nisbat || !olcham) return xato("Rasm nisbati yoki o'lchami noto'g'ri.");
    if (s.namunalar.size() > kNamunalarChegarasi)
        return xato(shablon("Ko'pi bilan {} ta personaj namunasi.", std::to_string(kNamunalarChegarasi)));
    return check_request_images(s.namunalar);
}

json build_image_body(const RasmSorov& s) {
    json kirish;
    if (s.namunalar.empty()) {
        kirish = s.matn;
    } else {
        // With samples the input becomes a list: the prompt first, then one image block per sample
        // in the request's order. Without them it stays a plain string.
        kirish = json::array({{{"type", "text"}, {"text", s.matn}}});
        for (const auto& r : s.namunalar)
            kirish.push_back({{"type", "image"}, {"mime_type", r.tur}, {"data", r.data}});
    }
    json tana = {
        {"model", s.model},
        {"input", std::move(kirish)},
        {"response_format",
         {{"type", "image"}, {"mime_type", "image/jpeg"}, {"aspect_ratio", s.nisbat}, {"image_size", s.olcham}}},
    };
    // Compared as a prefix, so longer model names that begin this way get the setting too.
    if (s.model.starts_with(kTezRasmModeli)) tana["generation_config"] = {{"thinking_level", "minimal"}};
    return tana;
}

Natija<std::string> read_image_answer(const json& javob) {
    // Stays empty until an image block with string data is met; after that it holds either the
    // picture or the reason it cannot be used.
    std::optional<Natija<std::string>> rasm;
    bloklar(javob, [&](const json& blok) {
        if (!turi(blok, "image")) return true;
        const std::string* data = matn_maydoni(blok, "data");
        // An image block without string data is passed over, and the search goes on to the next
        // block.
        if (data == nullptr) return true;
        auto baytlar = tarmoq::base64_och(*data);
        if (!baytlar) rasm = xato("Xizmat buzuq rasm qaytardi.");
        else if (!rasm_baytlarimi(*baytlar)) rasm = xato("Xizmat noma'lum turdagi rasm qaytardi.");
        else rasm = std::move(*baytlar);
        // The first image with data decides the result. If it is broken, later images are not
        // tried and the text is not read.
        return false;
    });
    if (rasm) return std::move(*rasm);

    std::string matn;
    bool birinchi = true;
    bloklar(javob, [&](const json& blok) {
        const std::string* t = turi(blok, "text") ? matn_maydoni(blok, "text") : nullptr;
        if (t != nullptr) {
            // A flag is used instead of testing `matn` for emptiness, so an empty first block
            // still gets its separating space.
            if (!birinchi) matn += ' ';
            matn += *t;
            birinchi = false;
        }
        return true;
    });
    const auto qisqa = boshi(ochir_bosh_joy(matn), kRasmJavobMatni);
    if (qisqa.empty()) return xato("Xizmat rasm qaytarmadi: promptni o'zgartirib qayta urinib ko'ring.");
    return xato(shablon("Xizmat rasm o'rniga javob yozdi: «{}»", qisqa));
}

// The order of steps matters: settings before checks, since a blank model or size would fail them,
// and the cancel mark before the checks, so that a cancel given during them counts.
Natija<std::string> generate_image(Ilova& ilova, Ai& ai, const std::filesystem::path& papka, const std::string& sahna,
                                   RasmSorov sorov, const std::function<void(std::uint64_t soniya)>& kutish) {
    auto nishon = resolve_service_target(ilova, "gemini");
    if (!nishon) return xato(nishon.error());
    apply_image_settings(sorov, nishon->sozlama);
    auto kalitlar = kalit::load_service_keys(ilova, "gemini");
    if (!kalitlar) return xato(kalitlar.error());
    // The key read a moment ago may have been deleted since.
    navbat::KalitTuplami tuplam =
        *kalitlar ? std::move(**kalitlar) : navbat::KalitTuplami{.kalitlar = {nishon->kalit}};

    // A cancel given before this point does not stop this call.
    const std::uint64_t boshida = ai.bekor.boshla();
    if (auto r = validate_image_request(sorov); !r) return xato(r.error());
    // A picture the folder could not take would be paid for and thrown away.
    if (auto r = loyiha::sahna_rasm_joyi(papka, sahna); !r) return xato(r.error());

    // No usage counter is set here, and no further models are announced, since this call has none
    // to turn to.
    tarmoq::UrinishSozlamasi u{
        .manzil = nishon->manzil,
        .soniya = kRasmSoniya,
        .urinishlar = kRasmUrinishlari,
        .kalitlar = std::move(tuplam),
        .bekor = &ai.bekor,
        .boshida = boshida,
        .kutish_xabari = kutish,
    };
    auto javob = send_with_retries(u, "gemini", build_image_body(sorov));
    if (!javob) return xato(javob.error());
    auto baytlar = read_image_answer(*javob);
    if (!baytlar) return xato(baytlar.error());
    // The folder is written to at this point and not earlier, so a failed or cancelled request
    // leaves no picture behind.
    return loyiha::sahna_rasm_saqla(papka, sahna, *baytlar);
}

}  // namespace lumivar::ai
