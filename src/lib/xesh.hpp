#pragma once
// SHA-256 (OpenSSL) for cache names and key digests, and lower-case hexadecimal.
#include <cstddef>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace lumivar {

// A digest built piece by piece. A field is followed by a zero byte, so fields never run together.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void qosh(std::string_view baytlar);
    void maydon(std::string_view baytlar);
    std::string yakun();  // the 32 raw bytes

private:
    evp_md_ctx_st* ctx_;
};

// The 32 raw bytes of the digest of `baytlar`.
std::string sha256(std::string_view baytlar);

// Two lower-case hexadecimal digits for each of the first `n` bytes (all of them when fewer).
std::string hex_boshi(std::string_view baytlar, std::size_t n);

}  // namespace lumivar
