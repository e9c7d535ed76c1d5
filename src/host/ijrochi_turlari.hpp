#pragma once
// The two forms of the executor. Short work runs one job at a time on the main executor: the GTK
// loop in desktop mode, one dedicated loop in headless mode. Long work runs on a worker pool, document
// work on a small pool of its own.
#include "lib/ijrochi.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <cstddef>
#include <functional>

namespace lumivar::host {

// Long commands block their worker for the whole call (network, dialogs, child processes), so the
// pool never has fewer than four workers, even on a small machine.
std::size_t worker_count();

// The document pool's threads: documents of one folder go one at a time, so a few threads let a slow
// document of one folder (a save of millions of values) leave the other folders' documents going.
inline constexpr std::size_t kHujjatIplari = 4;

class WorkerPool {
public:
    explicit WorkerPool(std::size_t iplar = worker_count());
    ~WorkerPool();  // waits for the jobs already queued
    void post(std::function<void()> ish);
    // Posts `ish` once `qachon` has come; a timer waits meanwhile, not a thread.
    void keyin(std::chrono::steady_clock::time_point qachon, std::function<void()> ish);

private:
    boost::asio::thread_pool pool_;
};

// Desktop mode: short work goes through the default GLib main context, which gtk_main runs.
class GtkIjrochi final : public Ijrochi {
public:
    void asosiy(std::function<void()> ish) override;
    void vazifa(std::function<void()> ish) override { pool_.post(std::move(ish)); }
    void hujjat(std::function<void()> ish) override { hujjat_pool_.post(std::move(ish)); }
    bool hujjat_keyin(std::chrono::steady_clock::time_point qachon, std::function<void()> ish) override {
        hujjat_pool_.keyin(qachon, std::move(ish));
        return true;
    }

private:
    WorkerPool pool_;
    WorkerPool hujjat_pool_{kHujjatIplari};
};

// Headless mode: short work runs on whichever thread calls run(), the process's main thread in the
// program. Jobs posted before run() wait in order.
class OynasizIjrochi final : public Ijrochi {
public:
    OynasizIjrochi();
    void asosiy(std::function<void()> ish) override;
    void vazifa(std::function<void()> ish) override { pool_.post(std::move(ish)); }
    void hujjat(std::function<void()> ish) override { hujjat_pool_.post(std::move(ish)); }
    bool hujjat_keyin(std::chrono::steady_clock::time_point qachon, std::function<void()> ish) override {
        hujjat_pool_.keyin(qachon, std::move(ish));
        return true;
    }

    void run();   // returns after stop()
    void stop();  // jobs not yet started are dropped
    boost::asio::io_context& loop() { return loop_; }

private:
    boost::asio::io_context loop_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
    WorkerPool pool_;
    WorkerPool hujjat_pool_{kHujjatIplari};
};

}  // namespace lumivar::host
