/*
 * Takes one AI text request from its settings to a stored answer. The settings complete the
 * request first, because both the cache file's name and the service call depend on the completed
 * fields. A readable cached answer ends the work there; otherwise the address and key pool are
 * loaded and the request goes out, moving to fallback models while the model is busy and, for
 * Gemini with search, once more without search after a quota failure. The attempt settings carry
 * the cancel mark, the shared usage counter and the `band` and `kvota` flags that steer those
 * choices.
 */
#include "ai/matn.hpp"

#include "ai/holat.hpp"
#include "ai/sarf.hpp"
#include "kalit/kalit_ombori.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/json_oqish.hpp"
#include "lib/xesh.hpp"
#include "tarmoq/yuborish.hpp"



namespace lumivar::ai {

namespace {

constexpr std::string_view kKalitYoq = "Kalit kiritilmagan: Sozlamalar bo'limida qo'shing.";
constexpr std::string_view kBoshqaManzilYoq = "«Boshqa» xizmat manzili kiritilmagan: Sozlamalarda qo'shing.";
constexpr std::string_view kBekor = "bekor";  // the page's silent stop; never part of a longer sentence

// The address is blank for the named services, so changing the "boshqa" address in the settings
// leaves their cache files valid.
std::string boshqa_manzili(const Sorov& s, std::string_view boshqaUrl) {
    return s.xizmat == "boshqa" ? std::string(boshqaUrl) : std::string();
}

}  // namespace

std::string request_digest(const Sorov& s, std::string_view boshqaUrl) {
    Sha256 h;
    h.maydon(s.xizmat);
    h.maydon(s.model);
    h.maydon(s.tizim);
    h.maydon(s.matn);
    h.maydon(s.qidiruv ? "1" : "0");
    h.maydon(s.xizmat == "boshqa" ? boshqaUrl : std::string_view());
    // The "rasm" and "param" labels mark where an optional piece starts, so an image's fields and
    // the extra parameters do not run together unmarked. Images are hashed in list order, so the
    // same images in another order give another digest.
    for (const Rasm& r : s.rasmlar) {
        h.maydon("rasm");
        h.maydon(r.tur);
        h.maydon(r.data);
    }
    if (s.qoshimcha) {
        h.maydon("param");
        // The replace handler makes dump substitute invalid UTF-8 instead of throwing.
        h.maydon(s.qoshimcha->dump(-1, ' ', false, json::error_handler_t::replace));
    }
    return h.yakun();
}

fs::path answer_cache_path(const fs::path& papka, const Sorov& s, std::string_view boshqaUrl) {
    return papka / kKeshPapkasi / (s.xizmat + "-" + hex_boshi(request_digest(s, boshqaUrl), 8) + ".json");
}

// An error comes out only when the request fails its checks. Every cache problem reads as "no
// answer", so a damaged file leads to a new request instead of a failure.
Natija<std::optional<Javob>> lookup_cached_answer(const fs::path& papka, const Sorov& s, std::string_view boshqaUrl) {
    using Bor = std::optional<Javob>;
    if (auto r = validate_text_request(s); !r) return xato(r.error());
    if (s.yangidan) return Bor();
    const auto matn = fd_io::read_file(answer_cache_path(papka, s, boshqaUrl), tarmoq::kJavobChegarasi);
    if (!matn) return Bor();
    const auto j = json_yoki_bekor(*matn);
    if (j.is_discarded()) return Bor();
    auto javob = javob_oqi(j);
    if (!javob) return Bor();
    // Set after reading, so the mark does not depend on what the file says.
    javob->keshdan = true;
    return Bor(std::move(*javob));
}

// The request's own model is left out of its list: "gemini-4-hydrogen" gets just the lite model,
// while a Gemini model not named here gets both.
std::vector<std::string> fallback_models(const Sorov& s) {
    if (s.xizmat != "gemini") return {};
    if (s.model == "gemini-4-hydrogen") return {"gemini-3.5-flash-lite"};
    if (s.model == "gemini-3.5-flash-lite") return {"gemini-4-hydrogen"};
    return {"gemini-4-hydrogen", "gemini-3.5-flash-lite"};
}

Natija<Javob> try_with_fallback_models(tarmoq::UrinishSozlamasi& u, const Sorov& s,
                                       const std::vector<std::string>& zaxiralar) {
    auto javob = dispatch_text_request(u, s);
    // Fallbacks are for a busy model alone. Success, a cancel or any other failure goes straight
    // back to the caller.
    if (javob || javob.error() == kBekor || zaxiralar.empty() || !u.band) return javob;

    const std::string birinchi = javob.error();
    std::string oxirgi;
    for (std::size_t i = 0; i < zaxiralar.size(); ++i) {
        // Each fallback works on a copy of `u` as the first request left it. The copies still
        // point to the same counter and cancel signal, so usage adds up and a cancel reaches them.
        tarmoq::UrinishSozlamasi nusxa = u;
        // With two fallbacks this is true for the first and false for the second, which has no
        // model after it.
        nusxa.yana_modellar = i + 1 < zaxiralar.size();
        // Cleared so that the flags read after the call describe this model and not the one before
        // it.
        nusxa.band = false;
        nusxa.kvota = false;
        Sorov zaxira = s;
        zaxira.model = zaxiralar[i];
        auto r = dispatch_text_request(nusxa, zaxira);
        if (r) {
            r->zaxira = zaxiralar[i];
            return r;
        }
        if (r.error() == kBekor) return r;
        // A failure other than busy ends the walk, even with models left. The quota mark must
        // reach `u`, since write_with_ai reads it there to decide on the retry without search.
        if (!nusxa.band) {
            u.kvota = nusxa.kvota;
            return xato(shablon("{} Zaxira model ({}) ham ishlamadi: {}", birinchi, zaxiralar[i], r.error()));
        }
        oxirgi = r.error();
    }
    std::string nomlar;
    for (const auto& z : zaxiralar) nomlar += (nomlar.empty() ? "" : ", ") + z;
    return xato(shablon("{} Zaxira modellar ({}) ham band: {}", birinchi, nomlar, oxirgi));
}

Natija<XizmatManzili> resolve_service_target(Ilova& ilova, std::string_view xizmat) {
    auto sozlama = load_ai_settings(*ilova.papkalar);
    if (!sozlama) return xato(sozlama.error());
    auto kalit = kalit::first_service_key(kalit::sirlar(ilova), kIdentifikator, xizmat);
    if (!kalit) return xato(kalit.error());
    // Only "boshqa" may go without a key, and it needs an address instead.
    if (xizmat != "boshqa" && !*kalit) return xato(std::string(kKalitYoq));
    if (xizmat == "boshqa" && sozlama->boshqaUrl.empty()) return xato(std::string(kBoshqaManzilYoq));
    // Members are initialised in the order written, so the endpoint is built from `boshqaUrl`
    // before the settings are moved out.
    return XizmatManzili{.manzil = service_endpoint(xizmat, sozlama->boshqaUrl),
                         .kalit = kalit->value_or(""),
                         .sozlama = std::move(*sozlama)};
}

Natija<Javob> write_with_ai(Ilova& ilova, const fs::path& papka, Sorov sorov,
                            std::function<void(std::uint64_t)> kutish_xabari) {
    auto sozlama = load_ai_settings(*ilova.papkalar);
    if (!sozlama) return xato(sozlama.error());
    apply_settings_to_request(sorov, *sozlama);
    const std::string boshqaUrl = boshqa_manzili(sorov, sozlama->boshqaUrl);

    // The cache is asked before any key is read, so a stored answer is returned even when the
    // service has no key.
    auto kesh = lookup_cached_answer(papka, sorov, boshqaUrl);
    if (!kesh) return xato(kesh.error());
    if (*kesh) return std::move(**kesh);

    auto nishon = resolve_service_target(ilova, sorov.xizmat);
    if (!nishon) return xato(nishon.error());
    auto kalitlar = kalit::load_service_keys(ilova, sorov.xizmat);
    if (!kalitlar) return xato(kalitlar.error());
    // An empty pool falls back to the single key found above, which for "boshqa" may be an empty
    // string.
    navbat::KalitTuplami tuplam =
        *kalitlar ? std::move(**kalitlar) : navbat::KalitTuplami{.kalitlar = {nishon->kalit}};

    BekorHisob& bekor = ilova.holatlar.ol<Ai>().bekor;
    const std::uint64_t boshida = bekor.boshla();  // a cancel from before this point does not reach us

    if (auto r = validate_text_request(sorov); !r) return xato(r.error());
    const auto zaxiralar = fallback_models(sorov);
    const bool qidiruvsiz_yana = sorov.xizmat == "gemini" && sorov.qidiruv;

    tarmoq::Hisoblagich hisob;
    // Kept const as the starting point of both rounds: `u` is changed by its attempts, and the
    // round without search must begin with fresh flags and the full key pool. Both rounds share
    // `hisob` and `boshida`, so one count and one cancel cover them.
    const tarmoq::UrinishSozlamasi boshlangich{
        .manzil = nishon->manzil,
        .soniya = kMatnSoniya,
        .urinishlar = kMatnUrinishlari,
        .hisob = &hisob,
        .kalitlar = std::move(tuplam),
        .bekor = &bekor,
        .boshida = boshida,
        .yana_modellar = !zaxiralar.empty(),
        .kutish_xabari = std::move(kutish_xabari),
    };
    tarmoq::UrinishSozlamasi u = boshlangich;
    auto javob = try_with_fallback_models(u, sorov, zaxiralar);
    // Dropping the search is tried when the quota is what failed. A cancel is excluded first,
    // because "bekor" has to come back unchanged.
    if (!javob && javob.error() != kBekor && u.kvota && qidiruvsiz_yana) {
        Sorov qidiruvsiz = sorov;
        qidiruvsiz.qidiruv = false;
        tarmoq::UrinishSozlamasi yangi = boshlangich;
        auto ikkinchi = try_with_fallback_models(yangi, qidiruvsiz, zaxiralar);
        if (ikkinchi) {
            ikkinchi->qidiruvsiz = true;
            javob = std::move(ikkinchi);
        } else if (ikkinchi.error() == kBekor) {
            javob = std::move(ikkinchi);
        } else {
            javob = xato(shablon("{} Google qidiruvisiz ham ishlamadi: {}", javob.error(), ikkinchi.error()));
        }
    }

    if (javob) {
        // The cache keeps the request as asked (with search, when it was answered without).
        (void)write_file_atomically(answer_cache_path(papka, sorov, boshqaUrl), javob_matni(*javob, 2));
    }
    // Counted on failure as well, because replies received before a later step failed have still
    // used tokens.
    if (hisob.sorov > 0) record_usage(ilova, sorov.xizmat, hisob.sorov, hisob.token);
    return javob;
}

// Completes the request and address just as write_with_ai does, otherwise the two would look for
// different files. A request that fails its checks gives an error, not false; one with `yangidan`
// set gives false.
Natija<bool> ai_keshda(Ilova& ilova, const fs::path& papka, Sorov sorov) {
    auto sozlama = load_ai_settings(*ilova.papkalar);
    if (!sozlama) return xato(sozlama.error());
    apply_settings_to_request(sorov, *sozlama);
    auto kesh = lookup_cached_answer(papka, sorov, boshqa_manzili(sorov, sozlama->boshqaUrl));
    if (!kesh) return xato(kesh.error());
    return kesh->has_value();
}

}  // namespace lumivar::ai
