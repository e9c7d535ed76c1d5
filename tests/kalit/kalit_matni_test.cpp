// The key-text check and the UTF-16 little-endian form keys are stored in.
#include "kalit/kalit_ombori.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumivar {
namespace {

constexpr const char* kBosh = "Kalit bo'sh bo'lmasligi kerak.";
constexpr const char* kUzun = "Kalit juda uzun.";
constexpr const char* kMaxsus = "Kalitda bo'sh joy yoki maxsus belgi bo'lmasligi kerak.";

TEST(KalitMatni, CheckTable) {
    struct Holat {
        std::string qiymat;
        std::optional<std::string> xato;
    };
    const std::vector<Holat> holatlar = {
        {"AIzaSyD-abc_123", std::nullopt},
        {"sk-proj-ÄÖü", std::nullopt},                         // letters beyond ASCII are fine
        {"kalit😀", std::nullopt},                             // so are characters above U+FFFF
        {std::string(4096, 'a'), std::nullopt},
        {"", kBosh},
        {std::string(4097, 'a'), kUzun},
        {std::string(4095, 'a') + "é", kUzun},               // 4097 bytes, 4096 characters
        {std::string(5000, ' '), kUzun},                       // length before content
        {"abc ", kMaxsus},
        {" abc", kMaxsus},
        {"a\tb", kMaxsus},
        {"a\nb", kMaxsus},
        {std::string("a\0b", 3), kMaxsus},
        {"a\x7f" "b", kMaxsus},
        {"a\u0085b", kMaxsus},                                 // C1 control
        {"a\u009fb", kMaxsus},
        {"a\u00a0b", kMaxsus},                                 // no-break space
        {"a\u1680b", kMaxsus},
        {"a\u2000b", kMaxsus},
        {"a\u200ab", kMaxsus},
        {"a\u2028b", kMaxsus},
        {"a\u2029b", kMaxsus},
        {"a\u202fb", kMaxsus},
        {"a\u205fb", kMaxsus},
        {"a\u3000b", kMaxsus},
        {"a\u200bb", std::nullopt},                            // zero-width space is not white space
        {"a\u00a1b", std::nullopt},
        {"a\xff" "b", kMaxsus},                                // not UTF-8 at all
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.qiymat.substr(0, 40));
        auto r = kalit::check_key_text(h.qiymat);
        if (h.xato) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), *h.xato);
        } else {
            EXPECT_TRUE(r) << r.error();
        }
    }
}

TEST(KalitMatni, Utf16LittleEndianBothWays) {
    struct Holat {
        std::string matn;
        std::string baytlar;
    };
    const std::vector<Holat> holatlar = {
        {"", ""},
        {"Ab1", std::string("A\0b\0" "1\0", 6)},
        {"é", std::string("\xe9\0", 2)},
        {"€", "\xac\x20"},
        {"😀", std::string("\x3d\xd8\x00\xde", 4)},  // a surrogate pair, high unit first
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.matn);
        EXPECT_EQ(kalit::utf16le(h.matn), h.baytlar);
        EXPECT_EQ(kalit::utf16le_matn(h.baytlar), h.matn);
    }
}

TEST(KalitMatni, StoredBytesThatAreNotUtf16ReadAsNoKey) {
    struct Holat {
        std::string baytlar;
        std::optional<std::string> matn;
    };
    const std::vector<Holat> holatlar = {
        {std::string("A\0B", 3), "A"},                        // an odd trailing byte is ignored
        {"\x3d\xd8", std::nullopt},                            // high surrogate at the end
        {std::string("\x3d\xd8" "A\0", 4), std::nullopt},     // high surrogate before a plain unit
        {std::string("\x00\xde", 2), std::nullopt},                            // lone low surrogate
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.baytlar.size());
        EXPECT_EQ(kalit::utf16le_matn(h.baytlar), h.matn);
    }
}

TEST(KalitMatni, CredentialNamesAndSlots) {
    struct Holat {
        const char* xizmat;
        const char* nom;
    };
    for (auto [xizmat, nom] : std::vector<Holat>{{"gemini", "gemini-api-key"},
                                                 {"chatgpt", "openai-api-key"},
                                                 {"claude", "anthropic-api-key"},
                                                 {"boshqa", "boshqa-api-key"},
                                                 {"elevenlabs", "elevenlabs-api-key"}})
        EXPECT_EQ(kalit::credential_name_for_service(xizmat), nom);
    for (const char* begona : {"openai", "Gemini", "", "gemini "})
        EXPECT_EQ(kalit::credential_name_for_service(begona).error(), "Noma'lum xizmat.");

    EXPECT_EQ(kalit::slot_nishoni("uz.lumivar.app", "gemini-api-key", 1).matn(), "uz.lumivar.app/gemini-api-key");
    EXPECT_EQ(kalit::slot_nishoni("uz.lumivar.app", "gemini-api-key", 2).matn(), "uz.lumivar.app/gemini-api-key-2");
    EXPECT_EQ(kalit::slot_nishoni("uz.lumivar.app", "gemini-api-key", 10).matn(), "uz.lumivar.app/gemini-api-key-10");
}

}  // namespace
}  // namespace lumivar
