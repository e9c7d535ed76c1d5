#pragma once
// Which redirects the HTTP agent follows, and which request headers must not travel to another origin.
#include "tarmoq/url_qismlari.hpp"

#include <string_view>

namespace lumivar::tarmoq {

// A redirect is followed only to https, or from a loopback address to another loopback one over http
// (the test fakes of outside services); a downgrade from https to http is never followed.
bool redirect_allowed(const UrlQismlari& qayerdan, const UrlQismlari& qayerga);

// Headers that carry a caller's secret: they are dropped once a redirect leaves the request's origin.
bool is_credential_header(std::string_view nom);

}  // namespace lumivar::tarmoq
