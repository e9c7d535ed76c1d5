#pragma once
// Standard Base64 (with padding) of test bytes, as the services send images, audio and keys.
#include <sodium.h>

#include <string>
#include <string_view>

namespace lumivar::test {

inline std::string base64(std::string_view baytlar) {
    std::string out(sodium_base64_ENCODED_LEN(baytlar.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(baytlar.data()), baytlar.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

}  // namespace lumivar::test
