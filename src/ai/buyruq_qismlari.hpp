#pragma once
// The AI commands' rows, one function per file; ai_buyruqlari adds them all.
#include "lib/buyruqlar.hpp"

namespace lumivar {

// The AI settings document and the usage report.
void ai_sozlama_buyruqlari(BuyruqJadvali& j);

// The AI key tests and the AI cancel command.
void ai_sinov_buyruqlari(BuyruqJadvali& j);

// Scene-picture generation.
void ai_rasm_buyruqlari(BuyruqJadvali& j);

// AI text requests and the answer-cache question.
void ai_matn_buyruqlari(BuyruqJadvali& j);

}  // namespace lumivar
