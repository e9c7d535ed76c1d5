#include "kalit/kalit_ombori.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <utility>

namespace lumivar::kalit {

namespace {

constexpr const char* kNomalumXizmat = "Noma'lum xizmat.";
constexpr const char* kBittaKalit = "Bu xizmatga bitta kalit kiritiladi.";
constexpr const char* kOmborYoqMatni = "Kalitlar ombori (Secret Service) topilmadi. Kalitni saqlash uchun GNOME Keyring yoki KWallet kabi kalitlar ombori ishlab turishi kerak: uni o'rnating yoki ishga tushiring, so'ng qayta urinib ko'ring.";

struct XizmatNomi {
    std::string_view xizmat;
    std::string_view nom;
};
constexpr std::array<XizmatNomi, 5> kNomlar{{
    {"gemini", "gemini-api-key"},
    {"chatgpt", "openai-api-key"},
    {"claude", "anthropic-api-key"},
    {"boshqa", "boshqa-api-key"},
    {"elevenlabs", "elevenlabs-api-key"},
}};

constexpr std::string_view kGeminiNomi = "gemini-api-key";

// A UTF-8 text as code points; none when it is not valid UTF-8.
std::optional<std::vector<char32_t>> kod_nuqtalar(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            n = 1, c = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4, c = b & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + n > s.size()) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (d & 0x3F);
        }
        static constexpr char32_t kEngKichik[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kEngKichik[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += n;
    }
    return out;
}

void utf8_qosh(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Control characters (Cc) and every Unicode white-space character.
bool bosh_yoki_maxsus(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    switch (c) {
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return false;
    }
}

void tozala(std::string& s) {
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
}

std::string ombor_xatosi(const char* shablon_matni, int kod) {
    if (kod == kOmborYoq) return kOmborYoqMatni;
    return shablon(shablon_matni, std::to_string(kod));
}

Natija<> gemini_mi(std::string_view xizmat) {
    auto nom = credential_name_for_service(xizmat);
    if (!nom) return xato(nom.error());
    if (*nom != kGeminiNomi) return xato(kBittaKalit);
    return {};
}

// Stands in for a handle without a store: nothing is found and nothing can be written.
class YoqSirlar : public Sirlar {
public:
    std::optional<std::string> oqi(const Nishon&) override { return std::nullopt; }
    SirNatija yoz(const Nishon&, const std::string&, const std::string&) override { return yoq(); }
    SirNatija ochir(const Nishon&) override { return yoq(); }

private:
    static SirNatija yoq() { return std::unexpected(kOmborYoq); }
};

}  // namespace

Natija<std::string> credential_name_for_service(std::string_view xizmat) {
    for (const auto& x : kNomlar)
        if (x.xizmat == xizmat) return std::string(x.nom);
    return xato(kNomalumXizmat);
}

Nishon slot_nishoni(std::string_view prefix, std::string_view nom, std::size_t n) {
    std::string s(nom);
    if (n > 1) s += "-" + std::to_string(n);
    return {std::string(prefix), std::move(s)};
}

Natija<> check_key_text(std::string_view qiymat) {
    if (qiymat.empty()) return xato("Kalit bo'sh bo'lmasligi kerak.");
    if (qiymat.size() > 4096) return xato("Kalit juda uzun.");
    auto nuqtalar = kod_nuqtalar(qiymat);
    if (!nuqtalar || std::ranges::any_of(*nuqtalar, bosh_yoki_maxsus))
        return xato("Kalitda bo'sh joy yoki maxsus belgi bo'lmasligi kerak.");
    return {};
}

std::string utf16le(std::string_view utf8) {
    std::string out;
    auto birlik = [&out](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    auto nuqtalar = kod_nuqtalar(utf8);
    if (!nuqtalar) return out;
    for (char32_t c : *nuqtalar) {
        if (c < 0x10000) {
            birlik(static_cast<char16_t>(c));
        } else {
            c -= 0x10000;
            birlik(static_cast<char16_t>(0xD800 + (c >> 10)));
            birlik(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> utf16le_matn(std::string_view baytlar) {
    std::string out;
    const std::size_t birliklar = baytlar.size() / 2;  // an odd trailing byte is ignored
    auto ol = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(baytlar[2 * i]) |
                                     (static_cast<unsigned char>(baytlar[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < birliklar; ++i) {
        char16_t u = ol(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= birliklar) return std::nullopt;
            char16_t v = ol(i + 1);
            if (v < 0xDC00 || v > 0xDFFF) return std::nullopt;
            utf8_qosh(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(v) - 0xDC00));
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            utf8_qosh(out, u);
        }
    }
    return out;
}

// ---- credential operations ----

std::optional<std::string> read_credential(Sirlar& s, const Nishon& nishon) {
    auto baytlar = s.oqi(nishon);
    if (!baytlar) return std::nullopt;
    auto matn = utf16le_matn(*baytlar);
    tozala(*baytlar);
    return matn;
}

bool credential_exists(Sirlar& s, std::string_view prefix, std::string_view nom) {
    return read_credential(s, slot_nishoni(prefix, nom, 1)).has_value();
}

Natija<> write_credential(Sirlar& s, const Nishon& nishon, std::string_view kalit) {
    std::string blob = utf16le(kalit);
    auto r = s.yoz(nishon, kFoydalanuvchi, blob);
    tozala(blob);
    if (!r) return xato(ombor_xatosi("Kalitlar omboriga yozib bo'lmadi (xato kodi {}).", r.error()));
    return {};
}

Natija<> delete_credential(Sirlar& s, const Nishon& nishon) {
    auto r = s.ochir(nishon);
    if (!r) return xato(ombor_xatosi("Kalitlar omboridan o'chirib bo'lmadi (xato kodi {}).", r.error()));
    return {};
}

Natija<> delete_credential(Sirlar& s, std::string_view prefix, std::string_view nom) {
    return delete_credential(s, slot_nishoni(prefix, nom, 1));
}

std::vector<std::string> read_service_keys(Sirlar& s, std::string_view prefix, std::string_view nom) {
    std::vector<std::string> out;
    for (std::size_t n = 1; n <= kSlotlar; ++n)
        if (auto k = read_credential(s, slot_nishoni(prefix, nom, n))) out.push_back(std::move(*k));
    return out;
}

std::size_t count_stored_keys(Sirlar& s, std::string_view prefix, std::string_view nom) {
    std::size_t soni = 0;
    for (std::size_t n = 1; n <= kSlotlar; ++n)
        if (read_credential(s, slot_nishoni(prefix, nom, n))) ++soni;
    return soni;
}

Natija<> store_gemini_keys(Sirlar& s, std::string_view prefix, const std::vector<std::string>& kalitlar) {
    if (kalitlar.size() > kSlotlar)
        return xato(shablon("Ko'pi bilan {} ta kalit kiritsa bo'ladi.", std::to_string(kSlotlar)));
    for (std::size_t k = 1; k <= kalitlar.size(); ++k)
        if (auto r = write_credential(s, slot_nishoni(prefix, kGeminiNomi, k), kalitlar[k - 1]); !r) return r;
    for (std::size_t k = kalitlar.size() + 1; k <= kSlotlar; ++k)
        if (auto r = delete_credential(s, slot_nishoni(prefix, kGeminiNomi, k)); !r) return r;
    return {};
}

Natija<std::optional<std::string>> first_service_key(Sirlar& s, std::string_view prefix, std::string_view xizmat) {
    auto nom = credential_name_for_service(xizmat);
    if (!nom) return xato(nom.error());
    auto kalitlar = read_service_keys(s, prefix, *nom);
    if (kalitlar.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(kalitlar.front()));
}

// ---- what requests use ----

Natija<std::optional<navbat::KalitTuplami>> load_service_keys(Sirlar& s, Navbat& navbat,
                                                             std::shared_ptr<Oynalar> oynalar,
                                                             std::string_view xizmat) {
    using Javob = std::optional<navbat::KalitTuplami>;
    auto nom = credential_name_for_service(xizmat);
    if (!nom) return xato(nom.error());
    auto kalitlar = read_service_keys(s, kIdentifikator, *nom);
    if (kalitlar.empty()) return Javob();
    navbat::KalitTuplami t;
    if (*nom != kGeminiNomi) {
        t.kalitlar.push_back(std::move(kalitlar.front()));
        return Javob(std::move(t));
    }
    t.kalitlar = std::move(kalitlar);
    t.navbat = &navbat;
    t.almashdi = [oynalar = std::move(oynalar)](std::size_t raqam) {
        if (oynalar) navbat::emit_key_switched(*oynalar, raqam);
    };
    return Javob(std::move(t));
}

Natija<std::optional<navbat::KalitTuplami>> load_service_keys(Ilova& ilova, std::string_view xizmat) {
    return load_service_keys(sirlar(ilova), ilova.holatlar.ol<Navbat>(), ilova.oynalar, xizmat);
}

Natija<> delete_service_key(Ilova& ilova, std::string_view xizmat) { return kalit_ochir(sirlar(ilova), xizmat); }

Sirlar& sirlar(Ilova& ilova) {
    static YoqSirlar yoq;
    return ilova.sirlar ? *ilova.sirlar : yoq;
}

// ---- commands ----

nlohmann::json kalit_holati(Sirlar& s) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& x : kNomlar) out[std::string(x.xizmat)] = count_stored_keys(s, kIdentifikator, x.nom) > 0;
    return out;
}

Natija<> kalit_saqla(Sirlar& s, std::string_view xizmat, std::string_view qiymat) {
    auto nom = credential_name_for_service(xizmat);
    if (!nom) return xato(nom.error());
    if (auto r = check_key_text(qiymat); !r) return r;
    return write_credential(s, slot_nishoni(kIdentifikator, *nom, 1), qiymat);
}

Natija<> kalit_ochir(Sirlar& s, std::string_view xizmat) {
    auto nom = credential_name_for_service(xizmat);
    if (!nom) return xato(nom.error());
    return delete_credential(s, kIdentifikator, *nom);
}

Natija<std::size_t> kalitlar_soni(Sirlar& s, std::string_view xizmat) {
    if (auto r = gemini_mi(xizmat); !r) return xato(r.error());
    return count_stored_keys(s, kIdentifikator, kGeminiNomi);
}

Natija<std::vector<navbat::KeyStatus>> kalitlar_holati(Sirlar& s, Navbat& navbat, std::string_view xizmat) {
    if (auto r = gemini_mi(xizmat); !r) return xato(r.error());
    auto kalitlar = read_service_keys(s, kIdentifikator, kGeminiNomi);
    return navbat::key_statuses(navbat, kalitlar);
}

Natija<std::size_t> kalit_qosh(Sirlar& s, std::string_view xizmat, std::string_view qiymat) {
    if (auto r = gemini_mi(xizmat); !r) return xato(r.error());
    if (auto r = check_key_text(qiymat); !r) return xato(r.error());
    auto kalitlar = read_service_keys(s, kIdentifikator, kGeminiNomi);
    if (std::ranges::find(kalitlar, qiymat) != kalitlar.end()) return xato("Bu kalit allaqachon kiritilgan.");
    if (kalitlar.size() >= kSlotlar)
        return xato(shablon("Ko'pi bilan {} ta kalit kiritsa bo'ladi.", std::to_string(kSlotlar)));
    kalitlar.emplace_back(qiymat);
    if (auto r = store_gemini_keys(s, kIdentifikator, kalitlar); !r) return xato(r.error());
    return kalitlar.size();
}

Natija<std::size_t> kalit_ochir_n(Sirlar& s, std::string_view xizmat, std::uint64_t n) {
    if (auto r = gemini_mi(xizmat); !r) return xato(r.error());
    auto kalitlar = read_service_keys(s, kIdentifikator, kGeminiNomi);
    if (n >= kalitlar.size()) return xato("Bunday kalit yo'q.");
    kalitlar.erase(kalitlar.begin() + static_cast<std::ptrdiff_t>(n));
    if (auto r = store_gemini_keys(s, kIdentifikator, kalitlar); !r) return xato(r.error());
    return kalitlar.size();
}

}  // namespace lumivar::kalit
