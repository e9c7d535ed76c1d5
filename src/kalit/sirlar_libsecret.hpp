#pragma once
// The Secret Service (through libsecret) as the secret store: one generic secret per credential in the
// default collection, found by its application and credential attributes (docs/kalitlar.md).
#include "kalit/sirlar.hpp"

namespace lumivar {

class LibsecretSirlar : public Sirlar {
public:
    std::optional<std::string> oqi(const Nishon& nishon) override;
    SirNatija yoz(const Nishon& nishon, const std::string& foydalanuvchi, const std::string& baytlar) override;
    SirNatija ochir(const Nishon& nishon) override;
};

}  // namespace lumivar
