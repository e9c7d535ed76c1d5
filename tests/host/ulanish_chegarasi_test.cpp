// The connection cap under churn: a connection chosen to make room stops counting at once, before
// its own executor gets to close it.
#include "host/server_ichki.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lumivar::host {
namespace {

// A connection waiting for a request head since `t`, whose close is still pending (as on a busy
// strand) after it was asked to go.
class KutayotganUlanish final : public Ulanish {
public:
    explicit KutayotganUlanish(std::int64_t t) : t_(t) {}
    void yop() override {}
    std::int64_t bosh_kutmoqda() const override { return t_; }
    void uzib_tashla() override { ++uzildi; }
    int uzildi = 0;

private:
    std::int64_t t_;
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

}  // namespace
}  // namespace lumivar::host
