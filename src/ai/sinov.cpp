/*
 * Sends one tiny text request to show that a service answers with a given key, and returns the
 * start of the reply. ai_sina works from the first stored key and the settings, while kalit_sina_n
 * picks a Gemini key by position. Both resolve the address with service_endpoint and hand over to
 * test_service_key, which builds, checks and dispatches the request. A failure at these steps
 * comes back as a message in place of the reply. ai_bekor raises a separate signal, the one held
 * in Ai.
 */
#include "ai/sinov.hpp"

#include "ai/format_yuborish.hpp"
#include "ai/sozlama.hpp"
#include "ai/sozlama_matn.hpp"
#include "ai/yozuvlar.hpp"
#include "kalit/kalit_ombori.hpp"
#include "navbat/navbat.hpp"

namespace lumivar::ai {

namespace {

constexpr std::string_view kKalitYoq = "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.";

// Trims first, then steps over whole characters, so i ends on a character boundary and the cut
// cannot split a UTF-8 sequence. A reply of 100 two-byte characters is cut to 160 bytes.
std::string javob_boshi(std::string_view matn) {
    const auto qirqilgan = ochir_bosh_joy(matn);
    std::size_t i = 0;
    for (std::size_t k = 0; k < kSinovJavobi && i < qirqilgan.size(); ++k) keyingi_belgi(qirqilgan, i);
    return std::string(qirqilgan.substr(0, i));
}

// The settings' model of a service; none for an id that is not a text service.
std::string xizmat_modeli(const Sozlama& s, std::string_view xizmat) {
    if (xizmat == "gemini") return s.gemini;
    if (xizmat == "chatgpt") return s.chatgpt;
    if (xizmat == "claude") return s.claude;
    if (xizmat == "boshqa") return s.boshqa;
    return {};
}

}  // namespace

Natija<std::string> test_service_key(const std::string& manzil, const std::string& kalit, const std::string& xizmat,
                                     const std::string& model, std::optional<nlohmann::json> qoshimcha,
                                     std::uint64_t soniya) {
    Sorov sorov;
    sorov.xizmat = xizmat;
    sorov.model = model;
    sorov.matn = kSinovMatni;
    sorov.qoshimcha = std::move(qoshimcha);
    // An empty or malformed model name stops here, before anything is sent.
    if (auto r = validate_text_request(sorov); !r) return xato(r.error());

    const BekorHisob oziniki;  // ai_bekor never stops a test
    // u points at oziniki, so oziniki must be declared before it and outlive the dispatch. The key
    // list holds just the tested key, so no other key can answer in its place.
    tarmoq::UrinishSozlamasi u{
        .manzil = manzil,
        .soniya = soniya,
        .urinishlar = 1,
        .kalitlar = {.kalitlar = {kalit}},
        .bekor = &oziniki,
        .boshida = oziniki.boshla(),
    };
    auto javob = dispatch_text_request(u, sorov);
    if (!javob) return xato(javob.error());
    return javob_boshi(javob->matn);
}

Natija<std::string> ai_sina(Ilova& ilova, std::string_view xizmat) {
    auto sozlama = load_ai_settings(*ilova.papkalar);
    if (!sozlama) return xato(sozlama.error());
    auto kalit = kalit::first_service_key(kalit::sirlar(ilova), kIdentifikator, xizmat);
    if (!kalit) return xato(kalit.error());

    std::optional<nlohmann::json> qoshimcha;
    if (xizmat == "boshqa") {
        if (sozlama->boshqaUrl.empty()) return xato("«Boshqa» xizmat manzili kiritilmagan: Sozlamalarda qo'shing.");
        // Parameters that fail the check are dropped without a message, and the test goes on
        // without them.
        if (auto p = check_extra_params(sozlama->boshqaParam)) qoshimcha = std::move(*p);
    } else if ((xizmat == "gemini" || xizmat == "chatgpt" || xizmat == "claude") && !*kalit) {
        return xato(std::string(kKalitYoq));
    }
    // A missing "boshqa" key travels as an empty string. An id that is not a text service is
    // refused by validate_text_request.
    return test_service_key(service_endpoint(xizmat, sozlama->boshqaUrl), kalit->value_or(""), std::string(xizmat),
                            xizmat_modeli(*sozlama, xizmat), std::move(qoshimcha));
}

Natija<std::string> kalit_sina_n(Ilova& ilova, std::string_view xizmat, std::uint64_t n) {
    if (xizmat != "gemini") return xato("Bu xizmatga bitta kalit kiritiladi.");
    auto nom = kalit::credential_name_for_service(xizmat);
    if (!nom) return xato(nom.error());
    const auto kalitlar = kalit::read_service_keys(kalit::sirlar(ilova), kIdentifikator, *nom);
    // Positions start at 0: with three keys, 2 is the last valid n, and with none every n is
    // refused.
    if (n >= kalitlar.size()) return xato("Bunday kalit yo'q.");
    auto sozlama = load_ai_settings(*ilova.papkalar);
    if (!sozlama) return xato(sozlama.error());

    const std::string& kalit = kalitlar[n];
    auto javob = test_service_key(service_endpoint(xizmat, sozlama->boshqaUrl), kalit, "gemini", sozlama->gemini,
                                  std::nullopt);
    // A failed test leaves the key's pool state as it was.
    if (javob) navbat::forget_key(ilova.holatlar.ol<Navbat>(), kalit);
    return javob;
}

void ai_bekor(Ai& ai) { ai.bekor.bekor(); }

}  // namespace lumivar::ai
