#include "host/ijrochi_turlari.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace lumivar::host {

std::size_t worker_count() { return std::max<std::size_t>(4, std::thread::hardware_concurrency()); }

WorkerPool::WorkerPool(std::size_t iplar) : pool_(iplar) {}

WorkerPool::~WorkerPool() { pool_.join(); }

void WorkerPool::post(std::function<void()> ish) {
    boost::asio::post(pool_, [ish = std::move(ish)] { run_guarded(ish); });
}

// The timer is work of the pool, so the pool's end waits for it as for a queued job.
void WorkerPool::keyin(std::chrono::steady_clock::time_point qachon, std::function<void()> ish) {
    auto soat = std::make_shared<boost::asio::steady_timer>(pool_.get_executor(), qachon);
    soat->async_wait([soat, ish = std::move(ish)](const boost::system::error_code&) { run_guarded(ish); });
}

void GtkIjrochi::asosiy(std::function<void()> ish) {
    // An idle source always queues, even when called on the loop's own thread, so jobs never nest;
    // sources of one priority run in the order they were added.
    auto* job = new std::function<void()>(std::move(ish));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            run_guarded(*static_cast<std::function<void()>*>(p));
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

OynasizIjrochi::OynasizIjrochi() : guard_(boost::asio::make_work_guard(loop_)) {}

void OynasizIjrochi::asosiy(std::function<void()> ish) {
    boost::asio::post(loop_, [ish = std::move(ish)] { run_guarded(ish); });
}

void OynasizIjrochi::run() { loop_.run(); }

void OynasizIjrochi::stop() {
    guard_.reset();
    loop_.stop();
}

}  // namespace lumivar::host
