// The attempt loop's key switches with the pool on a fake clock: which keys an attempt calls, in what
// order, and which `kalit-otdi` numbers it announces.
#include "tarmoq/yuborish.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace lumivar::tarmoq {
namespace {

using namespace std::chrono_literals;

// A call with key `kalit` fails with a rate limit of `sovish` seconds after taking `davom`, or succeeds.
struct KalitXulqi {
    bool ishlaydi = false;
    std::uint64_t sovish = 1;
    std::chrono::milliseconds davom = 0ms;
};

struct Holat {
    const char* nomi;
    std::map<std::string, KalitXulqi> kalitlar;  // by key text; slot order is the map's (A, B, C, …)
    unsigned urinishlar;
    std::vector<std::string> kutilgan_chaqiruvlar;
    std::vector<std::size_t> kutilgan_otishlar;
    bool kutilgan_natija;
};

TEST(KalitAlmashuvi, AnAttemptReachesEveryUsableKeyAndAnnouncesOnlyTheSwitchesItMakes) {
    const std::vector<Holat> holatlar = {
        {.nomi = "a short cool-down ends while the third key waits untried",
         .kalitlar = {{"A", {}}, {"B", {.davom = 1200ms}}, {"C", {.ishlaydi = true}}},
         .urinishlar = 1,
         .kutilgan_chaqiruvlar = {"A", "B", "A", "C"},
         .kutilgan_otishlar = {2, 1, 3},
         .kutilgan_natija = true},
        {.nomi = "every key cooling: one call each, then the attempt is spent",
         .kalitlar = {{"A", {.sovish = 60}}, {"B", {.sovish = 60}}, {"C", {.sovish = 60}}},
         .urinishlar = 1,
         .kutilgan_chaqiruvlar = {"A", "B", "C"},
         .kutilgan_otishlar = {2, 3},
         .kutilgan_natija = false},
        {.nomi = "a cool-down run out on a key already tried: no switch, and none announced",
         .kalitlar = {{"A", {.davom = 1100ms}}, {"B", {.davom = 1100ms}}},
         .urinishlar = 1,
         .kutilgan_chaqiruvlar = {"A", "B"},
         .kutilgan_otishlar = {2},
         .kutilgan_natija = false},
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.nomi);
        Navbat navbat;
        Lahza hozir = Lahza{} + 1000h;
        navbat.soat = [&] { return hozir; };
        std::vector<std::size_t> otishlar;
        UrinishSozlamasi u{.urinishlar = h.urinishlar};
        for (const auto& [kalit, xulq] : h.kalitlar) u.kalitlar.kalitlar.push_back(kalit);
        u.kalitlar.navbat = &navbat;
        u.kalitlar.almashdi = [&](std::size_t raqam) { otishlar.push_back(raqam); };

        std::vector<std::string> chaqiruvlar;
        auto natija = send_with_retries(u, [&](const std::string& kalit, unsigned) -> std::expected<json, ChaqiruvXatosi> {
            chaqiruvlar.push_back(kalit);
            const KalitXulqi& x = h.kalitlar.at(kalit);
            hozir += x.davom;
            if (x.ishlaydi) return json{{"ok", kalit}};
            return std::unexpected(ChaqiruvXatosi{.xabar = "Xizmat limiti tugadi",
                                                  .kutish = 1,
                                                  .sinf = XatoSinfi::limit,
                                                  .sovish = x.sovish});
        });
        EXPECT_EQ(chaqiruvlar, h.kutilgan_chaqiruvlar);
        EXPECT_EQ(otishlar, h.kutilgan_otishlar);
        EXPECT_EQ(natija.has_value(), h.kutilgan_natija);
    }
}

}  // namespace
}  // namespace lumivar::tarmoq
