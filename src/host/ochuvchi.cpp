#include "host/ochuvchi.hpp"

#include "lib/fd_io.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <system_error>
#include <thread>

extern char** environ;

namespace lumivar::host {

namespace {

struct ShowItemsCall {
    std::string ochuvchi;
    std::string papka;
};

void on_show_items(GObject* manba, GAsyncResult* natija, gpointer data) {
    std::unique_ptr<ShowItemsCall> chaqiruv(static_cast<ShowItemsCall*>(data));
    GError* err = nullptr;
    GVariant* javob = g_dbus_connection_call_finish(G_DBUS_CONNECTION(manba), natija, &err);
    if (javob != nullptr) {
        g_variant_unref(javob);
        return;
    }
    g_error_free(err);
    // No file manager speaks the interface: open the folder instead. Nobody waits for this
    // answer any more, so a failure to start the opener goes to the log.
    if (auto r = spawn_detached(chaqiruv->ochuvchi, {chaqiruv->papka}); !r) {
        g_printerr("%s: %s\n", chaqiruv->ochuvchi.c_str(), r.error().c_str());
    }
}

}  // namespace

Natija<> spawn_detached(const std::string& dastur, const std::vector<std::string>& argumentlar) {
    posix_spawn_file_actions_t amallar;
    posix_spawn_file_actions_init(&amallar);
    posix_spawn_file_actions_addopen(&amallar, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&amallar, 1, "/dev/null", O_WRONLY, 0);
    // Sockets of the server must not live on in a browser started from here.
    posix_spawn_file_actions_addclosefrom_np(&amallar, 3);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(dastur.c_str()));
    for (const std::string& a : argumentlar) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // This process ignores SIGPIPE; the child starts with the usual signal handling.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t hech, standart;
    sigemptyset(&hech);
    sigemptyset(&standart);
    sigaddset(&standart, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &hech);
    posix_spawnattr_setsigdefault(&attr, &standart);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int err = posix_spawnp(&pid, dastur.c_str(), &amallar, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&amallar);
    if (err != 0) return xato(fd_io::system_text(err));

    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

TizimOchuvchi::TizimOchuvchi(std::string ochuvchi) : ochuvchi_(std::move(ochuvchi)) {}

Natija<> TizimOchuvchi::havola_och(const std::string& url) { return spawn_detached(ochuvchi_, {url}); }

Natija<> TizimOchuvchi::faylni_korsat(const fs::path& yol) {
    std::error_code ec;
    fs::path toliq = fs::absolute(yol, ec);
    if (ec) return xato(tizim_xatosi(ec));
    std::string papka = toliq.parent_path().string();

    GError* err = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    gchar* uri = bus != nullptr ? g_filename_to_uri(toliq.c_str(), nullptr, &err) : nullptr;
    if (uri == nullptr) {
        g_clear_error(&err);
        if (bus != nullptr) g_object_unref(bus);
        return spawn_detached(ochuvchi_, {papka});
    }

    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&uris, "s", uri);
    g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_show_items,
                           new ShowItemsCall{ochuvchi_, std::move(papka)});
    g_free(uri);
    g_object_unref(bus);
    return {};
}

JurnalOchuvchi::JurnalOchuvchi(std::optional<fs::path> jurnal) : jurnal_(std::move(jurnal)) {}

Natija<> JurnalOchuvchi::havola_och(const std::string& url) { return append("havola", url); }

Natija<> JurnalOchuvchi::faylni_korsat(const fs::path& yol) { return append("fayl", yol.string()); }

Natija<> JurnalOchuvchi::append(const char* tur, const std::string& qiymat) {
    if (!jurnal_) return {};
    nlohmann::json yozuv = {{"tur", tur}, {"qiymat", qiymat}};
    std::string qator = yozuv.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    auto fd = fd_io::open(*jurnal_, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (!fd) return xato(fd_io::system_text(fd.error()));
    // One write per line: with O_APPEND, lines from several threads never interleave.
    ssize_t n = ::write(fd->get(), qator.data(), qator.size());
    if (n < 0) return xato(fd_io::system_text(errno));
    if (static_cast<std::size_t>(n) != qator.size()) return xato(fd_io::system_text(EIO));
    return {};
}

}  // namespace lumivar::host
