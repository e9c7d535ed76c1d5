#pragma once
// The platform's secret store, one generic secret per credential. The host gives the Secret Service
// (kalit/sirlar_libsecret.hpp); tests use an in-memory double.
#include <expected>
#include <optional>
#include <string>

namespace lumivar {

// A credential's name: the application identifier and the credential's own name
// ("uz.lumivar.app" and "gemini-api-key-2").
struct Nishon {
    std::string ilova;
    std::string nom;
    std::string matn() const { return ilova + "/" + nom; }  // "uz.lumivar.app/gemini-api-key-2"
    friend bool operator==(const Nishon&, const Nishon&) = default;
    friend auto operator<=>(const Nishon&, const Nishon&) = default;
};

// Failures carry the store's own error code (never negative), or kOmborYoq.
using SirNatija = std::expected<void, int>;
inline constexpr int kOmborYoq = -1;  // no store answers: no Secret Service on the session bus, or no bus

class Sirlar {
public:
    virtual ~Sirlar() = default;
    // The stored secret's bytes; none when it is missing or cannot be read.
    virtual std::optional<std::string> oqi(const Nishon& nishon) = 0;
    // Stores the bytes under the name with the user name, replacing a secret of the same name.
    virtual SirNatija yoz(const Nishon& nishon, const std::string& foydalanuvchi, const std::string& baytlar) = 0;
    // Removes the secret; a missing one counts as removed.
    virtual SirNatija ochir(const Nishon& nishon) = 0;
};

}  // namespace lumivar
