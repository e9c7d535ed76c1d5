#include "tarmoq/ipv4_birinchi.hpp"

#include "tarmoq/http_agent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarmoq = lumivar::tarmoq;

namespace {

using tarmoq::SoketManzil;

std::vector<tarmoq::SoketManzil> manzillar(const std::vector<std::string>& ip_lar) {
    std::vector<tarmoq::SoketManzil> natija;
    for (const auto& ip : ip_lar) natija.emplace_back(boost::asio::ip::make_address(ip), 443);
    return natija;
}

TEST(Ipv4Birinchi, PutsIpv4AddressesFirstAndKeepsTheSystemOrderWithinEachKind) {
    struct Holat {
        std::vector<std::string> tizim;
        std::vector<std::string> kutilgan;
    };
    const std::vector<Holat> holatlar = {
        {{"2001:db8::1", "192.0.2.1"}, {"192.0.2.1", "2001:db8::1"}},
        {{"2001:db8::1", "2001:db8::2"}, {"2001:db8::1", "2001:db8::2"}},  // IPv6 only: not reordered
        {{"192.0.2.2", "2001:db8::1", "192.0.2.1", "2001:db8::2"},
         {"192.0.2.2", "192.0.2.1", "2001:db8::1", "2001:db8::2"}},
        {{}, {}},
    };
    for (const auto& h : holatlar)
        EXPECT_EQ(tarmoq::order_ipv4_first(manzillar(h.tizim)), manzillar(h.kutilgan)) << h.tizim.size();
}

TEST(Ipv4Birinchi, KeepsAtMostTheFirstSixteenAddressesOfTheSystem) {
    std::vector<std::string> tizim;
    for (int i = 1; i <= 16; ++i) tizim.push_back("2001:db8::" + std::to_string(i));
    tizim.push_back("192.0.2.1");  // the 17th: beyond the limit before any reordering
    tizim.push_back("192.0.2.2");
    const auto tartib = tarmoq::order_ipv4_first(manzillar(tizim));
    ASSERT_EQ(tartib.size(), 16u);
    EXPECT_EQ(tartib, manzillar(std::vector<std::string>(tizim.begin(), tizim.begin() + 16)));
}

TEST(Ipv4Birinchi, HandsCurlTheAddressesInOrderSoConnectionsFollowIt) {
    EXPECT_EQ(tarmoq::resolve_entry("api.example.com", "443",
                                     tarmoq::order_ipv4_first(manzillar({"2001:db8::1", "192.0.2.1"}))),
              "api.example.com:443:192.0.2.1,[2001:db8::1]");
}

TEST(Ipv4Birinchi, ResolvesANameThroughTheSystem) {
    EXPECT_EQ(tarmoq::Ipv4Birinchi::debug_name, "Ipv4Birinchi");
    const auto natija = tarmoq::Ipv4Birinchi{}.resolve_ipv4_first("localhost", 8080, std::chrono::seconds(5));
    ASSERT_TRUE(natija.has_value()) << natija.error();
    ASSERT_FALSE(natija->empty());
    EXPECT_TRUE(natija->front().address().is_v4());
    EXPECT_TRUE(natija->front().address().is_loopback());
    EXPECT_EQ(natija->front().port(), 8080);
}

}  // namespace
