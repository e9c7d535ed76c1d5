#include "kalit/sirlar_libsecret.hpp"

#include <libsecret/secret.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace lumivar {

namespace {

const SecretSchema* sxema() {
    static const SecretSchema s = {
        "uz.lumivar.app.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"credential", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

struct JadvalOchirgich {
    void operator()(GHashTable* j) const { g_hash_table_unref(j); }
};
using Jadval = std::unique_ptr<GHashTable, JadvalOchirgich>;

// The attributes that find a credential; the user name only goes with a write.
Jadval atributlar(const Nishon& n, const std::string* foydalanuvchi = nullptr) {
    Jadval j(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(j.get(), g_strdup("application"), g_strdup(n.ilova.c_str()));
    g_hash_table_insert(j.get(), g_strdup("credential"), g_strdup(n.nom.c_str()));
    if (foydalanuvchi) g_hash_table_insert(j.get(), g_strdup("user"), g_strdup(foydalanuvchi->c_str()));
    return j;
}

// Nobody on the session bus answers for the Secret Service, and it could not be started.
bool xizmat_yoqmi(const GError* e) {
    if (e->domain != G_DBUS_ERROR) return false;
    return e->code == G_DBUS_ERROR_SERVICE_UNKNOWN || e->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
           (e->code >= G_DBUS_ERROR_SPAWN_EXEC_FAILED && e->code <= G_DBUS_ERROR_SPAWN_NO_MEMORY);
}

// The service's own words go to the log (they never hold a key); the caller reports the code.
int xato_kodi(GError* e, const char* amal, bool ombor_yoq = false) {
    const int kod = ombor_yoq || xizmat_yoqmi(e) ? kOmborYoq : e->code;
    std::fprintf(stderr, "kalitlar ombori: %s: %s (%s %d)\n", amal, e->message, g_quark_to_string(e->domain), e->code);
    g_error_free(e);
    return kod;
}

// A write or delete first needs the session bus; without one there is no store at all.
std::optional<int> shina_yoq(const char* amal) {
    GError* e = nullptr;
    GDBusConnection* c = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e);
    if (c != nullptr) g_object_unref(c);
    if (e != nullptr) return xato_kodi(e, amal, true);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LibsecretSirlar::oqi(const Nishon& nishon) {
    GError* e = nullptr;
    auto j = atributlar(nishon);
    SecretValue* v = secret_password_lookupv_binary_sync(sxema(), j.get(), nullptr, &e);
    if (e != nullptr) {  // reads as no key, quietly: the settings screen reads fifty slots at a time
        g_error_free(e);
        if (v != nullptr) secret_value_unref(v);
        return std::nullopt;
    }
    if (v == nullptr) return std::nullopt;
    gsize n = 0;
    const gchar* p = secret_value_get(v, &n);
    std::string out(p, n);
    secret_value_unref(v);
    return out;
}

SirNatija LibsecretSirlar::yoz(const Nishon& nishon, const std::string& foydalanuvchi, const std::string& baytlar) {
    if (auto x = shina_yoq("yozish")) return std::unexpected(*x);
    GError* e = nullptr;
    auto j = atributlar(nishon, &foydalanuvchi);
    // The value keeps its own copy in the service's secure memory.
    SecretValue* v = secret_value_new(baytlar.data(), static_cast<gssize>(baytlar.size()), "application/octet-stream");
    const std::string yorliq = nishon.matn();
    const gboolean ok =
        secret_password_storev_binary_sync(sxema(), j.get(), SECRET_COLLECTION_DEFAULT, yorliq.c_str(), v, nullptr, &e);
    secret_value_unref(v);
    if (e != nullptr) return std::unexpected(xato_kodi(e, "yozish"));
    if (!ok) return std::unexpected(0);
    return {};
}

SirNatija LibsecretSirlar::ochir(const Nishon& nishon) {
    if (auto x = shina_yoq("o'chirish")) return std::unexpected(*x);
    GError* e = nullptr;
    auto j = atributlar(nishon);
    // False without an error means nothing matched: already gone.
    secret_password_clearv_sync(sxema(), j.get(), nullptr, &e);
    if (e != nullptr) return std::unexpected(xato_kodi(e, "o'chirish"));
    return {};
}

}  // namespace lumivar
