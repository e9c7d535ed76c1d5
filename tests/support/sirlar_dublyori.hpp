#pragma once
// An in-memory secret store that records what was written and deleted, and fails on request.
#include "kalit/sirlar.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumivar::test {

class SirlarDublyori : public Sirlar {
public:
    struct Sir {
        std::string foydalanuvchi;
        std::string baytlar;
    };

    // Writes (deletes) of the names listed fail so.
    std::map<Nishon, int> yozish_xatosi;
    std::map<Nishon, int> ochirish_xatosi;

    std::optional<std::string> oqi(const Nishon& n) override {
        std::lock_guard lock(mu_);
        auto it = sirlar_.find(n);
        if (it == sirlar_.end()) return std::nullopt;
        return it->second.baytlar;
    }
    SirNatija yoz(const Nishon& n, const std::string& foydalanuvchi, const std::string& baytlar) override {
        std::lock_guard lock(mu_);
        amallar_.push_back("yoz " + n.matn());
        if (auto it = yozish_xatosi.find(n); it != yozish_xatosi.end()) return std::unexpected(it->second);
        sirlar_[n] = {foydalanuvchi, baytlar};
        return {};
    }
    SirNatija ochir(const Nishon& n) override {
        std::lock_guard lock(mu_);
        amallar_.push_back("ochir " + n.matn());
        if (auto it = ochirish_xatosi.find(n); it != ochirish_xatosi.end()) return std::unexpected(it->second);
        sirlar_.erase(n);
        return {};
    }

    // Puts raw bytes straight into the store, as another program could.
    void qoy(const Nishon& n, std::string baytlar, std::string foydalanuvchi = "zentovira") {
        std::lock_guard lock(mu_);
        sirlar_[n] = {std::move(foydalanuvchi), std::move(baytlar)};
    }
    std::map<Nishon, Sir> sirlar() const {
        std::lock_guard lock(mu_);
        return sirlar_;
    }
    std::vector<std::string> amallar() const {
        std::lock_guard lock(mu_);
        return amallar_;
    }

private:
    mutable std::mutex mu_;
    std::map<Nishon, Sir> sirlar_;
    std::vector<std::string> amallar_;
};

}  // namespace lumivar::test
