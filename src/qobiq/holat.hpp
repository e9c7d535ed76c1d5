#pragma once
// The package writer's and extractor's state: their cancel signal.
#include "lib/bekor.hpp"

namespace lumivar {

struct Paket {
    BekorHisob bekor;
};

}  // namespace lumivar
