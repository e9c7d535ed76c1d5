// The news feed's addresses and its one way onto the network.
#include "lib/hujjat.hpp"
#include "tarmoq/url_qismlari.hpp"
#include "tarmoq/xatolar.hpp"
#include "tarmoq/xizmat_manzili.hpp"
#include "yangilik/yangilik.hpp"

#include <string>

namespace lumivar::yangilik {

// Only composes the path; a caller that writes there creates the folder itself.
Natija<fs::path> yangilik_papkasi(const Papkalar& papkalar) {
    auto ildiz = app_data_dir(papkalar);
    if (!ildiz) return ildiz;
    return *ildiz / "yangilik";
}

bool news_address_allowed(std::string_view manzil) {
    if (manzil.starts_with("https://")) return true;
    if (!manzil.starts_with("http://127.0.0.1:") && !manzil.starts_with("http://localhost:")) return false;
    // The prefix alone lets a user name through: "http://127.0.0.1:@example.com/" names another host.
    const auto qismlar = tarmoq::url_qismlari(manzil);
    return qismlar && (qismlar->host == "127.0.0.1" || qismlar->host == "localhost");
}

std::optional<std::string_view> url_origin(std::string_view manzil) {
    const auto sxema = manzil.find("://");
    if (sxema == std::string_view::npos) return std::nullopt;
    return manzil.substr(0, manzil.find('/', sxema + 3));
}

// Does not judge the address itself; callers pass it through news_address_allowed first.
Natija<> news_http_get(std::string_view manzil, std::uint64_t soniya, const tarmoq::TanaQabul& qabul,
                       std::string_view uzilish) {
    bool javob_keldi = false;
    bool toxtatildi = false;
    const auto javob = tarmoq::new_http_agent(soniya).sorov(
        {.url = tarmoq::xizmat_url("LUMIVAR_URL_YANGILIK", manzil)},
        [&](const tarmoq::HttpJavob& bosh) {
            // Set as soon as the head arrives, so a later transport failure can be told from never
            // having reached the server.
            javob_keldi = true;
            return bosh.status >= 200 && bosh.status <= 299;
        },
        [&](std::string_view bolak) {
            toxtatildi = !qabul(bolak);
            return !toxtatildi;
        });
    // Must precede the check of javob, so that a stop asked for by qabul counts as success. A
    // caller that stops because of an error has to remember that itself.
    if (toxtatildi) return {};
    if (!javob) return xato(shablon(javob_keldi ? uzilish : kBoglanibBolmadi, tarmoq::transport_failure_words(javob.error(), "")));
    if (javob->status < 200 || javob->status > 299)
        return xato(shablon("Server javobi: {}", std::to_string(javob->status)));
    return {};
}

}  // namespace lumivar::yangilik
