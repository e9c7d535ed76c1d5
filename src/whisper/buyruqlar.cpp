// The command table's rows for the speech recogniser: its job files and runs, its model and the cancel
// command; a project's word timings.
#include "whisper/buyruqlar.hpp"

#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"
#include "whisper/bekor.hpp"
#include "whisper/model_yuklash.hpp"
#include "whisper/sozlar.hpp"
#include "whisper/tanish.hpp"

namespace lumivar {

namespace {

// The word timings: the recogniser's runs and the pages lay their results onto them, based on a version.
const VersiyaliHujjat kSozlarHujjati{
    [](Kirish& k) -> Natija<fs::path> { return fs::path(k.matn("papka")) / "ovoz" / "sozlar.json"; }, kLoyihaHujjatiChegarasi};

}  // namespace

void whisper_buyruqlari(BuyruqJadvali& j) {
    j.holat<Whisper>();
    using enum Joy;
    namespace w = whisper;
    // clang-format off
    //       command          keyed arguments        also receives                 runs
    j.qosh({"whisper_bekor", {},                     oladi<Whisper>(),               asosiy, [](Kirish& k) { w::cancel_whisper(k.holat<Whisper>()); return javob(nullptr); }});
    j.qosh({"whisper_wav",   {},                     Oladi::ilova | oladi<Whisper>(), vazifa, [](Kirish& k) { return javob(w::whisper_wav(*k.ilova().papkalar, k.holat<Whisper>(), k.kelgan_yuklama())); },
            Yuklama{"ovoz kelmadi", {}, true}});
    j.qosh({"whisper_ishla", {arg::matn("id"), arg::matn("til"), arg::butun("soniya"), arg::kanal("kanal")}, Oladi::ilova | oladi<Whisper>(), vazifa, [](Kirish& k) {
                return tartibli_javob(w::whisper_ishla(*k.ilova().papkalar, k.holat<Whisper>(), k.matn("id"), k.matn("til"), k.butun("soniya"), k.kanal("kanal"))); }});
    j.qosh({"model_yukla",   {arg::kanal("kanal")},  Oladi::ilova | oladi<Whisper>(), vazifa, [](Kirish& k) { return javob(w::model_yukla(*k.ilova().papkalar, k.holat<Whisper>(), k.kanal("kanal"))); }});
    j.qosh({"model_holati",  {},                     Oladi::ilova,                 vazifa, [](Kirish& k) { return javob(w::model_holati(*k.ilova().papkalar)); }});
    j.qosh({"sozlar_oqi",    {arg::yol("papka"), arg::ixtiyoriy_bayroq("versiya")}, Oladi::ilova, hujjat, [](Kirish& k) {
                // A versioned read answers an unreadable document as none, so a new run can lay its timings over it.
                return versiyali_oqish(k, kSozlarHujjati, [&] {
                    auto hujjat = w::sozlar_oqi(k.matn("papka"));
                    if (!hujjat && k.ixtiyoriy_bayroq("versiya").value_or(false)) return javob(nlohmann::json(nullptr));
                    return javob(std::move(hujjat)); }); }}, hujjat_oqish("ovoz/sozlar.json"));
    j.qosh({"sozlar_yoz",    {arg::yol("papka"), arg::istalgan("malumot"), arg::ixtiyoriy_matn("asos")}, Oladi::ilova, hujjat, [](Kirish& k) {
                return versiyali_yozish(k, kSozlarHujjati, [&](const PapkaQulfi& q) { return javob(w::sozlar_yoz(k.matn("papka"), k.istalgan("malumot"), q)); }); }},
           hujjat_yozish("ovoz/sozlar.json"));
    // clang-format on
}

}  // namespace lumivar
