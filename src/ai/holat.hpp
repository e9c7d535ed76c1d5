#pragma once
// The AI requests' state: their cancel signal.
#include "lib/bekor.hpp"

namespace lumivar {

struct Ai {
    BekorHisob bekor;
};

}  // namespace lumivar
