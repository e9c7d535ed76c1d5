#pragma once
// Where work runs: short commands one at a time on the main executor, long ones on a worker pool,
// document work on a few threads of its own.
#include <chrono>
#include <functional>

namespace lumivar {

class Ijrochi {
public:
    virtual ~Ijrochi() = default;
    virtual void asosiy(std::function<void()> ish) = 0;  // the main executor (GTK loop or its headless stand-in)
    virtual void vazifa(std::function<void()> ish) = 0;  // the worker pool; never the main executor
    // The document pool: a few threads that long commands never take, so reading and saving documents
    // goes on while every worker is busy. Never the main executor.
    virtual void hujjat(std::function<void()> ish) = 0;
    // Runs `ish` on the document pool once `qachon` has come, holding no thread until then; false,
    // `ish` dropped, from an executor that cannot (the caller then waits in place).
    virtual bool hujjat_keyin(std::chrono::steady_clock::time_point qachon, std::function<void()> ish) {
        (void)qachon;
        (void)ish;
        return false;
    }
};

// Runs one job, so that an exception from it is reported instead of ending the thread's loop.
void run_guarded(const std::function<void()>& ish) noexcept;

}  // namespace lumivar
