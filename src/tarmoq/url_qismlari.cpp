/*
 * Splits a URL into scheme, host and port through libcurl's URL API, and judges whether a host is
 * loopback from its text alone, without a name lookup.
 */
#include "tarmoq/url_qismlari.hpp"

#include "lib/ascii.hpp"
#include "tarmoq/curl_tutqich.hpp"

#include <arpa/inet.h>

namespace lumivar::tarmoq {

namespace {

// curl allocates the text only on success, so the early return has nothing to free.
std::optional<std::string> qism(CURLU* url, CURLUPart qaysi, unsigned bayroqlar = 0) {
    char* matn = nullptr;
    if (curl_url_get(url, qaysi, &matn, bayroqlar) != CURLUE_OK) return std::nullopt;
    std::string natija(matn);
    curl_free(matn);
    return natija;
}

}  // namespace

std::optional<UrlQismlari> url_qismlari(std::string_view url) {
    UrlTutqich u(curl_url());
    if (!u) return std::nullopt;
    // The flag lets a scheme unknown to curl through the parser; without a port of its own such a
    // URL still ends in nullopt, as there is no default to fill in.
    if (curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    auto sxema = qism(u.get(), CURLUPART_SCHEME);
    auto host = qism(u.get(), CURLUPART_HOST);
    auto port = qism(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!sxema || !host || !port) return std::nullopt;
    return UrlQismlari{ascii_lower(*sxema), ascii_lower(*host), *port};
}

bool is_loopback_host(std::string_view host) {
    std::string h = ascii_lower(host);
    if (h == "localhost") return true;
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    in_addr v4{};
    if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace lumivar::tarmoq
