/*
 * Builds a service's address from the program's default one and an environment setting that may
 * move it to a loopback host. The setting is read twice: url_qismlari gives its lower-cased parts,
 * and url_oqi a handle from which faqat_manba and the port lookup work. A setting that fails a
 * check, or a curl call that fails, gives back the default address unchanged.
 */
#include "tarmoq/xizmat_manzili.hpp"

#include "tarmoq/curl_tutqich.hpp"
#include "tarmoq/url_qismlari.hpp"

#include <cstdlib>
#include <optional>

namespace lumivar::tarmoq {

namespace {

// With no flags curl refuses schemes it does not support, so this parse is stricter than the one
// in url_qismlari.
UrlTutqich url_oqi(const std::string& matn) {
    UrlTutqich u(curl_url());
    if (u && curl_url_set(u.get(), CURLUPART_URL, matn.c_str(), 0) == CURLUE_OK) return u;
    return nullptr;
}

// Only the origin may be given: a path, query or user name would be silently dropped otherwise.
bool faqat_manba(CURLU* u) {
    char* qism = nullptr;
    for (CURLUPart p : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
        if (curl_url_get(u, p, &qism, 0) == CURLUE_OK) {
            curl_free(qism);
            return false;
        }
    }
    if (curl_url_get(u, CURLUPART_PATH, &qism, 0) != CURLUE_OK) return true;
    const bool bosh = std::string_view(qism) == "/" || std::string_view(qism).empty();
    curl_free(qism);
    return bosh;
}

}  // namespace

std::string xizmat_url(std::string_view xizmat_env, std::string_view asl_url) {
    const char* qiymat = std::getenv(std::string(xizmat_env).c_str());
    if (qiymat == nullptr || *qiymat == '\0') return std::string(asl_url);

    const auto yangi = url_qismlari(qiymat);
    if (!yangi) return std::string(asl_url);
    // Stored keys follow this address: only a fake on this computer may take the service's place.
    const bool qabul = (yangi->sxema == "https" || yangi->sxema == "http") && is_loopback_host(yangi->host);
    UrlTutqich yangi_url = url_oqi(qiymat);
    UrlTutqich url = url_oqi(std::string(asl_url));
    if (!qabul || !yangi_url || !url || !faqat_manba(yangi_url.get())) return std::string(asl_url);

    char* port = nullptr;
    // Asked without the default-port flag, so only a port written in the setting is found.
    const bool port_bor = curl_url_get(yangi_url.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK;
    const bool tayyor = curl_url_set(url.get(), CURLUPART_SCHEME, yangi->sxema.c_str(), 0) == CURLUE_OK &&
                        curl_url_set(url.get(), CURLUPART_HOST, yangi->host.c_str(), 0) == CURLUE_OK &&
                        curl_url_set(url.get(), CURLUPART_PORT, port_bor ? port : nullptr, 0) == CURLUE_OK;
    // curl keeps its own copy of the port, so the text can be freed once the parts are set.
    if (port_bor) curl_free(port);
    char* natija = nullptr;
    if (!tayyor || curl_url_get(url.get(), CURLUPART_URL, &natija, 0) != CURLUE_OK) return std::string(asl_url);
    std::string matn(natija);
    curl_free(natija);
    return matn;
}

}  // namespace lumivar::tarmoq
