#include "lib/buyruqlar.hpp"

#include <algorithm>
#include <stdexcept>

namespace lumivar {

// ---- the call as a body sees it ----

bool Oladi::holatmi(std::type_index tur) const {
    return std::find(holatlar_.begin(), holatlar_.end(), tur) != holatlar_.end();
}

void Kirish::ilova_tekshir() const {
    if (!oladi_.ilova_)
        throw std::logic_error("command `" + std::string(buyruq_) + "` reads what its row does not declare");
}

void Kirish::holat_tekshir(std::type_index tur) const {
    if (!oladi_.holatmi(tur))
        throw std::logic_error("command `" + std::string(buyruq_) + "` reads what its row does not declare");
}

Ilova& Kirish::ilova() const {
    ilova_tekshir();
    return *ilova_;
}

const std::string& Kirish::sarlavha(std::string_view nom) const {
    for (const auto& [n, qiymat] : sarlavhalar_)
        if (n == nom) return qiymat;
    throw std::logic_error("header `" + std::string(nom) + "` was not declared for `" + std::string(buyruq_) + "`");
}

Natija<std::reference_wrapper<Baytlar>> Kirish::kelgan_yuklama() {
    if (!baytlar_) return xato(kelmadi_);
    return std::ref(*baytlar_);
}

Baytlar& Kirish::baytlar() {
    if (!baytlar_) throw std::logic_error("command `" + std::string(buyruq_) + "` has no byte payload");
    return *baytlar_;
}

// ---- the table ----

void BuyruqJadvali::qosh(Buyruq buyruq) {
    std::string nom = buyruq.nom;
    if (!buyruqlar_.try_emplace(nom, std::move(buyruq)).second) throw std::logic_error("command added twice: " + nom);
}

void BuyruqJadvali::qosh(Buyruq buyruq, HujjatNavbati navbat) {
    if (buyruq.joy != Joy::hujjat) throw std::logic_error("a document queue for a row that is not a document row: " + buyruq.nom);
    buyruq.navbat = std::move(navbat);
    qosh(std::move(buyruq));
}

const Buyruq* BuyruqJadvali::top(std::string_view nom) const {
    auto it = buyruqlar_.find(nom);
    return it == buyruqlar_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> BuyruqJadvali::nomlar() const {
    std::vector<std::string_view> out;
    for (const auto& [nom, b] : buyruqlar_) out.push_back(nom);
    return out;
}

void BuyruqJadvali::holatlarni_yarat(Holatlar& holatlar) const {
    for (const auto& yarat : yaratuvchilar_) yarat(holatlar);
}

}  // namespace lumivar
