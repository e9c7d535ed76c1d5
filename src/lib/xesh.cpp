#include "lib/xesh.hpp"

#include <openssl/evp.h>

#include <algorithm>

namespace lumivar {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::qosh(std::string_view baytlar) { EVP_DigestUpdate(ctx_, baytlar.data(), baytlar.size()); }

void Sha256::maydon(std::string_view baytlar) {
    qosh(baytlar);
    const unsigned char nol = 0;
    EVP_DigestUpdate(ctx_, &nol, 1);
}

std::string Sha256::yakun() {
    std::string d(EVP_MAX_MD_SIZE, '\0');
    unsigned n = 0;
    EVP_DigestFinal_ex(ctx_, reinterpret_cast<unsigned char*>(d.data()), &n);
    d.resize(n);
    return d;
}

std::string sha256(std::string_view baytlar) {
    Sha256 h;
    h.qosh(baytlar);
    return h.yakun();
}

std::string hex_boshi(std::string_view baytlar, std::size_t n) {
    static constexpr char kRaqamlar[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < std::min(n, baytlar.size()); ++i) {
        const auto b = static_cast<unsigned char>(baytlar[i]);
        out += kRaqamlar[b >> 4];
        out += kRaqamlar[b & 0x0F];
    }
    return out;
}

}  // namespace lumivar
