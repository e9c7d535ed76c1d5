#pragma once
// The HTTP agent's address resolver: the system's own answers, IPv4 before IPv6, so a host with both kinds
// is reached over IPv4 whenever IPv4 works, however the system orders them.
#include "lib/natija.hpp"

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumivar::tarmoq {

using SoketManzil = boost::asio::ip::tcp::endpoint;

// The first 16 addresses, IPv4 ones first, then IPv6 ones, each group in the order given.
std::vector<SoketManzil> order_ipv4_first(const std::vector<SoketManzil>& manzillar);

// Stateless; one value serves every agent.
struct Ipv4Birinchi {
    static constexpr std::string_view debug_name = "Ipv4Birinchi";

    // getaddrinfo for host and port, waited for at most `muddat`; the lookup runs on its own thread, so a
    // hanging name server costs the caller no more than the time-out. A failure carries the system's text.
    Natija<std::vector<SoketManzil>> resolve_ipv4_first(std::string_view host, std::uint16_t port,
                                                        std::chrono::milliseconds muddat) const;
};

}  // namespace lumivar::tarmoq
