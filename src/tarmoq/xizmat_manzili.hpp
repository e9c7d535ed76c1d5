#pragma once
// Tests point an outside service at a loopback fake with one environment setting per service
// (LUMIVAR_URL_GEMINI=http://127.0.0.1:4567): it replaces the scheme, host and port of the service's address,
// and the path and query stay the program's own.
#include <string>
#include <string_view>

namespace lumivar::tarmoq {

// `asl_url` with the scheme, host and port of the setting named `xizmat_env`, when that setting is an http or
// https address on a loopback host with no path beyond "/"; otherwise `asl_url` unchanged (a stored key is
// never sent to another host through it).
std::string xizmat_url(std::string_view xizmat_env, std::string_view asl_url);

}  // namespace lumivar::tarmoq
