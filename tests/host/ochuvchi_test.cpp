#include "host/ochuvchi.hpp"

#include "lib/temp_dir.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

using lumivar::host::JurnalOchuvchi;
using lumivar::host::TizimOchuvchi;
using lumivar::test::TempDir;
using nlohmann::json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// An opener that appends each of its arguments as one line to `jurnal`, after `kutish` seconds.
fs::path fake_opener(const TempDir& t, const fs::path& jurnal, int kutish = 0) {
    fs::path skript = t / "ochuvchi";
    lumivar::test::write_bytes(skript, "#!/bin/sh\nsleep " + std::to_string(kutish) +
                                           "\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + jurnal.string() +
                                           "'; done\n");
    ::chmod(skript.c_str(), 0755);
    return skript;
}

// Waits (turning the default main context meanwhile) until the file holds `n` lines.
std::vector<std::string> wait_for_lines(const fs::path& fayl, std::size_t n, std::chrono::milliseconds muddat = 5s) {
    auto oxiri = std::chrono::steady_clock::now() + muddat;
    std::vector<std::string> qatorlar;
    while (std::chrono::steady_clock::now() < oxiri) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        qatorlar.clear();
        std::istringstream in(lumivar::test::read_bytes(fayl));
        for (std::string q; std::getline(in, q);) qatorlar.push_back(q);
        if (qatorlar.size() >= n) break;
        std::this_thread::sleep_for(10ms);
    }
    return qatorlar;
}

// A private session bus for one test, with DBUS_SESSION_BUS_ADDRESS pointing at it.
class PrivateBus {
public:
    PrivateBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) { g_test_dbus_up(bus_); }
    ~PrivateBus() {
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
    }
    const char* address() const { return g_test_dbus_get_bus_address(bus_); }

private:
    GTestDBus* bus_;
};

// A file manager on the bus that records the URIs it was asked to show.
class FakeFileManager {
public:
    explicit FakeFileManager(const char* address) {
        GError* err = nullptr;
        conn_ = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &err);
        EXPECT_NE(conn_, nullptr) << (err ? err->message : "");
        info_ = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
            "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup_id' direction='in'/>"
            "</method></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(conn_, "/org/freedesktop/FileManager1", info_->interfaces[0], &vtable, this,
                                          nullptr, nullptr);
        owner_ = g_bus_own_name_on_connection(conn_, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
                                              on_acquired, nullptr, this, nullptr);
        auto oxiri = std::chrono::steady_clock::now() + 5s;
        while (!acquired_ && std::chrono::steady_clock::now() < oxiri) g_main_context_iteration(nullptr, TRUE);
    }
    ~FakeFileManager() {
        g_bus_unown_name(owner_);
        g_dbus_node_info_unref(info_);
        g_dbus_connection_close_sync(conn_, nullptr, nullptr);
        g_object_unref(conn_);
    }

    std::vector<std::string> uris;

private:
    static void on_acquired(GDBusConnection*, const gchar*, gpointer self) {
        static_cast<FakeFileManager*>(self)->acquired_ = true;
    }
    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                        GDBusMethodInvocation* inv, gpointer self) {
        GVariantIter* iter = nullptr;
        const gchar* startup = nullptr;
        g_variant_get(params, "(as&s)", &iter, &startup);
        for (const gchar* uri = nullptr; g_variant_iter_loop(iter, "&s", &uri);) {
            static_cast<FakeFileManager*>(self)->uris.emplace_back(uri);
        }
        g_variant_iter_free(iter);
        g_dbus_method_invocation_return_value(inv, nullptr);
    }

    GDBusConnection* conn_ = nullptr;
    GDBusNodeInfo* info_ = nullptr;
    guint owner_ = 0;
    bool acquired_ = false;
};

}  // namespace

TEST(TizimOchuvchi, ALinkReachesTheOpenerAsOneArgumentWithoutAShell) {
    TempDir t;
    TizimOchuvchi ochuvchi(fake_opener(t, t / "jurnal").string());
    const std::string url = "https://example.com/a?b=1&c=$(touch x);d 'e'";
    ASSERT_TRUE(ochuvchi.havola_och(url));
    EXPECT_EQ(wait_for_lines(t / "jurnal", 1), std::vector<std::string>{url});
}

TEST(TizimOchuvchi, NeverWaitsForTheProgramItStarts) {
    TempDir t;
    TizimOchuvchi ochuvchi(fake_opener(t, t / "jurnal", 5).string());
    ASSERT_TRUE(ochuvchi.havola_och("https://example.com/"));
    EXPECT_FALSE(fs::exists(t / "jurnal")) << "the call came back after the opener had finished";
    EXPECT_EQ(wait_for_lines(t / "jurnal", 1, 30s), std::vector<std::string>{"https://example.com/"});
}

TEST(TizimOchuvchi, AnOpenerThatCannotStartIsReportedWithTheSystemsDescription) {
    TizimOchuvchi ochuvchi("/yoq/bunday/dastur");
    auto r = ochuvchi.havola_och("https://example.com/");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "bunday fayl yoki papka yo'q");
}

TEST(TizimOchuvchi, ShowsTheFileSelectedThroughTheFileManagerInterface) {
    PrivateBus bus;
    FakeFileManager fm(bus.address());
    TempDir t;
    TizimOchuvchi ochuvchi(fake_opener(t, t / "jurnal").string());
    fs::path fayl = t / "Mening videom #1.mp4";
    lumivar::test::write_bytes(fayl, "x");

    ASSERT_TRUE(ochuvchi.faylni_korsat(fayl));
    auto oxiri = std::chrono::steady_clock::now() + 5s;
    while (fm.uris.empty() && std::chrono::steady_clock::now() < oxiri) g_main_context_iteration(nullptr, TRUE);

    gchar* uri = g_filename_to_uri(fayl.c_str(), nullptr, nullptr);
    EXPECT_EQ(fm.uris, std::vector<std::string>{uri});
    EXPECT_NE(std::string(uri).find("%20"), std::string::npos);
    g_free(uri);
    EXPECT_FALSE(fs::exists(t / "jurnal")) << "the folder is not opened as well";
}

TEST(TizimOchuvchi, WithoutAFileManagerOnTheBusTheFolderIsOpened) {
    PrivateBus bus;
    TempDir t;
    TizimOchuvchi ochuvchi(fake_opener(t, t / "jurnal").string());
    ASSERT_TRUE(ochuvchi.faylni_korsat(t / "papka" / "video.mp4"));
    EXPECT_EQ(wait_for_lines(t / "jurnal", 1), std::vector<std::string>{(t / "papka").string()});
}

TEST(TizimOchuvchi, WithoutASessionBusTheFolderIsOpened) {
    const char* oldingi = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string saqlangan = oldingi ? oldingi : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/yoq/bus", 1);
    TempDir t;
    TizimOchuvchi ochuvchi(fake_opener(t, t / "jurnal").string());
    ASSERT_TRUE(ochuvchi.faylni_korsat(t / "video.mp4"));
    EXPECT_EQ(wait_for_lines(t / "jurnal", 1), std::vector<std::string>{t.path().string()});
    if (oldingi) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saqlangan.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

TEST(JurnalOchuvchi, AppendsOneJsonLinePerRequest) {
    TempDir t;
    JurnalOchuvchi ochuvchi(t / "ochilgan.jsonl");
    ASSERT_TRUE(ochuvchi.havola_och("https://www.youtube.com/watch?v=abcdefghijk"));
    ASSERT_TRUE(ochuvchi.faylni_korsat("/uy/Videolar/\"yangi\" video.mp4"));

    std::istringstream in(lumivar::test::read_bytes(t / "ochilgan.jsonl"));
    std::vector<json> qatorlar;
    for (std::string q; std::getline(in, q);) qatorlar.push_back(json::parse(q));
    EXPECT_EQ(qatorlar, (std::vector<json>{
                            {{"tur", "havola"}, {"qiymat", "https://www.youtube.com/watch?v=abcdefghijk"}},
                            {{"tur", "fayl"}, {"qiymat", "/uy/Videolar/\"yangi\" video.mp4"}},
                        }));
}

TEST(JurnalOchuvchi, WithoutALogRequestsSucceedAndGoNowhere) {
    JurnalOchuvchi ochuvchi(std::nullopt);
    EXPECT_TRUE(ochuvchi.havola_och("https://example.com/"));
    EXPECT_TRUE(ochuvchi.faylni_korsat("/x"));
}

TEST(JurnalOchuvchi, ALogThatCannotBeWrittenIsReported) {
    TempDir t;
    JurnalOchuvchi ochuvchi(t / "yoq-papka" / "jurnal");
    auto r = ochuvchi.havola_och("https://example.com/");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "bunday fayl yoki papka yo'q");
}
