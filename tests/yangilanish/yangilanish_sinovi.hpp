#pragma once
// Test helpers for the self-updater: a throw-away minisign key pair made with libsodium (its secret half
// lives only in memory), the .pub and .sig file texts minisign would write, and small ZIP archives.
#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include "support/base64.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::test {

class SinovKalit {
public:
    SinovKalit() {
        if (sodium_init() < 0) throw std::runtime_error("sodium_init");
        crypto_sign_keypair(ochiq_.data(), maxfiy_.data());
        randombytes_buf(id_.data(), id_.size());
    }
    ~SinovKalit() { sodium_memzero(maxfiy_.data(), maxfiy_.size()); }

    const std::array<unsigned char, 8>& id() const { return id_; }
    void id_ozgartir(const std::array<unsigned char, 8>& id) { id_ = id; }

    // The .pub file's text.
    std::string pub_matni() const {
        return "untrusted comment: minisign public key\n" + base64("Ed" + satr(id_) + satr(ochiq_)) + "\n";
    }
    // Base64 of it, as the updater settings carry the key.
    std::string pub_base64() const { return base64(pub_matni()); }

    // The .sig file's text for `fayl`: prehashed ("ED") or pure ("Ed").
    std::string sig_matni(std::string_view fayl, bool oldindan_xesh = true,
                          std::string izoh = "timestamp:1764568800\tfile:lumivar-0.11.0-linux-x86_64.zip") const {
        std::string xabar(fayl);
        if (oldindan_xesh) {
            std::array<unsigned char, crypto_generichash_BYTES_MAX> h{};
            crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(fayl.data()), fayl.size(),
                               nullptr, 0);
            xabar = satr(h);
        }
        const std::string imzo = imzola(xabar);
        const std::string umumiy = imzola(imzo + izoh);
        return "untrusted comment: signature from minisign secret key\n" +
               base64(std::string(oldindan_xesh ? "ED" : "Ed") + satr(id_) + imzo) + "\ntrusted comment: " + izoh +
               "\n" + base64(umumiy) + "\n";
    }
    std::string sig_base64(std::string_view fayl, bool oldindan_xesh = true) const {
        return base64(sig_matni(fayl, oldindan_xesh));
    }

private:
    template <std::size_t N>
    static std::string satr(const std::array<unsigned char, N>& a) {
        return std::string(reinterpret_cast<const char*>(a.data()), N);
    }
    std::string imzola(std::string_view xabar) const {
        std::string imzo(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(imzo.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(xabar.data()), xabar.size(), maxfiy_.data());
        return imzo;
    }

    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> ochiq_{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> maxfiy_{};
    std::array<unsigned char, 8> id_{};
};

// One archive entry: a folder when the name ends with "/". `rejim` (file type and permissions) is recorded
// as Unix attributes; without it the entry records none, as an archive made on Windows.
struct ZipYozuv {
    std::string nom;
    std::string baytlar;
    std::optional<unsigned> rejim = std::nullopt;
};

inline void zip_yoz(const std::filesystem::path& yol, const std::vector<ZipYozuv>& yozuvlar) {
    int err = 0;
    zip_t* z = zip_open(yol.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr) << err;
    for (const auto& y : yozuvlar) {
        zip_int64_t i = -1;
        if (y.nom.ends_with('/')) {
            i = zip_dir_add(z, y.nom.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* s = zip_source_buffer(z, y.baytlar.data(), y.baytlar.size(), 0);
            i = zip_file_add(z, y.nom.c_str(), s, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(i, 0) << y.nom << ": " << zip_strerror(z);
        if (y.rejim) {
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(*y.rejim) << 16);
        } else {
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_DOS, 0);
        }
    }
    ASSERT_EQ(zip_close(z), 0);
}

inline unsigned ruxsatlar(const std::filesystem::path& yol) {
    struct stat st {};
    if (::stat(yol.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

}  // namespace lumivar::test
