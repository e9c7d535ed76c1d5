#include "ai/buyruqlar.hpp"

#include "ai/buyruq_qismlari.hpp"
#include "ai/holat.hpp"
#include "navbat/holat.hpp"

namespace lumivar {

void ai_buyruqlari(BuyruqJadvali& j) {
    j.holat<Ai>();
    j.holat<Navbat>();
    ai_sozlama_buyruqlari(j);
    ai_sinov_buyruqlari(j);
    ai_rasm_buyruqlari(j);
    ai_matn_buyruqlari(j);
}

}  // namespace lumivar
