#pragma once
// The self-updater's state: the update found by the last successful check.
#include <memory>
#include <mutex>

namespace lumivar {

struct YangilanishMalumoti;  // an update found by a check (manifest.hpp)

struct Yangilanish {
    std::mutex mu;
    std::shared_ptr<const YangilanishMalumoti> topilgan;
};

}  // namespace lumivar
