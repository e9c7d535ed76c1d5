#pragma once
// Platform services that command bodies use. The host provides the desktop and headless forms;
// tests use recording doubles.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivar {

namespace fs = std::filesystem;

struct FaylFiltri {
    std::string nom;
    std::vector<std::string> kengaytmalar;  // without the dot
};

// Native file, folder and save dialogs. std::nullopt means the user cancelled.
class Dialoglar {
public:
    virtual ~Dialoglar() = default;
    // Each entry is a path or a file URL, as the dialog gave it.
    virtual Natija<std::optional<std::vector<std::string>>> fayllar(const std::string& sarlavha,
                                                                    const std::vector<FaylFiltri>& filtrlar,
                                                                    bool kop) = 0;
    virtual Natija<std::optional<std::string>> papka(const std::string& sarlavha) = 0;
    virtual Natija<std::optional<std::string>> saqlash(const std::string& sarlavha, const std::string& boshlangich_papka,
                                                       const std::string& nom,
                                                       const std::vector<FaylFiltri>& filtrlar) = 0;
};

class Bufer {
public:
    virtual ~Bufer() = default;
    virtual Natija<> matn_yoz(const std::string& matn) = 0;
};

// Opens links in the user's browser and shows files in the file manager; never waits for them.
class Ochuvchi {
public:
    virtual ~Ochuvchi() = default;
    virtual Natija<> havola_och(const std::string& url) = 0;
    virtual Natija<> faylni_korsat(const fs::path& yol) = 0;
};

// Neither waits for the program it starts; only a failure to start it is reported.
inline Natija<> show_in_explorer(Ochuvchi& ochuvchi, const fs::path& yol) { return ochuvchi.faylni_korsat(yol); }
inline Natija<> open_url_with_explorer(Ochuvchi& ochuvchi, const std::string& manzil) {
    return ochuvchi.havola_och(manzil);
}

// The failure of a known folder that cannot be found (the user's home unknown).
inline constexpr const char* kUyPapkasiTopilmadi =
    "Uy papkangizni topib bo'lmadi: HOME o'zgaruvchisini tekshirib, dasturni qayta oching.";

// Known folders; a folder that cannot be found is kUyPapkasiTopilmadi.
class Papkalar {
public:
    virtual ~Papkalar() = default;
    // $XDG_DATA_HOME (or ~/.local/share): the per-user data root, before the application identifier.
    virtual Natija<fs::path> malumot_ildizi() const = 0;
    virtual Natija<fs::path> yuklamalar() const = 0;  // the user's Downloads folder
    virtual fs::path resurslar() const = 0;           // <exe dir>/resources
};

// Local files the page may load through the asset route. Grows for the rest of the run.
class MediaDoirasi {
public:
    virtual ~MediaDoirasi() = default;
    virtual Natija<> papka_qosh(const fs::path& papka) = 0;  // the folder and everything below it
    virtual Natija<> fayl_qosh(const fs::path& fayl) = 0;    // that file alone
    virtual bool ruxsatmi(const fs::path& yol) const = 0;
};

// Windows: events to every listening page, and the assistant window.
class Oynalar {
public:
    virtual ~Oynalar() = default;
    virtual void olay(const std::string& nom, const nlohmann::json& yuk) = 0;
    virtual Natija<> yordamchi_och(const std::string& papka) = 0;
};

}  // namespace lumivar
