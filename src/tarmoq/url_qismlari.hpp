#pragma once
// The parts of an address that decide where a request goes, read by curl's own URL parser.
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::tarmoq {

struct UrlQismlari {
    std::string sxema;  // lower case: "https"
    std::string host;   // lower case; an IPv6 address keeps its brackets: "[::1]"
    std::string port;   // always present: the address's own or the scheme's default
    bool operator==(const UrlQismlari&) const = default;
};

// std::nullopt for anything curl cannot parse as an absolute URL.
std::optional<UrlQismlari> url_qismlari(std::string_view url);

// localhost, 127.0.0.0/8 and ::1 (with or without brackets).
bool is_loopback_host(std::string_view host);

}  // namespace lumivar::tarmoq
