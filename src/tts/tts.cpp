// The speech commands' bodies.
#include "tts/tts.hpp"

#include "kalit/kalit_ombori.hpp"
#include "lib/argumentlar.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/ichki_papka.hpp"
#include "lib/json_oqish.hpp"
#include "tarmoq/yuborish.hpp"
#include "tts/holat.hpp"
#include "lib/tizim_xatosi.hpp"

#include <system_error>

namespace lumivar::tts {

namespace {

// Both ways of stopping answer with this word: the check just before sending returns it, and after
// the send an error equal to it is passed on without the limit prefix.
constexpr std::string_view kBekor = "bekor";

}  // namespace

// The cache is asked before the keys are loaded, so a stored chunk is answered even when no key
// has been entered. Only a miss goes on to the network, and it ends by filling the same cache
// path.
Natija<nlohmann::ordered_json> tts_yarat(Ilova& ilova, const fs::path& papka, const Sorov& sorov,
                       std::function<void(std::uint64_t)> kutish_xabari) {
    if (auto r = check_voice_request(sorov); !r) return xato(r.error());
    if (const fs::path yol = cache_path(papka, sorov); cache_valid(yol))
        return nlohmann::ordered_json{{"yol", yol.string()}, {"keshdan", true}};

    // Two layers to test: the outer one carries a loading error, the inner one is empty when the
    // service has no key.
    auto kalitlar = kalit::load_service_keys(ilova, sorov.xizmat);
    if (!kalitlar) return xato(kalitlar.error());
    if (!*kalitlar) return xato(std::string(kKalitYoq));

    BekorHisob& bekor = ilova.holatlar.ol<Tts>().bekor;
    const std::uint64_t boshida = bekor.boshla();  // a cancel from before this point does not reach us
    const std::string manzil = sorov.xizmat == "elevenlabs" ? elevenlabs_url(sorov) : gemini_endpoint();
    if (auto r = check_voice_request(sorov); !r) return xato(r.error());
    const fs::path yol = cache_path(papka, sorov);
    if (bekor.bekormi(boshida)) return xato(std::string(kBekor));

    // The keys are moved out of `kalitlar`, which must not be read after this. `u` itself has to
    // outlive the send, because its `kvota` is read when the send fails.
    tarmoq::UrinishSozlamasi u{.manzil = manzil,
                           .soniya = kSintezSoniya,
                           .urinishlar = kUrinishlar,
                           .kalitlar = std::move(**kalitlar),
                           .bekor = &bekor,
                           .boshida = boshida,
                           .kutish_xabari = std::move(kutish_xabari)};
    // The audio leaves the callback through this variable; the JSON it returns is only an empty
    // sign of success. The dereference further down relies on success being reported only after a
    // call that filled it.
    std::optional<Ovoz> ovoz;
    auto natija = tarmoq::send_with_retries(
        u, [&](const std::string& kalit, unsigned n) -> std::expected<json, tarmoq::ChaqiruvXatosi> {
            auto r = synthesize(sorov, kalit, n);
            if (!r) return std::unexpected(std::move(r.error()));
            ovoz = std::move(*r);
            return json();
        });
    if (!natija) {
        // A cancel keeps its bare word even if `kvota` is set; other failures get the "[limit] "
        // prefix only when it is.
        if (natija.error() != kBekor && u.kvota) return xato(std::string(kLimitBelgisi) + natija.error());
        return xato(std::move(natija.error()));
    }

    // The sidecar is settled before the audio is written. Since `cache_valid` judges the audio
    // file alone, the opposite order could let a run cut off in between leave a cache hit with
    // missing or stale timings.
    if (ovoz->vaqtlar) {
        (void)write_file_atomically(sidecar_path(yol), ovoz->vaqtlar->dump());
    } else {
        // Timings left by an earlier, unusable file of this name would not fit the new sound.
        std::error_code ec;
        fs::remove(sidecar_path(yol), ec);
    }
    if (auto r = write_file_atomically(yol, ovoz->baytlar); !r) return xato(r.error());
    return nlohmann::ordered_json{{"yol", yol.string()}, {"keshdan", false}};
}

Natija<std::vector<bool>> tts_holat(const fs::path& papka, const std::vector<Sorov>& sorovlar) {
    std::vector<bool> out;
    for (const Sorov& s : sorovlar) {
        // One invalid request fails the whole list and drops the answers gathered so far; it is
        // not reported as uncached.
        if (auto r = check_voice_request(s); !r) return xato(r.error());
        out.push_back(cache_valid(cache_path(papka, s)));
    }
    return out;
}

// Both paths are resolved before they are compared, so links and ".." count by where they really
// lead. A missing folder or file fails to resolve and gives null.
json tts_vaqt(const fs::path& papka, const fs::path& yol) {
    std::error_code ec;
    const fs::path papka_asl = fs::canonical(papka / kKeshPapkasi, ec);
    if (ec) return nullptr;
    const fs::path yol_asl = fs::canonical(yol, ec);
    // The parent must equal the cache folder exactly: a file in a subfolder of it is refused too.
    if (ec || yol_asl.parent_path() != papka_asl) return nullptr;
    const std::string nom = yol_asl.filename().native();
    // "elevenlabs-0123456789abcdef.mp3" passes, while a name starting with "gemini-" or ending in
    // ".wav" gives null.
    if (!valid_utf8(nom) || nom.size() <= 10 || !nom.starts_with("elevenlabs-") || !nom.ends_with(".mp3")) return nullptr;
    const auto matn = fd_io::read_file(sidecar_path(yol_asl), tarmoq::kJavobChegarasi);
    if (!matn) return nullptr;
    // Damaged JSON gives the same null as an absent sidecar, so the caller cannot tell them apart.
    json j = json_yoki_bekor(*matn);
    if (j.is_discarded()) return nullptr;
    return j;
}

Natija<std::vector<std::string>> ovoz_tanla(Dialoglar& dialoglar, const std::string& sarlavha) {
    return pick_files(dialoglar, sarlavha, "Ovoz", {"mp3", "wav", "m4a", "aac", "ogg", "flac"});
}

Natija<> tts_matn_yoz(const fs::path& papka, std::string_view matn) {
    auto ovoz = ichki_papka_yarat(papka, "ovoz");
    if (!ovoz) return xato(shablon("ovoz papkasini yaratib bo'lmadi: {}", ovoz.error()));
    // The file is named relative to the opened folder's descriptor, so `ovoz` must stay alive
    // until this returns.
    if (auto r = replace_file_at(ovoz->fd.get(), "tts-matn.txt", matn, ".yangi"); !r)
        return xato(shablon("tts-matn.txt faylini yozib bo'lmadi: {}", r.error()));
    return {};
}

Natija<std::vector<OvozYozuvi>> tts_ovozlar(Ilova& ilova) {
    auto kalitlar = kalit::load_service_keys(ilova, "elevenlabs");
    if (!kalitlar) return xato(kalitlar.error());
    if (!*kalitlar) return xato(std::string(kKalitYoq));
    // Only the first key is used here, whereas synthesis hands over the whole set.
    return list_voices((*kalitlar)->kalitlar.front());
}

Natija<std::string> namuna_papka(Ilova& ilova) {
    auto ildiz = app_data_dir(*ilova.papkalar);
    if (!ildiz) return xato(ildiz.error());
    const fs::path papka = *ildiz / "ovoz-namunalar";
    std::error_code ec;
    // An existing folder is not an error, so the command can be repeated.
    fs::create_directories(papka, ec);
    if (ec) return xato(tizim_xatosi(ec));
    if (auto r = ilova.media->papka_qosh(papka); !r) return xato(r.error());
    return papka.string();
}

Natija<std::vector<Sorov>> sorovlar_oqi(const json& v) {
    if (!v.is_array()) return xato(tur_xatosi(v, "a sequence"));
    std::vector<Sorov> out;
    for (const json& e : v) {
        auto s = sorov_oqi(e);
        // The first unreadable element ends the reading and no partial list is returned; an empty
        // array gives an empty list.
        if (!s) return xato(s.error());
        out.push_back(std::move(*s));
    }
    return out;
}

}  // namespace lumivar::tts
