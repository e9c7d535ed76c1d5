// The connection cap: which waiting connection makes room for a new one, and under churn, that the one
// chosen stops counting at once, before its own executor gets to close it.
#include "host/server_ichki.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace lumivar::host {
namespace {

// A connection waiting for `nima` since `t`, whose close is still pending (as on a busy strand) after
// it was asked to go.
class KutayotganUlanish final : public Ulanish {
public:
    explicit KutayotganUlanish(std::int64_t t, Kutish nima = Kutish::bosh) : holat_{nima, t} {}
    void yop() override {}
    KutishHoli kutmoqda() const override { return holat_; }
    void uzib_tashla() override { ++uzildi; }
    int uzildi = 0;

private:
    KutishHoli holat_;
};

ServerSozlamalari sozlamalar() {
    ServerSozlamalari s;
    s.dispatch = [](Chaqiruv) {};
    s.buyruq_bormi = [](std::string_view) { return false; };
    s.ruxsat_bormi = [](std::string_view, std::string_view) { return false; };
    s.iplar = 1;
    return s;
}

TEST(UlanishChegarasi, EachNewConnectionEvictsADifferentOldestOneWhileClosesArePending) {
    Server::Ichki ichki(sozlamalar());
    ichki.ulanish_chegarasi = 3;
    std::vector<std::shared_ptr<KutayotganUlanish>> ulanishlar;
    auto qabul_qil = [&](std::int64_t t) {
        ulanishlar.push_back(std::make_shared<KutayotganUlanish>(t));
        ASSERT_TRUE(ichki.royxatga_ol(std::shared_ptr<Ulanish>(ulanishlar.back())));
    };
    for (std::int64_t t = 1; t <= 3; ++t) qabul_qil(t);

    // Three more arrive as fast as accepts go; none of the evicted ones has closed yet.
    for (std::int64_t t = 4; t <= 6; ++t) {
        ASSERT_TRUE(ichki.joy_bor());
        qabul_qil(t);
    }
    std::vector<int> uzilishlar;
    for (const auto& u : ulanishlar) uzilishlar.push_back(u->uzildi);
    EXPECT_EQ(uzilishlar, (std::vector<int>{1, 1, 1, 0, 0, 0}));
    std::lock_guard lock(ichki.ulanishlar_mu);
    EXPECT_EQ(ichki.ulanishlar.size(), 3u);
}

// Connections that wait on their client make room in turn: those idle before their next head, then
// those waiting for room in the body budget, then those whose body has not all come; the longest
// waiting of a kind first. One busy with a call never goes.
TEST(UlanishChegarasi, NewConnectionsTakeThePlacesOfWaitingOnesInTurnAndNeverOfBusyOnes) {
    Server::Ichki ichki(sozlamalar());
    const std::vector<std::pair<Kutish, std::int64_t>> holatlar{
        {Kutish::yoq, 1}, {Kutish::tana, 5}, {Kutish::joy, 7}, {Kutish::bosh, 9},
        {Kutish::tana, 2}, {Kutish::joy, 3}, {Kutish::bosh, 4},
    };
    ichki.ulanish_chegarasi = holatlar.size();
    std::vector<std::shared_ptr<KutayotganUlanish>> ulanishlar;
    for (const auto& [nima, t] : holatlar) {
        ulanishlar.push_back(std::make_shared<KutayotganUlanish>(t, nima));
        ASSERT_TRUE(ichki.royxatga_ol(std::shared_ptr<Ulanish>(ulanishlar.back())));
    }

    // Each new connection is busy at once. The order in which the others went, as indices into
    // `holatlar`.
    std::vector<std::shared_ptr<KutayotganUlanish>> yangilar;
    std::vector<std::size_t> ketgan;
    while (ichki.joy_bor()) {
        for (std::size_t i = 0; i < ulanishlar.size(); ++i)
            if (ulanishlar[i]->uzildi == 1 && std::ranges::find(ketgan, i) == ketgan.end()) ketgan.push_back(i);
        yangilar.push_back(std::make_shared<KutayotganUlanish>(0, Kutish::yoq));
        ASSERT_TRUE(ichki.royxatga_ol(std::shared_ptr<Ulanish>(yangilar.back())));
        ASSERT_LE(yangilar.size(), holatlar.size()) << "a busy connection made room";
    }
    EXPECT_EQ(ketgan, (std::vector<std::size_t>{6, 3, 5, 2, 4, 1}));
    EXPECT_EQ(ulanishlar[0]->uzildi, 0);
}

}  // namespace
}  // namespace lumivar::host
