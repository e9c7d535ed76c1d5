#pragma once
// Desktop windows: a GTK window holding a WebKitGTK web view. Everything here runs on the GTK
// thread except `buyruq`, which hands its work to it.
#include "host/oyna.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

typedef struct _GtkWindow GtkWindow;

namespace lumivar::host {

class GtkOynalar final : public OynaQatlami {
public:
    // `olay`: sends an event to the sockets of one window's page (drag-and-drop, a window closing) and
    // answers how many sockets it went to.
    // `oxirgisi_yopildi`: called once the last open window has closed, with when its close was asked.
    using OynaOlayi = std::function<std::size_t(const std::string& label, const std::string& nom, const nlohmann::json& yuk)>;
    using OxirgisiYopildi = std::function<void(std::chrono::steady_clock::time_point soralgan)>;
    // `veb_papka`: where the web views keep their storage; none = the web engine's default place.
    GtkOynalar(OynaOlayi olay, OxirgisiYopildi oxirgisi_yopildi,
               std::optional<std::filesystem::path> veb_papka = std::nullopt);
    ~GtkOynalar() override;

    Natija<> och(const OynaSozlamasi& sozlama, const std::string& manzil) override;
    bool bormi(const std::string& label) override;
    void korsat(const std::string& label) override;
    void ipida(const std::function<void()>& ish) override;
    std::optional<Monitor> monitor(const std::string& label) override;
    void buyruq(const std::string& label, const std::string& buyruq, bool yoq,
                std::shared_ptr<Javobchi> javobchi) override;

    // How long a closing window waits for its page to save what its screens hold.
    static constexpr std::chrono::milliseconds kYopishKutishi{5000};

    // The GTK window with this label, or null. GTK thread only.
    GtkWindow* gtk_oyna(const std::string& label);
    // The window the user is working in (dialogs open over it), else "main". GTK thread only.
    GtkWindow* faol_oyna();

    struct Oyna;  // one window: widgets, drag state, full-screen answers waiting for the switch

private:
    void toliq_ekran(Oyna& oyna, bool yoq, std::shared_ptr<Javobchi> javobchi);
    bool yopishni_sora(Oyna& oyna);  // the delete-event: true while the window waits for its page

    OynaOlayi olay_;
    WebKitWebContext* kontekst_ = nullptr;  // shared by every window, so they share storage
    OxirgisiYopildi oxirgisi_yopildi_;
    std::chrono::steady_clock::time_point yopish_soralgan_{};  // when the last close was asked
    std::map<std::string, std::unique_ptr<Oyna>> oynalar_;
};

// Whether GL on the default display runs on the processor (asked once, on the GTK thread).
bool gl_protsessorda();

// The local paths named by the lines of a text/uri-list drop, in order; other URIs are left out.
std::vector<std::string> tashlangan_yollar(const std::vector<std::string>& urilar);

}  // namespace lumivar::host
