#pragma once
// The window layer: each window shows the page at its own address. Desktop mode makes GTK windows
// with a WebKitGTK web view; headless mode makes none and prints each window's address instead.
#include "lib/chaqiruv.hpp"
#include "lib/ilova.hpp"
#include "lib/kontekst.hpp"
#include "lib/natija.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace lumivar::host {

// One window's settings, in logical pixels.
struct OynaSozlamasi {
    std::string label;
    std::string sarlavha;
    int en = 0;  // inner size; a maximized window returns to it when restored
    int boy = 0;
    int min_en = 0;
    int min_boy = 0;
    bool kattalashgan = false;  // opens maximized
    bool olcham_ozgaradi = true;
    Rang fon{6, 12, 24, 255};   // shown until the page paints
    struct Joy {
        int x = 0;
        int y = 0;
    };
    std::optional<Joy> joy;  // top-left corner; centred when absent
    std::string sahifa;      // the page, relative to the window address
    // The browser-process arguments asked for. WebKitGTK takes none, so they are only recorded
    // (and written to the start log) so that the choice stays observable.
    std::optional<std::string> brauzer_argumentlari;
};

// A monitor's area, in logical pixels.
struct Monitor {
    int x = 0;
    int y = 0;
    int en = 0;
    int boy = 0;
};

class OynaQatlami {
public:
    virtual ~OynaQatlami() = default;
    // Opens a window on the page at `manzil`. Called on the main executor.
    virtual Natija<> och(const OynaSozlamasi& sozlama, const std::string& manzil) = 0;
    virtual bool bormi(const std::string& label) = 0;
    virtual void korsat(const std::string& label) = 0;  // show, raise and focus
    // The monitor showing that window, else the primary one; none without a display.
    virtual std::optional<Monitor> monitor(const std::string& label) = 0;
    // Runs a job where the windows live (the GTK thread) and waits for it; window code called
    // from a worker goes through here.
    virtual void ipida(const std::function<void()>& ish) = 0;
    // The host's window commands "oyna:toliq_ekran", "oyna:ustida" and "oyna:yopishga_tayyor" (the
    // page has saved before its window closes; `yoq` unused); answered through the responder once the
    // window has done it. Called from any thread.
    virtual void buyruq(const std::string& label, const std::string& buyruq, bool yoq,
                        std::shared_ptr<Javobchi> javobchi) = 0;
};

// Headless mode: a window is its line "oyna <label> <address>" on standard output.
class OynasizOynalar final : public OynaQatlami {
public:
    Natija<> och(const OynaSozlamasi& sozlama, const std::string& manzil) override;
    bool bormi(const std::string& label) override;
    void korsat(const std::string&) override {}
    void ipida(const std::function<void()>& ish) override { ish(); }
    std::optional<Monitor> monitor(const std::string&) override { return std::nullopt; }
    void buyruq(const std::string&, const std::string&, bool, std::shared_ptr<Javobchi> javobchi) override {
        javobchi->hal(nullptr);  // no window to change
    }

private:
    std::mutex mu_;
    std::set<std::string> ochiq_;
};

// A window entry of the application context as the window layer takes it.
OynaSozlamasi tavsifdan_sozlama(const OynaTavsifi& tavsif);

class Server;

// The start-up hook: opens the window "main" from the context's first window entry, with the
// strong graphics-processor switch when oyna.json asks for it, then clears the recogniser's work
// folder (ignoring every failure there). Fails with "oyna sozlamasi yo'q" when there is no entry,
// or with the window layer's error.
Natija<> create_main_window(const Ilova& ilova, const IlovaKonteksti& kontekst, Server& server, OynaQatlami& oynalar);

// The start log's line for a window's browser arguments: the ones recorded, else the web view's
// default text.
std::string brauzer_argumentlari_qatori(const OynaSozlamasi& sozlama);

}  // namespace lumivar::host
