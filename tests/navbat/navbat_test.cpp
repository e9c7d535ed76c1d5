// The key pool with a fake clock: which key the next call gets, what a failure records, when another
// key takes over (and the `kalit-otdi` event), and the key states the settings screen shows.
#include "kalit/kalit_ombori.hpp"
#include "navbat/navbat.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using navbat::KalitTuplami;
using navbat::KeyStatus;
using navbat::XatoSinfi;

class KalitNavbati : public ::testing::Test {
protected:
    Navbat n;
    Lahza t0 = Lahza{} + 1000h;  // well away from the clock's zero
    Lahza hozir = t0;
    std::vector<std::size_t> almashishlar;  // numbers told to the switch callback

    KalitNavbati() {
        n.soat = [this] { return hozir; };
    }

    KalitTuplami tuplam(std::size_t soni) {
        KalitTuplami t;
        for (std::size_t i = 0; i < soni; ++i) t.kalitlar.push_back("AIza-kalit-" + std::to_string(i + 1));
        t.navbat = &n;
        t.almashdi = [this](std::size_t raqam) { almashishlar.push_back(raqam); };
        return t;
    }
    void sovut(const KalitTuplami& t, std::size_t i, Lahza gacha) {
        n.kalitlar[navbat::key_digest(t.kalitlar[i])] = {.gacha = gacha};
    }
    void ochir(const KalitTuplami& t, std::size_t i) { n.kalitlar[navbat::key_digest(t.kalitlar[i])] = {.yaroqsiz = true}; }
    void joriy(const KalitTuplami& t, std::size_t i) { n.joriy = navbat::key_digest(t.kalitlar[i]); }
    std::vector<KeyStatus> holatlar(const KalitTuplami& t) { return navbat::key_statuses(n, t.kalitlar); }
};

// Key state before a pick: none, disabled, or cooling until t0 + seconds (negative = already over).
struct Boshlangich {
    enum { yoq, yaroqsiz, sovimoqda } tur = yoq;
    int soniya = 0;
};
constexpr Boshlangich Y{};
constexpr Boshlangich X{Boshlangich::yaroqsiz};
constexpr Boshlangich S(int s) { return {Boshlangich::sovimoqda, s}; }

TEST_F(KalitNavbati, PickKeyChoosesFromTheCurrentKeyOnAndFallsBackToTheEarliestCoolDown) {
    struct Holat {
        const char* nomi;
        std::vector<Boshlangich> kalitlar;
        std::optional<std::size_t> joriy;
        std::size_t kutilgan;
    };
    const std::vector<Holat> holatlar = {
        {"one key, cooling", {S(50)}, std::nullopt, 0},
        {"one key, disabled", {X}, std::nullopt, 0},
        {"all usable, no current key", {Y, Y, Y}, std::nullopt, 0},
        {"starts at the current key", {Y, Y, Y}, 1, 1},
        {"passes a cooling current key", {Y, S(10), Y}, 1, 2},
        {"wraps past the last key", {Y, Y, X}, 2, 0},
        {"a run-out cool-down is usable", {S(-1), Y}, std::nullopt, 0},
        {"a cool-down ending now is usable", {S(0), Y}, std::nullopt, 0},
        {"disabled keys are passed over", {X, X, Y}, std::nullopt, 2},
        {"every key disabled", {X, X, X}, 1, 0},
        {"equal cool-downs: the lower index", {S(30), S(30)}, std::nullopt, 0},
        {"the earlier cool-down", {S(30), S(20)}, std::nullopt, 1},
        {"disabled keys never end a cool-down", {X, S(40), S(20)}, std::nullopt, 2},
        {"earliest cool-down regardless of the current key", {S(10), S(5), S(20)}, 2, 1},
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.nomi);
        n.kalitlar.clear();
        n.joriy.reset();
        auto t = tuplam(h.kalitlar.size());
        for (std::size_t i = 0; i < h.kalitlar.size(); ++i) {
            if (h.kalitlar[i].tur == Boshlangich::yaroqsiz) ochir(t, i);
            if (h.kalitlar[i].tur == Boshlangich::sovimoqda) sovut(t, i, t0 + std::chrono::seconds(h.kalitlar[i].soniya));
        }
        if (h.joriy) joriy(t, *h.joriy);
        auto tanlov = navbat::pick_key(t);
        EXPECT_EQ(tanlov.indeks, h.kutilgan);
        EXPECT_EQ(tanlov.kalit, t.kalitlar[h.kutilgan]);
    }
}

TEST_F(KalitNavbati, ACurrentKeyThatIsNoLongerStoredStartsTheSearchAtTheFirstKey) {
    auto t = tuplam(3);
    n.joriy = navbat::key_digest("o'chirilgan kalit");
    sovut(t, 0, t0 + 5s);
    EXPECT_EQ(navbat::pick_key(t).indeks, 1u);
}

TEST_F(KalitNavbati, ASetWithoutThePoolAlwaysUsesItsFirstKeyAndIgnoresVerdicts) {
    auto t = tuplam(2);
    t.navbat = nullptr;
    EXPECT_FALSE(navbat::report_key_failure(t, 0, XatoSinfi::limit, 30));
    EXPECT_FALSE(navbat::report_key_failure(t, 0, XatoSinfi::rad, 0));
    navbat::release_key(t, 1);
    EXPECT_EQ(navbat::pick_key(t).indeks, 0u);
    EXPECT_TRUE(n.kalitlar.empty());
    EXPECT_FALSE(n.joriy);
    EXPECT_TRUE(almashishlar.empty());
}

TEST_F(KalitNavbati, OneKeyRateLimitedRecordsItsCoolDownAndFindsNoOther) {
    auto t = tuplam(1);
    EXPECT_FALSE(navbat::report_key_failure(t, 0, XatoSinfi::limit, 60));
    EXPECT_TRUE(almashishlar.empty());
    EXPECT_EQ(holatlar(t), (std::vector<KeyStatus>{{"limit", 60}}));
    EXPECT_EQ(navbat::pick_key(t).indeks, 0u);
}

TEST_F(KalitNavbati, ARateLimitedKeyHandsOverToTheNextAndTheSuccessfulKeyStaysCurrent) {
    auto t = tuplam(2);
    ASSERT_EQ(navbat::pick_key(t).indeks, 0u);
    EXPECT_TRUE(navbat::report_key_failure(t, 0, XatoSinfi::limit, 20));
    EXPECT_EQ(almashishlar, (std::vector<std::size_t>{2}));
    EXPECT_EQ(holatlar(t), (std::vector<KeyStatus>{{"limit", 20}, {"ishlaydi", 0}}));
    ASSERT_EQ(navbat::pick_key(t).indeks, 1u);

    navbat::release_key(t, 1);
    EXPECT_EQ(n.joriy, navbat::key_digest(t.kalitlar[1]));
    hozir = t0 + 25s;  // key 1's cool-down is over, yet key 2 is the one that last worked
    EXPECT_EQ(navbat::pick_key(t).indeks, 1u);
    EXPECT_EQ(holatlar(t), (std::vector<KeyStatus>{{"ishlaydi", 0}, {"ishlaydi", 0}}));
}

TEST_F(KalitNavbati, VerdictsByClass) {
    struct Holat {
        const char* nomi;
        XatoSinfi sinf;
        std::uint64_t soniya;
        KeyStatus kutilgan;
        bool ozgardi;
    };
    const std::vector<Holat> holatlar_ = {
        {"rate limit cools the key", XatoSinfi::limit, 90, {"limit", 90}, true},
        {"a rejected key is disabled", XatoSinfi::rad, 90, {"yaroqsiz", 0}, true},
        {"any other failure leaves the pool alone", XatoSinfi::boshqa, 90, {"ishlaydi", 0}, false},
    };
    for (const auto& h : holatlar_) {
        SCOPED_TRACE(h.nomi);
        n.kalitlar.clear();
        almashishlar.clear();
        auto t = tuplam(3);
        EXPECT_EQ(navbat::report_key_failure(t, 1, h.sinf, h.soniya), h.ozgardi);
        EXPECT_EQ(holatlar(t)[1], h.kutilgan);
        EXPECT_EQ(almashishlar, h.ozgardi ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
    }
}

TEST_F(KalitNavbati, AFailureReplacesTheKeysEarlierState) {
    auto t = tuplam(2);
    navbat::report_key_failure(t, 0, XatoSinfi::rad, 0);
    navbat::report_key_failure(t, 0, XatoSinfi::limit, 5);
    EXPECT_EQ(holatlar(t)[0], (KeyStatus{"limit", 5}));
    navbat::report_key_failure(t, 0, XatoSinfi::rad, 0);
    EXPECT_EQ(holatlar(t)[0], (KeyStatus{"yaroqsiz", 0}));
}

TEST_F(KalitNavbati, NoHandOverWhenEveryOtherKeyIsDisabledOrCooling) {
    auto t = tuplam(3);
    ochir(t, 1);
    sovut(t, 2, t0 + 100s);
    EXPECT_FALSE(navbat::report_key_failure(t, 0, XatoSinfi::limit, 30));
    EXPECT_TRUE(almashishlar.empty());
    // The failed key is skipped even though the search starts from it.
    joriy(t, 0);
    hozir = t0 + 31s;
    EXPECT_FALSE(navbat::report_key_failure(t, 0, XatoSinfi::limit, 30));
}

TEST_F(KalitNavbati, ForgetKeyMakesADisabledKeyUsableWithoutMakingItCurrent) {
    auto t = tuplam(2);
    navbat::release_key(t, 0);
    ochir(t, 1);
    navbat::forget_key(n, t.kalitlar[1]);
    EXPECT_EQ(holatlar(t), (std::vector<KeyStatus>{{"ishlaydi", 0}, {"ishlaydi", 0}}));
    EXPECT_EQ(n.joriy, navbat::key_digest(t.kalitlar[0]));
}

TEST_F(KalitNavbati, ReleaseKeyClearsItsMark) {
    auto t = tuplam(2);
    ochir(t, 1);
    navbat::release_key(t, 1);
    EXPECT_EQ(holatlar(t)[1], (KeyStatus{"ishlaydi", 0}));
    EXPECT_EQ(navbat::pick_key(t).indeks, 1u);
}

TEST_F(KalitNavbati, KeyStatusCountsWholeSecondsLeftAndAtLeastOne) {
    struct Holat {
        std::chrono::milliseconds qoldi;
        KeyStatus kutilgan;
    };
    const std::vector<Holat> holatlar_ = {
        {400ms, {"limit", 1}},      {75900ms, {"limit", 75}}, {1000ms, {"limit", 1}},
        {86400000ms, {"limit", 86400}}, {0ms, {"ishlaydi", 0}},  {-5000ms, {"ishlaydi", 0}},
    };
    auto t = tuplam(1);
    for (const auto& h : holatlar_) {
        SCOPED_TRACE(h.qoldi.count());
        sovut(t, 0, t0 + h.qoldi);
        EXPECT_EQ(holatlar(t), (std::vector<KeyStatus>{h.kutilgan}));
    }
    EXPECT_EQ(json(KeyStatus{"limit", 7}), (json{{"tur", "limit"}, {"soniya", 7}}));
}

TEST_F(KalitNavbati, AFreshPoolReportsEveryKeyWorking) {
    auto t = tuplam(3);
    EXPECT_EQ(holatlar(t), std::vector<KeyStatus>(3, KeyStatus{"ishlaydi", 0}));
}

TEST_F(KalitNavbati, AHugeCoolDownDoesNotWrapTheClock) {
    auto t = tuplam(2);
    EXPECT_TRUE(navbat::report_key_failure(t, 0, XatoSinfi::limit, UINT64_MAX));
    EXPECT_EQ(holatlar(t)[0].tur, "limit");
    EXPECT_EQ(navbat::pick_key(t).indeks, 1u);
}

TEST(KalitDigesti, IsTheSha256OfTheKeysBytes) {
    const std::string d = navbat::key_digest("abc");
    ASSERT_EQ(d.size(), 32u);
    EXPECT_EQ(static_cast<unsigned char>(d[0]), 0xBA);
    EXPECT_EQ(static_cast<unsigned char>(d[31]), 0xAD);
}

// Gemini's set from the store is bound to the application's pool and tells the windows which key
// took over; another service's set is not bound at all.
TEST(KalitOtdi, TheEventCarriesTheOneBasedNumberOfTheKeyUsableNow) {
    test::SinovIlova app;
    for (std::size_t s = 1; s <= 3; ++s)
        app.sirlar->qoy(kalit::slot_nishoni(kIdentifikator, "gemini-api-key", s), kalit::utf16le("g" + std::to_string(s)));
    auto t = kalit::load_service_keys(app.ilova, "gemini");
    ASSERT_TRUE(t && *t);
    const auto& tuplam = **t;
    EXPECT_EQ(tuplam.navbat, &app.ilova.holatlar.ol<Navbat>());

    EXPECT_TRUE(navbat::report_key_failure(tuplam, 0, XatoSinfi::rad, 0));
    EXPECT_TRUE(navbat::report_key_failure(tuplam, 1, XatoSinfi::limit, 10));
    ASSERT_EQ(app.oynalar->olaylar.size(), 2u);
    EXPECT_EQ(app.oynalar->olaylar[0].first, "kalit-otdi");
    EXPECT_EQ(app.oynalar->olaylar[0].second.dump(), "2");
    EXPECT_EQ(app.oynalar->olaylar[1].second.dump(), "3");
    EXPECT_TRUE(app.oynalar->olaylar[1].second.is_number_unsigned());

    app.sirlar->qoy(kalit::slot_nishoni(kIdentifikator, "anthropic-api-key", 1), kalit::utf16le("c1"));
    auto c = kalit::load_service_keys(app.ilova, "claude");
    ASSERT_TRUE(c && *c);
    EXPECT_EQ((*c)->navbat, nullptr);
    EXPECT_FALSE(navbat::report_key_failure(**c, 0, XatoSinfi::limit, 10));
    EXPECT_EQ(app.oynalar->olaylar.size(), 2u);
}

}  // namespace
}  // namespace lumivar
