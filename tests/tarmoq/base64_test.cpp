#include "tarmoq/base64.hpp"

#include <gtest/gtest.h>

namespace {

using lumivar::tarmoq::base64_och;

TEST(Base64, StrictWithPadding) {
    EXPECT_EQ(base64_och(""), "");
    EXPECT_EQ(base64_och("TWFu"), "Man");
    EXPECT_EQ(base64_och("TWE="), "Ma");
    EXPECT_EQ(base64_och("TQ=="), "M");
    EXPECT_EQ(base64_och("+/+/"), "\xFB\xFF\xBF");
    for (const char* yomon : {"TQ", "TQ=", "TWE", "TR==", "TW\nFu", " TWFu", "TWFu=", "-_-_"}) {
        SCOPED_TRACE(yomon);
        EXPECT_FALSE(base64_och(yomon));
    }
}

TEST(Base64, SkipsOnlyTheListedCharacters) {
    EXPECT_EQ(base64_och("TW\nFu\r\n", "\r\n"), "Man");
    EXPECT_FALSE(base64_och("TW Fu", "\r\n"));
    EXPECT_FALSE(base64_och("TW\nF", "\n"));
}

}  // namespace
