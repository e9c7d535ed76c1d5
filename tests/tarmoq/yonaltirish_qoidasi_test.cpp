#include "tarmoq/yonaltirish_qoidasi.hpp"

#include "tarmoq/url_qismlari.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarmoq = lumivar::tarmoq;

namespace {

using tarmoq::UrlQismlari;

TEST(UrlQismlari, ReadsSchemeHostAndTheEffectivePort) {
    EXPECT_EQ(tarmoq::url_qismlari("https://Api.Example.com/v1?x=1"),
              (tarmoq::UrlQismlari{"https", "api.example.com", "443"}));
    EXPECT_EQ(tarmoq::url_qismlari("HTTP://127.0.0.1:4567"), (tarmoq::UrlQismlari{"http", "127.0.0.1", "4567"}));
    EXPECT_EQ(tarmoq::url_qismlari("http://[::1]:8080/x"), (tarmoq::UrlQismlari{"http", "[::1]", "8080"}));
    EXPECT_EQ(tarmoq::url_qismlari("/faqat/yol"), std::nullopt);
    EXPECT_EQ(tarmoq::url_qismlari(""), std::nullopt);
}

TEST(UrlQismlari, KnowsLoopbackHosts) {
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3", "[::1]", "::1"})
        EXPECT_TRUE(tarmoq::is_loopback_host(host)) << host;
    for (const char* host :
         {"0.0.0.0", "128.0.0.1", "10.0.0.1", "[::]", "localhost.example.com", "[::ffff:8.8.8.8]", ""})
        EXPECT_FALSE(tarmoq::is_loopback_host(host)) << host;
}

TEST(YonaltirishQoidasi, FollowsOnlyToHttpsOrFromLoopbackToLoopback) {
    struct Holat {
        const char* qayerdan;
        const char* qayerga;
        bool ruxsat;
    };
    const std::vector<Holat> holatlar = {
        {"https://api.example.com/a", "https://cdn.example.net/b", true},
        {"http://127.0.0.1:4567/a", "https://cdn.example.net/b", true},
        {"http://127.0.0.1:4567/a", "http://127.0.0.1:4568/b", true},
        {"http://127.0.0.1:4567/a", "http://localhost:4567/b", true},
        {"https://api.example.com/a", "http://api.example.com/b", false},  // downgrade on the same host
        {"https://api.example.com/a", "http://127.0.0.1:4567/b", false},   // an outside answer aiming inside
        {"http://api.example.com/a", "http://127.0.0.1/b", false},
        {"http://127.0.0.1:4567/a", "http://api.example.com/b", false},
        {"http://127.0.0.1:4567/a", "ftp://127.0.0.1/b", false},
    };
    for (const auto& h : holatlar) {
        const auto qayerdan = tarmoq::url_qismlari(h.qayerdan);
        const auto qayerga = tarmoq::url_qismlari(h.qayerga);
        ASSERT_TRUE(qayerdan && qayerga) << h.qayerdan << " " << h.qayerga;
        EXPECT_EQ(tarmoq::redirect_allowed(*qayerdan, *qayerga), h.ruxsat) << h.qayerdan << " -> " << h.qayerga;
    }
}

TEST(YonaltirishQoidasi, CountsEveryKeyCarryingHeaderAsACredential) {
    for (const char* nom : {"Authorization", "Proxy-Authorization", "x-api-key", "X-Goog-Api-Key", "xi-api-key",
                            "api-key", "Cookie", "X-Auth-Token"})
        EXPECT_TRUE(tarmoq::is_credential_header(nom)) << nom;
    for (const char* nom : {"Content-Type", "Accept", "anthropic-version", "HTTP-Referer", "X-Title", "User-Agent"})
        EXPECT_FALSE(tarmoq::is_credential_header(nom)) << nom;
}

}  // namespace
