#include "lib/hujjat_versiya.hpp"

#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/ilova.hpp"
#include "lib/xesh.hpp"

#include <cerrno>
#include <mutex>

namespace lumivar {

namespace {

// One lock for every versioned read and write: a check and its write, and a read and its version,
// are each one step with respect to the others. Writes are small and rare, so one lock is enough.
std::mutex& hujjat_qulfi() {
    static std::mutex mu;
    return mu;
}

// The JSON of a body's answer (a versioned document's commands answer JSON).
Natija<json> json_javob(Natija<Javob> n) {
    if (!n) return xato(std::move(n.error()));
    return std::get<json>(std::move(*n));
}

}  // namespace

Natija<std::string> hujjat_versiyasi(const fs::path& yol, std::size_t chegara) {
    const std::string nom = yol.filename().string();
    auto baytlar = fd_io::read_file(yol, chegara);
    if (!baytlar && fd_io::missing(baytlar.error().err)) return std::string();
    if (!baytlar && baytlar.error().err == EFBIG) return xato(shablon("{} fayli buzilgan: {}", nom, katta_fayl_matni(chegara)));
    if (!baytlar) return xato(shablon("{} faylini o'qib bo'lmadi: {}", nom, baytlar.error().matn));
    return hex_boshi(sha256(*baytlar), 8);
}

Natija<Javob> versiyali_oqish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& oqish) {
    if (!k.ixtiyoriy_bayroq("versiya").value_or(false)) return oqish();
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    std::lock_guard lock(hujjat_qulfi());
    auto qiymat = json_javob(oqish());
    if (!qiymat) return xato(qiymat.error());
    auto versiya = hujjat_versiyasi(*yol, h.chegara);
    if (!versiya) return xato(versiya.error());
    return javob(json{{"qiymat", std::move(*qiymat)}, {"versiya", std::move(*versiya)}, {"yol", yol->lexically_normal().string()}});
}

Natija<Javob> versiyali_yozish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& yozish) {
    auto yol = h.yol(k);
    if (!yol) return xato(yol.error());
    const auto& asos = k.ixtiyoriy_matn("asos");
    std::string yangi;
    json qiymat;
    {
        std::lock_guard lock(hujjat_qulfi());
        if (asos) {
            auto hozirgi = hujjat_versiyasi(*yol, h.chegara);
            if (!hozirgi) return xato(hozirgi.error());
            if (*hozirgi != *asos) return xato(kEskiAsos);
        }
        auto yozildi = json_javob(yozish());
        if (!yozildi) return xato(yozildi.error());
        qiymat = std::move(*yozildi);
        // The write is done; a version that cannot be read now is left empty rather than failing it.
        yangi = hujjat_versiyasi(*yol, h.chegara).value_or(std::string());
    }
    const std::string nom = yol->lexically_normal().string();
    if (auto& oynalar = k.ilova().oynalar) oynalar->olay(kHujjatYozildi, json{{"yol", nom}, {"versiya", yangi}});
    if (!asos) return javob(std::move(qiymat));
    return javob(json{{"qiymat", std::move(qiymat)}, {"versiya", std::move(yangi)}, {"yol", nom}});
}

}  // namespace lumivar
