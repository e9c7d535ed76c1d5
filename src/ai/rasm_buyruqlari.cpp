// The command table's row for scene-picture generation.
#include "ai/rasm.hpp"
#include "ai/buyruq_qismlari.hpp"

namespace lumivar {

namespace {

Natija<Javob> rasm_yarat(Kirish& k) {
    const Kanal kanal = k.kanal("kanal");
    return javob(ai::generate_image(k.ilova(), k.holat<Ai>(), k.matn("papka"), k.matn("sahna"),
                                    k.yozuv<ai::RasmSorov>("sorov"), [&kanal](std::uint64_t s) { kanal.yubor(s); }));
}

}  // namespace

void ai_rasm_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    const std::vector<ArgTavsif> argumentlar = {arg::yol("papka"), arg::matn("sahna"),
                                                arg::yozuv("sorov", ai::rasm_sorov_oqi), arg::kanal("kanal")};
    // clang-format off
    //       command        keyed arguments  also receives             runs
    j.qosh({"rasm_yarat", argumentlar,      Oladi::ilova | oladi<Ai>(), vazifa, rasm_yarat});
    // clang-format on
}

}  // namespace lumivar
