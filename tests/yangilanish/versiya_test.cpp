// Semantic version precedence, which decides whether an update is newer than the running program.
#include "yangilanish/versiya.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivar::yangilanish {
namespace {

TEST(Versiya, EachVersionComesBeforeTheNextInPrecedence) {
    // Ascending; build metadata is ignored, so "+" variants equal their neighbours below.
    const std::vector<std::string> tartib = {
        "0.9.99",      "0.10.2",        "0.10.3-rc.1",    "0.10.3",
        "0.10.10",     "0.11.0-alpha",  "0.11.0-alpha.1", "0.11.0-alpha.beta",
        "0.11.0-beta", "0.11.0-beta.2", "0.11.0-beta.11", "0.11.0-rc.1",
        "0.11.0",      "1.0.0",         "2.0.0",
    };
    for (std::size_t i = 0; i < tartib.size(); ++i) {
        for (std::size_t k = 0; k < tartib.size(); ++k) {
            const auto a = versiya_oqi(tartib[i]), b = versiya_oqi(tartib[k]);
            ASSERT_TRUE(a && b) << tartib[i] << " " << tartib[k];
            EXPECT_EQ(*a <=> *b, i <=> k) << tartib[i] << " vs " << tartib[k];
        }
    }
}

TEST(Versiya, BuildMetadataDoesNotCountButNumbersCompareAsNumbers) {
    struct Holat {
        const char* a;
        const char* b;
        std::strong_ordering kutilgan;
    };
    for (const Holat& h : std::vector<Holat>{
             {"1.0.0+build.5", "1.0.0", std::strong_ordering::equal},
             {"1.0.0-rc.1+x", "1.0.0-rc.1", std::strong_ordering::equal},
             {"0.10.3", "0.10.3", std::strong_ordering::equal},
             {"10.0.0", "9.99.99", std::strong_ordering::greater},
             {"1.0.0-2", "1.0.0-10", std::strong_ordering::less},   // numeric identifiers as numbers
             {"1.0.0-10", "1.0.0-9a", std::strong_ordering::less},  // numeric before alphanumeric
             {"1.0.0-Z", "1.0.0-a", std::strong_ordering::less},    // ASCII order
             {"18446744073709551615.0.0", "1.0.0", std::strong_ordering::greater},
         }) {
        const auto a = versiya_oqi(h.a), b = versiya_oqi(h.b);
        ASSERT_TRUE(a && b) << h.a << " " << h.b;
        EXPECT_EQ(*a <=> *b, h.kutilgan) << h.a << " vs " << h.b;
    }
}

TEST(Versiya, MalformedVersionsAreRefused) {
    for (const char* matn : {"",
                             "1",
                             "1.2",
                             "1.2.3.4",
                             "01.2.3",
                             "1.02.3",
                             "1.2.03",
                             "v1.2.3",
                             " 1.2.3",
                             "1.2.3 ",
                             "1.2.3-",
                             "1.2.3-01",
                             "1.2.3-a..b",
                             "1.2.3-a_b",
                             "1.2.3+",
                             "1.2.3+a+b",
                             "1.-2.3",
                             "a.b.c",
                             "18446744073709551616.0.0",
                             "1.2.3-rc.1+ä"}) {
        EXPECT_FALSE(versiya_oqi(matn).has_value()) << '"' << matn << '"';
    }
    const auto v = versiya_oqi("1.2.3-rc.01a+build.007");
    ASSERT_TRUE(v);  // leading zeros are allowed in alphanumeric identifiers and in build metadata
    EXPECT_EQ(v->oldingi, (std::vector<std::string>{"rc", "01a"}));
}

}  // namespace
}  // namespace lumivar::yangilanish
