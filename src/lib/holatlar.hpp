#pragma once
// The seven application-wide state objects, created once before the first command.
#include "lib/bekor.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lumivar {

struct YangilanishMalumoti;  // an update found by a check (src/yangilanish)
// The update found by the last successful check.
struct Yangilanish {
    std::mutex mu;
    std::shared_ptr<const YangilanishMalumoti> topilgan;
};

struct EksportFayl;  // the export file being written (src/eksport)
struct Eksport {
    std::mutex mu;
    std::shared_ptr<EksportFayl> ochiq;
};

struct Whisper {
    BekorHisob bekor;
    std::mutex mu;
    std::optional<int> jarayon;  // pid of the running recogniser
    std::atomic<std::uint64_t> ishlar{0};
};

struct Tts {
    BekorHisob bekor;
};

struct Ai {
    BekorHisob bekor;
};

// An instant of the monotonic clock.
using Lahza = std::chrono::steady_clock::time_point;

// One API key's pool state (src/navbat): disabled (the service rejected it), or cooling down until
// `gacha`. A key without an entry is usable; a cool-down that has run out counts as usable.
struct KalitHolati {
    bool yaroqsiz = false;
    Lahza gacha{};
};
// The key pool: digests only, never key texts.
struct Navbat {
    std::mutex mu;
    std::map<std::string, KalitHolati> kalitlar;  // by the key's digest
    std::optional<std::string> joriy;            // digest of the key that last completed a call
    std::function<Lahza()> soat;                 // the clock; steady_clock when unset
};

struct Paket {
    BekorHisob bekor;
};

// Created in this order; each exists once for the whole process.
struct Holatlar {
    Yangilanish yangilanish;
    Eksport eksport;
    Whisper whisper;
    Tts tts;
    Ai ai;
    Navbat navbat;
    Paket paket;
};

}  // namespace lumivar
