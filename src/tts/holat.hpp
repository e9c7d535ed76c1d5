#pragma once
// Speech synthesis's state: its cancel signal.
#include "lib/bekor.hpp"

namespace lumivar {

struct Tts {
    BekorHisob bekor;
};

}  // namespace lumivar
