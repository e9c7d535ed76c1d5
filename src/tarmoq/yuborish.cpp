#include "tarmoq/yuborish.hpp"

#include "lib/json_oqish.hpp"

#include <algorithm>
#include <chrono>

namespace lumivar::tarmoq {

namespace {

using Soat = std::chrono::steady_clock;

// Rounded: libcurl may end a call a few milliseconds before its limit, and a 30 s limit should read as 30.
std::uint64_t otgan_soniya(Soat::time_point boshlanish) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Soat::now() - boshlanish).count();
    return static_cast<std::uint64_t>((ms + 500) / 1000);
}

ChaqiruvXatosi tashuv_xatosi(std::string_view tavsif, std::string_view kalit, Soat::time_point boshlanish) {
    return {.xabar = network_error_message(tavsif, kalit, otgan_soniya(boshlanish))};
}

bool boshqaruv_belgisi(char c) { return c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F); }

bool boshqaruv_belgisi_bor(const HttpSarlavhalar& sarlavhalar) {
    return std::ranges::any_of(sarlavhalar,
                               [](const auto& s) { return std::ranges::any_of(s.second, boshqaruv_belgisi); });
}

bool bekor_qilindi(const UrinishSozlamasi& u) { return u.bekor != nullptr && u.bekor->bekormi(u.boshida); }

}  // namespace

std::expected<json, ChaqiruvXatosi> post_json(const std::string& manzil, const HttpSarlavhalar& sarlavhalar,
                                              const json& tana, std::string_view kalit, std::uint64_t soniya,
                                              unsigned n, bool gemini) {
    const auto boshlanish = Soat::now();
    if (boshqaruv_belgisi_bor(sarlavhalar))
        return std::unexpected(tashuv_xatosi("invalid HTTP header value", kalit, boshlanish));

    HttpSorov sorov{.usul = "POST", .url = manzil, .sarlavhalar = sarlavhalar};
    sorov.sarlavhalar.emplace_back("content-type", "application/json");
    sorov.tana = tana.dump(-1, ' ', false, json::error_handler_t::replace);

    std::string olingan;
    bool juda_katta = false;
    auto javob = new_http_agent(soniya).sorov(sorov, [&](std::string_view bolak) {
        if (bolak.size() > kJavobChegarasi - olingan.size()) {
            juda_katta = true;
            return false;
        }
        olingan.append(bolak);
        return true;
    });
    if (juda_katta)
        return std::unexpected(tashuv_xatosi("response body is larger than 67108864 bytes", kalit, boshlanish));
    if (!javob) return std::unexpected(tashuv_xatosi(javob.error(), kalit, boshlanish));

    if (javob->status == 200) {
        auto j = json_yoki_bekor(olingan);
        if (j.is_discarded()) return std::unexpected(ChaqiruvXatosi{.xabar = "Xizmat kutilmagan javob qaytardi."});
        return j;
    }
    return std::unexpected(
        classify_failed_call(javob->status, olingan, kalit, retry_after_seconds(javob->sarlavhalar), n, gemini));
}

Natija<json> send_with_retries(UrinishSozlamasi& u, const Urinish& urinish) {
    using namespace std::chrono_literals;
    // A switch to another key repeats the attempt without counting it. An attempt makes one call per stored
    // key in the pool's own order (a key whose cool-down ran out may come again); past that it goes on only
    // to keys not yet tried in it, so it is never spent while such a key is usable, and makes at most two
    // calls per key.
    const std::size_t kalit_soni = std::max<std::size_t>(1, u.kalitlar.kalitlar.size());
    const std::vector<bool> hech_biri;
    for (unsigned n = 0;; ++n) {
        if (bekor_qilindi(u)) return xato("bekor");
        std::vector<bool> sinalgan(kalit_soni, false);
        for (std::size_t chaqiruv = 1;; ++chaqiruv) {
            const auto tanlov = navbat::pick_key(u.kalitlar, chaqiruv > kalit_soni ? sinalgan : hech_biri);
            if (tanlov.indeks < kalit_soni) sinalgan[tanlov.indeks] = true;
            auto javob = urinish(tanlov.kalit, n);
            if (javob) {
                navbat::release_key(u.kalitlar, tanlov.indeks);
                return std::move(*javob);
            }
            const ChaqiruvXatosi& x = javob.error();
            u.band = x.band;
            u.kvota = x.sinf == XatoSinfi::limit;
            if (navbat::report_key_failure(u.kalitlar, tanlov.indeks, x.sinf, x.sovish,
                                           chaqiruv >= kalit_soni ? sinalgan : hech_biri)) {
                if (bekor_qilindi(u)) return xato("bekor");
                continue;  // another key is ready: the same attempt, at once
            }
            if (!x.kutish) return xato(x.xabar);
            if ((x.band && u.yana_modellar) || n + 1 >= u.urinishlar) return xato(x.xabar);
            if (u.kutish_xabari) u.kutish_xabari(*x.kutish);
            static const BekorHisob hech_qachon;
            const bool toxtadi = u.bekor != nullptr
                                     ? kut_bekor(*u.bekor, u.boshida, std::chrono::seconds(*x.kutish))
                                     : kut_bekor(hech_qachon, 0, std::chrono::seconds(*x.kutish));
            if (toxtadi) return xato("bekor");
            break;
        }
    }
}

}  // namespace lumivar::tarmoq
