/*
 * Builds an updater from the plugin's settings, fetches the update manifest, and downloads,
 * verifies and installs the archive that the manifest names. An object comes only from qur, so
 * tekshir and ornat start with a parsed public key and a resolved endpoint. The
 * YangilanishMalumoti that tekshir yields is the input ornat needs: its signature text and archive
 * address. The plugin is held by pointer, not copied, and must outlive the updater.
 */
#include "yangilanish/yangilovchi.hpp"

#include "tarmoq/http_agent.hpp"
#include "tarmoq/url_qismlari.hpp"
#include "tarmoq/xatolar.hpp"
#include "tarmoq/xizmat_manzili.hpp"
#include "yangilanish/arxiv.hpp"

#include <system_error>

namespace lumivar::yangilanish {

namespace {

bool https(const std::string& url) {
    const auto q = tarmoq::url_qismlari(url);
    return q && q->sxema == "https";
}

}  // namespace

Natija<Yangilovchi> Yangilovchi::qur(const YangilanishPlagini& plagin, std::uint64_t soniya) {
    const auto& s = plagin.sozlamalar;
    const auto manzillar = s.is_object() ? s.find("endpoints") : s.end();
    // Only the first endpoint is looked at; later ones are ignored. Settings that are not an
    // object also end here, because manzillar is then s.end(), so the "pubkey" lookup below runs
    // on an object.
    if (manzillar == s.end() || !manzillar->is_array() || manzillar->empty() || !manzillar->front().is_string() ||
        !https(manzillar->front().get<std::string>()))
        return xato("The updater has no https endpoint");
    const auto kalit_matni = s.find("pubkey");
    if (kalit_matni == s.end() || !kalit_matni->is_string()) return xato("The updater has no public key");
    auto kalit = minisign::ochiq_kalit_oqi(kalit_matni->get<std::string>());
    if (!kalit) return xato(kalit.error());
    return Yangilovchi(plagin, tarmoq::xizmat_url(kXizmatSozlamasi, manzillar->front().get<std::string>()), *kalit,
                       soniya);
}

Natija<std::optional<YangilanishMalumoti>> Yangilovchi::tekshir() const {
    std::string tana;
    bool juda_katta = false;
    const auto javob = tarmoq::new_http_agent(soniya_).sorov(
        {.url = manzil_, .sarlavhalar = {{"Accept", "application/json"}}}, [&](std::string_view bolak) {
            // tana never exceeds kManifestChegarasi, so the unsigned subtraction cannot wrap. A
            // piece that exactly fills the remaining room is still accepted.
            juda_katta = bolak.size() > kManifestChegarasi - tana.size();
            if (!juda_katta) tana.append(bolak);
            return !juda_katta;  // the rest is never read
        });
    // Tested before the answer itself, so a transfer stopped by the callback is reported as too
    // large whatever sorov returned.
    if (juda_katta)
        return xato(shablon("Update check request failed: the manifest is larger than {} bytes",
                            std::to_string(kManifestChegarasi)));
    if (!javob) {
        tarmoq::log_transport_failure(javob.error(), "");  // the HTTP client's own words
        return xato("Update check request failed");
    }
    if (javob->status < 200 || javob->status > 299)
        return xato(shablon("Update check request failed with status: {}", std::to_string(javob->status)));
    return manifest_oqi(tana, plagin_->joriy, plagin_->platforma);
}

Natija<> Yangilovchi::ornat(const YangilanishMalumoti& y, const std::filesystem::path& qism,
                            const Hisobot& hisobot) const {
    // The lambda gathers every early return in one place, so the removal below runs for each
    // outcome. Parsing the signature first means a malformed one costs no download, and the
    // archive is unpacked only after its signature matched.
    auto natija = [&]() -> Natija<> {
        auto imzo = minisign::imzo_oqi(y.imzo);
        if (!imzo) return xato(imzo.error());
        if (!https(y.url)) return xato(shablon("The update's address is not https: {}", y.url));
        if (auto r = arxivni_yukla(tarmoq::xizmat_url(kXizmatSozlamasi, y.url), qism, soniya_, hisobot); !r) return r;
        if (auto r = minisign::tekshir(kalit_, *imzo, qism); !r) return r;
        return arxivni_ornat(qism, plagin_->dastur_papkasi);
    }();
    std::error_code ec;
    std::filesystem::remove(qism, ec);
    if (!natija) return natija;

    // Reached only after a successful install, with qism already gone. chiqish is called only once
    // the new version's start succeeded; otherwise the error goes back to the caller.
    if (auto r = plagin_->topshiruv->yangisini_boshla(plagin_->dastur_papkasi / kDasturNomi); !r) return r;
    plagin_->topshiruv->chiqish();
    return {};
}

}  // namespace lumivar::yangilanish
