// The Secret Service store against the real keyring daemon of the test session (scripts/test-session).
// Each test works under a name of its own, so parallel runs do not meet.
#include "kalit/kalit_ombori.hpp"
#include "kalit/sirlar_libsecret.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace lumivar {
namespace {

// The session's bus as the run started: tests of other services bring up private buses of their own
// and unset the variable when they end.
const std::string kSessiyaShinasi = [] {
    const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return std::string(v ? v : "");
}();

class LibsecretOmbori : public ::testing::Test {
protected:
    LibsecretSirlar s;
    std::string prefix;

    void SetUp() override {
        if (kSessiyaShinasi.empty()) GTEST_SKIP() << "no session bus: run inside scripts/test-session";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kSessiyaShinasi.c_str(), 1);
        prefix = "uz.lumivar.sinov." + std::to_string(::getpid()) + "." +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        if (prefix.empty()) return;
        for (std::size_t n = 1; n <= kalit::kSlotlar; ++n) (void)s.ochir(kalit::slot_nishoni(prefix, "gemini-api-key", n));
    }
};

TEST_F(LibsecretOmbori, SaveReadReplaceDelete) {
    const Nishon n{prefix, "gemini-api-key"};
    EXPECT_EQ(s.oqi(n), std::nullopt);
    ASSERT_TRUE(kalit::write_credential(s, n, "AIza-😀-birinchi"));
    EXPECT_EQ(kalit::read_credential(s, n), "AIza-😀-birinchi");
    EXPECT_EQ(s.oqi(n), kalit::utf16le("AIza-😀-birinchi"));  // the bytes as written, NULs and all

    ASSERT_TRUE(kalit::write_credential(s, n, "AIza-ikkinchi"));
    EXPECT_EQ(kalit::read_credential(s, n), "AIza-ikkinchi");
    EXPECT_TRUE(kalit::credential_exists(s, prefix, "gemini-api-key"));

    ASSERT_TRUE(kalit::delete_credential(s, n));
    EXPECT_EQ(s.oqi(n), std::nullopt);
    EXPECT_TRUE(kalit::delete_credential(s, n));  // already gone: still fine
}

TEST_F(LibsecretOmbori, TheSecretCarriesTheApplicationCredentialAndUserAttributes) {
    ASSERT_TRUE(kalit::write_credential(s, kalit::slot_nishoni(prefix, "gemini-api-key", 2), "k2"));
    GError* e = nullptr;
    GHashTable* a = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(a, const_cast<char*>("application"), const_cast<char*>(prefix.c_str()));
    g_hash_table_insert(a, const_cast<char*>("credential"), const_cast<char*>("gemini-api-key-2"));
    g_hash_table_insert(a, const_cast<char*>("user"), const_cast<char*>("zentovira"));
    g_hash_table_insert(a, const_cast<char*>("xdg:schema"), const_cast<char*>("uz.lumivar.app.Credential"));
    GList* topilgan = secret_service_search_sync(nullptr, nullptr, a, SECRET_SEARCH_ALL, nullptr, &e);
    g_hash_table_unref(a);
    ASSERT_EQ(e, nullptr) << e->message;
    ASSERT_EQ(g_list_length(topilgan), 1u);
    auto* item = static_cast<SecretItem*>(topilgan->data);
    gchar* yorliq = secret_item_get_label(item);
    EXPECT_STREQ(yorliq, (prefix + "/gemini-api-key-2").c_str());
    g_free(yorliq);
    g_list_free_full(topilgan, g_object_unref);
}

TEST_F(LibsecretOmbori, GeminiKeyListRoundTrip) {
    ASSERT_TRUE(kalit::store_gemini_keys(s, prefix, {"g1", "g2", "g3"}));
    EXPECT_EQ(kalit::read_service_keys(s, prefix, "gemini-api-key"), (std::vector<std::string>{"g1", "g2", "g3"}));
    ASSERT_TRUE(kalit::store_gemini_keys(s, prefix, {"g3"}));
    EXPECT_EQ(kalit::read_service_keys(s, prefix, "gemini-api-key"), (std::vector<std::string>{"g3"}));
    EXPECT_EQ(kalit::count_stored_keys(s, prefix, "gemini-api-key"), 1u);
}

// Without a session bus reads find nothing, and writes and deletes say that there is no store rather
// than give a bare error code. Exits 0 when so.
[[noreturn]] void omborsiz_sina() {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/yoq/lumivar-bus", 1);
    ::unsetenv("DISPLAY");
    LibsecretSirlar s;
    const Nishon n{"uz.lumivar.sinov", "gemini-api-key"};
    const std::string kutilgan = "Kalitlar ombori (Secret Service) topilmadi. Kalitni saqlash uchun GNOME Keyring yoki KWallet kabi kalitlar ombori ishlab turishi kerak: uni o'rnating yoki ishga tushiring, so'ng qayta urinib ko'ring.";
    const bool topilmadi = !s.oqi(n).has_value();
    auto y = kalit::write_credential(s, n, "AIza");
    auto o = kalit::delete_credential(s, n);
    const bool togri = topilmadi && !y && y.error() == kutilgan && !o && o.error() == kutilgan;
    std::_Exit(togri ? 0 : 1);
}

// In a fresh process of its own, so no bus connection is cached from earlier tests.
TEST(LibsecretOmborsiz, NoSessionBusGivesTheMissingStoreSentence) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(omborsiz_sina(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lumivar
