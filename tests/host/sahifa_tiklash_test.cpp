#include "host/sahifa_tiklash.hpp"

#include <gtest/gtest.h>

#include <vector>

using lumivar::host::SahifaTiklash;
using lumivar::host::tiklash_manzili;
using namespace std::chrono_literals;

TEST(SahifaTiklash, APageThatKeepsEndingRightAfterItsLoadIsNotLoadedForEver) {
    struct Holat {
        const char* nom;
        std::vector<std::chrono::seconds> tugashlar;  // since the first
        std::vector<bool> qayta;
    };
    const Holat holatlar[] = {
        {"one end", {0s}, {true}},
        {"ends far apart", {0s, 61s, 122s, 183s}, {true, true, true, true}},
        {"three ends within a minute", {0s, 2s, 4s}, {true, true, false}},
        {"it stays stopped while the ends go on", {0s, 1s, 2s, 3s}, {true, true, false, false}},
        {"a minute after the first two, a third is reloaded", {0s, 5s, 60s}, {true, true, true}},
        {"a minute of quiet after giving up reloads again", {0s, 1s, 2s, 62s}, {true, true, false, true}},
    };
    for (const Holat& h : holatlar) {
        SahifaTiklash t;
        const auto boshi = SahifaTiklash::Vaqt{} + 1000s;
        std::vector<bool> javob;
        for (auto s : h.tugashlar) javob.push_back(t.tugadi(boshi + s));
        EXPECT_EQ(javob, h.qayta) << h.nom;
    }
}

TEST(SahifaTiklash, TheReloadedAddressTellsThePageWhy) {
    EXPECT_EQ(tiklash_manzili("http://127.0.0.1:5/ab/", false), "http://127.0.0.1:5/ab/?tiklandi=qulash");
    EXPECT_EQ(tiklash_manzili("http://127.0.0.1:5/ab/", true), "http://127.0.0.1:5/ab/?tiklandi=xotira");
    EXPECT_EQ(tiklash_manzili("http://127.0.0.1:5/ab/?x=1#y", false), "http://127.0.0.1:5/ab/?x=1&tiklandi=qulash");
}
