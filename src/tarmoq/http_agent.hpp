#pragma once
// The blocking HTTP agent through which every call to an outside service goes. A call occupies its thread
// (always a task, never the main executor). Every answer comes back with its status and body, 4xx and 5xx
// included; only transport failures are errors, carrying curl's own description.
#include "lib/natija.hpp"
#include "tarmoq/ipv4_birinchi.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivar::tarmoq {

using HttpSarlavhalar = std::vector<std::pair<std::string, std::string>>;

struct HttpSorov {
    std::string usul = "GET";
    std::string url;
    HttpSarlavhalar sarlavhalar;  // sent as given; the agent adds none of its own
    std::string tana;
};

struct HttpJavob {
    long status = 0;
    HttpSarlavhalar sarlavhalar;  // the final answer's headers, in arrival order
    std::string tana;             // empty when the body went to a stream receiver

    // The first header of that name, compared without case.
    std::optional<std::string> sarlavha(std::string_view nom) const;
};

// The description of a call that ran out of time while its body was still being sent (libcurl itself
// reports every time-out alike).
inline constexpr const char* kYuborishdaVaqtTugadi = "Operation timed out while the request body was being sent";

// Takes each piece of the final answer's body as it arrives; false stops the transfer, which then fails.
using TanaQabul = std::function<bool(std::string_view bolak)>;

// Sees the final answer's status and headers before any of its body; false ends the call there.
using BoshQabul = std::function<bool(const HttpJavob& bosh)>;

class HttpAgent {
public:
    explicit HttpAgent(std::uint64_t soniya) : soniya_(soniya) {}

    // `soniya` bounds the whole call: resolving, connecting, sending, every redirect and the last body byte.
    // Connecting gets at most 20 s of it. Redirects are followed up to 10 in a row, only to https (or
    // loopback to loopback); headers carrying secrets are dropped when one leaves the request's origin.
    // Proxies come from the usual environment variables, NO_PROXY honoured; certificates are verified.
    Natija<HttpJavob> sorov(const HttpSorov& sorov) const;

    // The same, with the final answer's body handed to `qabul` piece by piece instead of kept.
    Natija<HttpJavob> sorov(const HttpSorov& sorov, const TanaQabul& qabul) const;

    // The same, with the final answer shown to `bosh` first. When it declines, the call answers with that
    // status and those headers and no body is read; otherwise the body goes to `qabul`.
    Natija<HttpJavob> sorov(const HttpSorov& sorov, const BoshQabul& bosh, const TanaQabul& qabul) const;

private:
    std::uint64_t soniya_;
    Ipv4Birinchi resolver_;
};

// A new agent for one command run or one attempt; agents hold no connections between calls.
inline HttpAgent new_http_agent(std::uint64_t soniya) { return HttpAgent(soniya); }

// The CURLOPT_RESOLVE entry that makes curl connect to `manzillar` in their order: "host:443:1.2.3.4,[::1]".
std::string resolve_entry(std::string_view host, std::string_view port, const std::vector<SoketManzil>& manzillar);

}  // namespace lumivar::tarmoq
