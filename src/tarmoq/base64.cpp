/*
 * Decodes Base64 with libsodium and accepts the text only when all of it was consumed.
 */
#include "tarmoq/base64.hpp"

#include <sodium.h>

namespace lumivar::tarmoq {

std::optional<std::string> base64_och(std::string_view matn, const char* otkaz) {
    // The division rounds down, hence the spare 3: 10 characters get 9 bytes of room.
    std::string out(matn.size() / 4 * 3 + 3, '\0');
    std::size_t uzunlik = 0;
    const char* oxiri = nullptr;
    // Given an end pointer, libsodium reports success even when it stops early, so the end is
    // compared too.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), matn.data(), matn.size(), otkaz,
                          &uzunlik, &oxiri, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        oxiri != matn.data() + matn.size())
        return std::nullopt;
    out.resize(uzunlik);
    return out;
}

}  // namespace lumivar::tarmoq
