#include "lib/json_oqish.hpp"

#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace lumivar {

namespace {

// Walks the text for the library's lexer and remembers how far it has read, so that a refusal made
// in a SAX handler can name its place the way the library names a syntax error's.
class SanovchiIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    SanovchiIterator(const char* p, const char** oxirgi) : p_(p), oxirgi_(oxirgi) {}
    reference operator*() const { return *p_; }
    SanovchiIterator& operator++() {
        *oxirgi_ = ++p_;
        return *this;
    }
    SanovchiIterator operator++(int) {
        auto eski = *this;
        ++*this;
        return eski;
    }
    bool operator==(const SanovchiIterator& o) const { return p_ == o.p_; }

private:
    const char* p_;
    const char** oxirgi_;
};

// " at line L, column C" for the last character read, counted as the library counts.
std::string joy(std::string_view matn, std::size_t oqilgan) {
    std::size_t qator = 1, bosh = 0;
    for (std::size_t i = 0; i < oqilgan && i < matn.size(); ++i)
        if (matn[i] == '\n') ++qator, bosh = i + 1;
    return " at line " + std::to_string(qator) + ", column " + std::to_string(oqilgan - bosh);
}

// Builds the tree from the library's SAX events, as its own DOM builder does, with a bound on the
// depth and an eye on repeated keys.
class Quruvchi {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    Quruvchi(json& ildiz, std::vector<json::json_pointer>* takrorlar, std::size_t qiymatlar)
        : ildiz_(ildiz), takrorlar_(takrorlar), qolgan_(qiymatlar) {}

    bool null() { return qiymat(nullptr); }
    bool boolean(bool v) { return qiymat(v); }
    bool number_integer(number_integer_t v) { return qiymat(v); }
    bool number_unsigned(number_unsigned_t v) { return qiymat(v); }
    bool number_float(number_float_t v, const string_t&) { return qiymat(v); }
    bool string(string_t& v) { return qiymat(std::move(v)); }
    bool binary(binary_t& v) { return qiymat(json::binary(std::move(v))); }

    bool start_object(std::size_t) { return och(json::value_t::object); }
    bool start_array(std::size_t) { return och(json::value_t::array); }
    bool end_object() { return yop(); }
    bool end_array() { return yop(); }

    bool key(string_t& k) {
        json& obyekt = *stek_.back().qiymat;
        if (takrorlar_ && obyekt.contains(k)) takrorlar_->push_back(yol() / k);
        kalit_ = std::move(k);
        azo_ = &obyekt[kalit_];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string_view m = e.what();
        if (m.starts_with("[json.exception.")) {
            if (auto end = m.find("] "); end != std::string_view::npos) m.remove_prefix(end + 2);
        }
        xato_ = std::string(m);
        return false;
    }

    bool juda_chuqur() const { return juda_chuqur_; }
    bool juda_kop() const { return juda_kop_; }
    std::string& xato() { return xato_; }

private:
    struct Qavat {
        json* qiymat;
        std::string nom;  // the key or index under which it sits in its parent
    };

    template <class T>
    bool qiymat(T&& v) {
        if (!sana()) return false;
        joyla(json(std::forward<T>(v)));
        return true;
    }

    bool sana() {
        if (qolgan_ == 0) {
            juda_kop_ = true;
            return false;
        }
        --qolgan_;
        return true;
    }

    json* joyla(json v) {
        if (stek_.empty()) {
            ildiz_ = std::move(v);
            return &ildiz_;
        }
        json& ota = *stek_.back().qiymat;
        if (ota.is_array()) {
            ota.push_back(std::move(v));
            return &ota.back();
        }
        *azo_ = std::move(v);
        return azo_;
    }

    bool och(json::value_t tur) {
        if (stek_.size() >= kJsonChuqurligi) {
            juda_chuqur_ = true;
            return false;
        }
        if (!sana()) return false;
        std::string nom;
        if (takrorlar_ && !stek_.empty()) {
            const json& ota = *stek_.back().qiymat;
            nom = ota.is_array() ? std::to_string(ota.size()) : kalit_;
        }
        json* yangi = joyla(json(tur));
        stek_.push_back({yangi, std::move(nom)});
        return true;
    }

    bool yop() {
        stek_.pop_back();
        return true;
    }

    json::json_pointer yol() const {
        json::json_pointer p;
        for (std::size_t i = 1; i < stek_.size(); ++i) p /= stek_[i].nom;
        return p;
    }

    json& ildiz_;
    std::vector<json::json_pointer>* takrorlar_;
    std::vector<Qavat> stek_;
    json* azo_ = nullptr;
    std::string kalit_;
    std::size_t qolgan_;
    bool juda_chuqur_ = false;
    bool juda_kop_ = false;
    std::string xato_;
};

Natija<json> oqi(std::string_view matn, std::vector<json::json_pointer>* takrorlar,
                 std::size_t qiymatlar = std::numeric_limits<std::size_t>::max(), QismanOqilgan* qisman = nullptr) {
    const char* oxirgi = matn.data();
    SanovchiIterator bosh(matn.data(), &oxirgi), oxir(matn.data() + matn.size(), &oxirgi);
    json natija;
    Quruvchi quruvchi(natija, takrorlar, qiymatlar);
    if (json::sax_parse(bosh, oxir, &quruvchi, json::input_format_t::json, true, false)) return natija;
    const auto oqilgan = static_cast<std::size_t>(oxirgi - matn.data());
    if (quruvchi.juda_chuqur())
        return xato("parse error" + joy(matn, oqilgan) + ": nesting deeper than " + std::to_string(kJsonChuqurligi) +
                    " levels");
    if (quruvchi.juda_kop()) {
        if (qisman) *qisman = {std::move(natija), true};
        return xato("parse error" + joy(matn, oqilgan) + ": more than " + std::to_string(qiymatlar) + " values");
    }
    return xato(std::move(quruvchi.xato()));
}

}  // namespace

Natija<json> json_oqi(std::string_view matn) { return oqi(matn, nullptr); }

Natija<json> json_oqi(std::string_view matn, std::vector<json::json_pointer>& takrorlar) {
    return oqi(matn, &takrorlar);
}

Natija<json> json_oqi(std::string_view matn, std::size_t qiymatlar, std::vector<json::json_pointer>* takrorlar) {
    return oqi(matn, takrorlar, qiymatlar);
}

Natija<json> json_oqi(std::string_view matn, std::size_t qiymatlar, std::vector<json::json_pointer>* takrorlar,
                      QismanOqilgan& qisman) {
    return oqi(matn, takrorlar, qiymatlar, &qisman);
}

std::size_t json_qiymatlari(const json& qiymat) {
    std::size_t soni = 0;
    std::vector<const json*> navbat{&qiymat};
    while (!navbat.empty()) {
        const json* v = navbat.back();
        navbat.pop_back();
        ++soni;
        if (v->is_structured())
            for (const auto& ichki : *v) navbat.push_back(&ichki);
    }
    return soni;
}

json json_yoki_bekor(std::string_view matn) {
    auto v = oqi(matn, nullptr);
    return v ? std::move(*v) : json(json::value_t::discarded);
}

std::string takror_maydon(std::string_view kalit) { return "duplicate field `" + std::string(kalit) + "`"; }

std::size_t json_chuqurligi(const json& qiymat) {
    std::size_t eng = 0;
    std::vector<std::pair<const json*, std::size_t>> navbat{{&qiymat, 0}};
    while (!navbat.empty()) {
        auto [v, d] = navbat.back();
        navbat.pop_back();
        if (!v->is_structured()) continue;
        eng = std::max(eng, d + 1);
        for (const auto& ichki : *v)
            if (ichki.is_structured()) navbat.emplace_back(&ichki, d + 1);
    }
    return eng;
}

}  // namespace lumivar
