#pragma once
// A failed AI call, classified once: the sentence for the user, whether and how long to wait before another
// attempt, what the key pool is told, and whether the model is overloaded. Every retry loop acts only on this
// record. A quoted service reply or client text never carries a run of eight of the key's characters and is at
// most 300 characters long.
#include "navbat/navbat.hpp"
#include "tarmoq/http_agent.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::tarmoq {

// What the key pool is told about a failed call: 0 rate limit or quota (the key cools down), 1 key rejected
// (disabled), 2 anything else (the key keeps its state).
using navbat::XatoSinfi;

// The sentence and the wait of a failed call; no wait makes the failure final for the model. The
// service's own words (the detail, masked and cut) follow the sentence's fixed words; they go to the
// log too.
struct XatoBaho {
    std::string xabar;
    std::optional<std::uint64_t> kutish;  // whole seconds
};

// The key pool's verdict on a failed Gemini call.
struct GeminiBaho {
    XatoSinfi sinf = XatoSinfi::boshqa;
    std::uint64_t sovish = 0;  // cool-down seconds, for XatoSinfi::limit
};

// One failed call as every caller sees it.
struct ChaqiruvXatosi {
    std::string xabar;
    std::optional<std::uint64_t> kutish;
    XatoSinfi sinf = XatoSinfi::boshqa;
    std::uint64_t sovish = 0;
    bool band = false;  // Gemini only: the model is overloaded
};

// Every run of eight or more of the key's characters (the whole key when shorter), in any ASCII letter case and
// also after %XX decoding, replaced by "***" (when the key is not empty); then at most the first 300 characters.
// Only the first 64 KiB of `matn` are looked at.
std::string mask_key_and_cut(std::string_view matn, std::string_view kalit);

// `error.message` of a JSON error body, masked and cut; empty for any other body.
std::string extract_error_detail(std::string_view tana, std::string_view kalit);

// The program's log gets what a service or the HTTP client said about a failure, in its own words; the
// user gets the Uzbek sentence (a service's words after it, the HTTP client's not). The detail is masked and cut already; the description is masked and
// cut here.
void log_service_detail(long status, std::string_view detail);
void log_transport_failure(std::string_view tavsif, std::string_view kalit);

// The `retry-after` header as whole seconds: only a plain decimal number counts (an HTTP date, a fraction
// or an overflow is absent).
std::optional<std::uint64_t> retry_after_seconds(const HttpSarlavhalar& sarlavhalar);

// The sentence and wait of every status other than 200. `n` is the attempt number, from 0.
XatoBaho classify_http_error(long status, std::string_view tana, std::string_view kalit,
                             std::optional<std::uint64_t> retry_after, unsigned n);
// The same without the account-balance check (also used by the usage report and speech synthesis).
XatoBaho status_error_message(long status, std::string_view tana, std::string_view kalit,
                              std::optional<std::uint64_t> retry_after, unsigned n);
// The rate-limit, server-error and any-other-status rules, with `detail` already extracted.
XatoBaho retry_wait_for_status(long status, std::string_view detail, std::optional<std::uint64_t> retry_after,
                               unsigned n);

// The key pool's verdict on a Gemini failure.
GeminiBaho classify_gemini_error(long status, std::string_view tana, std::optional<std::uint64_t> retry_after);
// Status 503, or a body that speaks of "high demand".
bool gemini_band(long status, std::string_view tana);

// The whole seconds after "retryDelay" in a body (37s gives 37, 1.5s gives 1), or none.
std::optional<std::uint64_t> parse_retry_delay(std::string_view tana);

// The kinds of transport failure the messages tell apart, read from the HTTP agent's description.
enum class TashuvTuri { vaqt, yuborish, ulanish, boshqa };
TashuvTuri transport_failure_kind(std::string_view tavsif);

// The Uzbek words for a transport failure that the sentences below do not name ("xavfsiz ulanish
// o'rnatilmadi", ...): the agent's own English description goes to the log, masked and cut, never to
// the user.
std::string transport_failure_words(std::string_view tavsif, std::string_view kalit);

// The sentence of a call that produced no answer. `tavsif` is the HTTP agent's description of the transport
// failure, `soniya` the whole seconds since the call began. Such failures are final and leave the key alone.
std::string network_error_message(std::string_view tavsif, std::string_view kalit, std::uint64_t soniya);

// The failure of a call to an outside service as a whole record: the status rules for every service, and for
// Gemini also the key pool's verdict and the busy flag.
ChaqiruvXatosi classify_failed_call(long status, std::string_view tana, std::string_view kalit,
                                    std::optional<std::uint64_t> retry_after, unsigned n, bool gemini);

}  // namespace lumivar::tarmoq
