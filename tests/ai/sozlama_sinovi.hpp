#pragma once
// The AI settings and usage commands through the dispatcher, on a temporary data folder, with an
// in-memory secret store.
#include "kalit/sirlar.hpp"
#include "support/buyruq_sinovi.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lumivar::test {

// The variables that point each AI service at a test's own server.
inline constexpr const char* kAiManzilMuhitlari[] = {"LUMIVAR_URL_GEMINI", "LUMIVAR_URL_OPENAI", "LUMIVAR_URL_ANTHROPIC",
                                                    "LUMIVAR_URL_OPENROUTER"};

// Secrets in memory by name; `ochirish_xatosi` makes every removal fail with that code.
class XotiraSirlari : public Sirlar {
public:
    std::map<Nishon, std::string> sirlar;
    std::optional<int> ochirish_xatosi;

    std::optional<std::string> oqi(const Nishon& n) override {
        auto it = sirlar.find(n);
        if (it == sirlar.end()) return std::nullopt;
        return it->second;
    }
    SirNatija yoz(const Nishon& n, const std::string&, const std::string& baytlar) override {
        sirlar[n] = baytlar;
        return {};
    }
    SirNatija ochir(const Nishon& n) override {
        if (ochirish_xatosi) return std::unexpected(*ochirish_xatosi);
        sirlar.erase(n);
        return {};
    }
};

class SozlamaSinovi : public BuyruqSinovi {
protected:
    std::shared_ptr<XotiraSirlari> sirlar = std::make_shared<XotiraSirlari>();
    std::filesystem::path papka = d / "ildiz" / "uz.lumivar.app";

    SozlamaSinovi() {
        app.papkalar->ildiz = d / "ildiz";
        app.ilova.sirlar = sirlar;
    }

    void ai_json(const std::string& matn) {
        std::filesystem::create_directories(papka);
        write_bytes(papka / "ai.json", matn);
    }
};

}  // namespace lumivar::test
