#include "tarmoq/yonaltirish_qoidasi.hpp"

#include "lib/ascii.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace lumivar::tarmoq {

bool redirect_allowed(const UrlQismlari& qayerdan, const UrlQismlari& qayerga) {
    if (qayerga.sxema == "https") return true;
    return qayerga.sxema == "http" && qayerdan.sxema == "http" && is_loopback_host(qayerdan.host) &&
           is_loopback_host(qayerga.host);
}

bool is_credential_header(std::string_view nom) {
    const std::string n = ascii_lower(nom);
    // Services name their key headers freely (x-api-key, x-goog-api-key, xi-api-key, api-key, ...).
    static constexpr std::array<std::string_view, 6> belgilar = {"auth",   "key",    "token",
                                                                 "secret", "cookie", "password"};
    return std::ranges::any_of(belgilar, [&](std::string_view b) { return n.find(b) != std::string::npos; });
}

}  // namespace lumivar::tarmoq
