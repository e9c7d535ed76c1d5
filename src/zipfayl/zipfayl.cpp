#include "zipfayl/zipfayl.hpp"

#include <sys/stat.h>

namespace lumivar::zipfayl {

bool oddiy_faylmi(zip_t* z, zip_uint64_t indeks) {
    zip_uint8_t tizim = 0;
    zip_uint32_t belgilar = 0;
    if (zip_file_get_external_attributes(z, indeks, 0, &tizim, &belgilar) != 0 || tizim != ZIP_OPSYS_UNIX) return true;
    const mode_t tur = (belgilar >> 16) & S_IFMT;
    return tur == 0 || tur == S_IFREG;
}

bool nisbiy_nommi(std::string_view nom) {
    if (nom.empty() || nom.front() == '/') return false;
    for (;;) {
        const auto i = nom.find('/');
        const std::string_view qism = nom.substr(0, i);
        if (qism.empty() || qism == "." || qism == "..") return false;
        if (i == std::string_view::npos) return true;
        nom.remove_prefix(i + 1);
    }
}

std::string ochish_xatosi(int kod) {
    zip_error_t e;
    zip_error_init_with_code(&e, kod);
    std::string matn = zip_error_strerror(&e);
    zip_error_fini(&e);
    return matn;
}

}  // namespace lumivar::zipfayl
