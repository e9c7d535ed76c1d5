#pragma once
// Reads the members of one JSON object into a record, keeping the first reason a member cannot be
// read ("missing field `matn`", "invalid type: number, expected a string").
#include "lib/argumentlar.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar {

class YozuvOquvchi {
public:
    using json = nlohmann::json;

    explicit YozuvOquvchi(const json& v) : v_(v) {}

    std::string matn(std::string_view k, bool kerak) {
        const json* a = azo(k, kerak);
        if (!a) return {};
        if (!a->is_string()) return qoy(tur_xatosi(*a, "a string")), std::string();
        return a->get<std::string>();
    }
    // A file system path, refused as a path argument is (relative, empty, too long, or holding a NUL
    // byte); an optional one that is absent stays empty.
    std::string yol(std::string_view k, bool kerak) {
        const bool bor = v_.is_object() && v_.contains(k);
        std::string qiymat = matn(k, kerak);
        if (!bor) return qiymat;
        if (auto x = yol_xatosi(k, qiymat)) qoy(std::move(*x));
        return qiymat;
    }
    // Absent or null: no value.
    std::optional<std::string> ixtiyoriy_matn(std::string_view k) {
        const json* a = azo(k, false);
        if (!a || a->is_null()) return std::nullopt;
        if (!a->is_string()) return qoy(tur_xatosi(*a, "a string")), std::nullopt;
        return a->get<std::string>();
    }
    bool bayroq(std::string_view k, bool kerak) {
        const json* a = azo(k, kerak);
        if (!a) return false;
        if (!a->is_boolean()) return qoy(tur_xatosi(*a, "a boolean")), false;
        return a->get<bool>();
    }
    // A required 64-bit float.
    double son(std::string_view k) {
        const json* a = azo(k, true);
        if (!a) return 0;
        if (!a->is_number()) return qoy(tur_xatosi(*a, "f64")), 0.0;
        return a->get<double>();
    }
    template <class T, class F>
    std::vector<T> royxat(std::string_view k, bool kerak, F oqi) {
        std::vector<T> out;
        const json* a = azo(k, kerak);
        if (!a) return out;
        if (!a->is_array()) return qoy(tur_xatosi(*a, "a sequence")), out;
        for (const json& e : *a) {
            auto r = oqi(e);
            if (!r) return qoy(std::move(r.error())), out;
            out.push_back(std::move(*r));
        }
        return out;
    }

    // The member, or null when it is absent (a reason when it was required) or a reason is kept.
    const json* azo(std::string_view k, bool kerak) {
        if (sabab_) return nullptr;
        const auto it = v_.find(k);
        if (it == v_.end()) {
            if (kerak) qoy(yoq_maydon(k));
            return nullptr;
        }
        return &*it;
    }
    void qoy(std::string s) {
        if (!sabab_) sabab_ = std::move(s);
    }
    const std::optional<std::string>& sabab() const { return sabab_; }
    // The record read, or the first reason a member could not be.
    template <class T>
    Natija<T> natija(T qiymat) const {
        if (sabab_) return xato(*sabab_);
        return qiymat;
    }

private:
    const json& v_;
    std::optional<std::string> sabab_;
};

}  // namespace lumivar
