// The command table's row for the assistant window.
#include "yordamchi/buyruqlar.hpp"
#include <filesystem>
#include <system_error>

namespace lumivar {

namespace yordamchi {

// Opens (or brings forward) the assistant window for a project folder.
Natija<> yordamchi_och(Oynalar& oynalar, const std::string& papka) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(papka) / "loyiha.json", ec))
        return xato("Bu papkada loyiha yo'q.");
    return oynalar.yordamchi_och(papka);
}

}  // namespace yordamchi

void yordamchi_buyruqlari(BuyruqJadvali& j) {
    using enum Joy;
    // clang-format off
    //       command          keyed arguments       also receives  runs
    j.qosh({"yordamchi_och", {arg::yol("papka")},   Oladi::ilova,  vazifa, [](Kirish& k) { return javob(yordamchi::yordamchi_och(*k.ilova().oynalar, k.matn("papka"))); }});
    // clang-format on
}

}  // namespace lumivar
