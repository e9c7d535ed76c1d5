#include "host/gtk_ipi.hpp"
#include "host/ijrochi_turlari.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using lumivar::Ijrochi;
using lumivar::host::GtkIjrochi;
using lumivar::host::OynasizIjrochi;
using namespace std::chrono_literals;

namespace {

// Posts `n` short jobs from each of four threads; each job checks it runs on the loop thread and
// alone. Returns, per posting thread, the order in which its jobs ran.
struct Kuzatuv {
    std::atomic<int> ichkarida{0};
    std::atomic<bool> ustma_ust{false};
    std::atomic<bool> begona_ip{false};
    std::mutex mu;
    std::vector<std::vector<int>> tartib = std::vector<std::vector<int>>(4);
    std::atomic<int> tugadi{0};
};

void post_from_threads(Ijrochi& ijrochi, Kuzatuv& k, std::thread::id loop_ipi, int n) {
    std::vector<std::thread> iplar;
    for (int ip = 0; ip < 4; ++ip) {
        iplar.emplace_back([&, ip] {
            for (int i = 0; i < n; ++i) {
                ijrochi.asosiy([&k, ip, i, loop_ipi] {
                    if (k.ichkarida.fetch_add(1) != 0) k.ustma_ust = true;
                    if (std::this_thread::get_id() != loop_ipi) k.begona_ip = true;
                    {
                        std::lock_guard lock(k.mu);
                        k.tartib[ip].push_back(i);
                    }
                    k.ichkarida.fetch_sub(1);
                    k.tugadi.fetch_add(1);
                });
            }
        });
    }
    for (auto& t : iplar) t.join();
}

void expect_serial_in_order(Kuzatuv& k, int n) {
    EXPECT_FALSE(k.ustma_ust) << "two short jobs ran at once";
    EXPECT_FALSE(k.begona_ip) << "a short job ran off the main executor";
    for (auto& t : k.tartib) {
        ASSERT_EQ(t.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) EXPECT_EQ(t[i], i);
    }
}

// Long jobs: none on the main executor's thread, and four can wait for each other at once.
void expect_pool_apart(Ijrochi& ijrochi, std::thread::id loop_ipi) {
    std::mutex mu;
    std::condition_variable cv;
    int kelgan = 0, birga = 0, tugagan = 0, asosiyda = 0;
    for (int i = 0; i < 4; ++i) {
        ijrochi.vazifa([&] {
            std::unique_lock lock(mu);
            if (std::this_thread::get_id() == loop_ipi) ++asosiyda;
            ++kelgan;
            cv.notify_all();
            if (cv.wait_for(lock, 5s, [&] { return kelgan >= 4; })) ++birga;
            ++tugagan;
            cv.notify_all();
        });
    }
    std::unique_lock lock(mu);
    cv.wait_for(lock, 10s, [&] { return tugagan == 4; });
    EXPECT_EQ(birga, 4) << "four long jobs did not run at the same time";
    EXPECT_EQ(asosiyda, 0);
}

}  // namespace

TEST(OynasizIjrochi, ShortJobsRunOneAtATimeOnTheLoopThreadInPostOrder) {
    OynasizIjrochi ijrochi;
    Kuzatuv k;
    std::thread::id loop_ipi;
    std::thread loop([&] { ijrochi.run(); });
    loop_ipi = loop.get_id();
    constexpr int n = 200;
    post_from_threads(ijrochi, k, loop_ipi, n);
    auto oxiri = std::chrono::steady_clock::now() + 10s;
    while (k.tugadi.load() < 4 * n && std::chrono::steady_clock::now() < oxiri) std::this_thread::sleep_for(1ms);
    ijrochi.stop();
    loop.join();
    expect_serial_in_order(k, n);
}

TEST(OynasizIjrochi, LongJobsNeverRunOnTheMainExecutorAndRunSideBySide) {
    OynasizIjrochi ijrochi;
    std::thread loop([&] { ijrochi.run(); });
    expect_pool_apart(ijrochi, loop.get_id());
    ijrochi.stop();
    loop.join();
}

TEST(OynasizIjrochi, JobsPostedBeforeTheLoopStartsWaitForIt) {
    OynasizIjrochi ijrochi;
    std::vector<int> tartib;
    ijrochi.asosiy([&] { tartib.push_back(1); });
    ijrochi.asosiy([&] {
        tartib.push_back(2);
        ijrochi.stop();
    });
    ijrochi.run();
    EXPECT_EQ(tartib, (std::vector<int>{1, 2}));
}

TEST(OynasizIjrochi, AJobThatThrowsDoesNotStopTheLoop) {
    OynasizIjrochi ijrochi;
    bool keyingisi = false;
    ijrochi.asosiy([] { throw std::runtime_error("sinov"); });
    ijrochi.asosiy([&] {
        keyingisi = true;
        ijrochi.stop();
    });
    ijrochi.run();
    EXPECT_TRUE(keyingisi);
}

TEST(GtkIjrochi, ShortJobsRunOneAtATimeOnTheGlibLoopInPostOrder) {
    GtkIjrochi ijrochi;
    Kuzatuv k;
    constexpr int n = 200;
    std::thread::id loop_ipi = std::this_thread::get_id();
    std::thread postlar([&] { post_from_threads(ijrochi, k, loop_ipi, n); });
    auto oxiri = std::chrono::steady_clock::now() + 10s;
    while (k.tugadi.load() < 4 * n && std::chrono::steady_clock::now() < oxiri) g_main_context_iteration(nullptr, FALSE);
    postlar.join();
    expect_serial_in_order(k, n);
}

TEST(GtkIjrochi, AJobPostedFromTheLoopRunsAfterTheCurrentOneNotInsideIt) {
    GtkIjrochi ijrochi;
    std::vector<int> tartib;
    bool tugadi = false;
    ijrochi.asosiy([&] {
        ijrochi.asosiy([&] {
            tartib.push_back(2);
            tugadi = true;
        });
        tartib.push_back(1);
    });
    auto oxiri = std::chrono::steady_clock::now() + 5s;
    while (!tugadi && std::chrono::steady_clock::now() < oxiri) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(tartib, (std::vector<int>{1, 2}));
}

TEST(GtkIjrochi, LongJobsNeverRunOnTheGlibLoopAndRunSideBySide) {
    GtkIjrochi ijrochi;
    expect_pool_apart(ijrochi, std::this_thread::get_id());
}

TEST(GtkThread, WorkFromAnotherThreadRunsOnTheLoopAndTheCallerWaitsForIt) {
    std::thread::id loop_ipi = std::this_thread::get_id();
    std::atomic<bool> qaytdi{false};
    std::thread::id ishlagan;
    int qiymat = 0;
    std::thread chaqiruvchi([&] {
        lumivar::host::run_on_gtk_thread([&] {
            ishlagan = std::this_thread::get_id();
            qiymat = 7;
        });
        EXPECT_EQ(qiymat, 7) << "returned before the job ran";
        qaytdi = true;
    });
    // Own the default context, as gtk_main does, while turning it.
    ASSERT_TRUE(g_main_context_acquire(nullptr));
    auto oxiri = std::chrono::steady_clock::now() + 5s;
    while (!qaytdi && std::chrono::steady_clock::now() < oxiri) g_main_context_iteration(nullptr, FALSE);
    chaqiruvchi.join();
    EXPECT_EQ(ishlagan, loop_ipi);
    // On the loop's own thread the job runs at once.
    bool darhol = false;
    lumivar::host::run_on_gtk_thread([&] { darhol = true; });
    EXPECT_TRUE(darhol);
    g_main_context_release(nullptr);
}
