#include "host/papkalar_xdg.hpp"

#include "lib/fd_io.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumivar::host {

namespace {

// user-dirs.dirs is a few lines; a larger file is not one and is ignored.
constexpr std::size_t kUserDirsChegarasi = 64 * 1024;

// An XDG variable counts only when it holds an absolute path; a relative one is ignored.
std::optional<fs::path> absolute_variable(const Muhit& muhit, const char* nom) {
    auto qiymat = muhit(nom);
    if (!qiymat || qiymat->empty() || (*qiymat)[0] != '/') return std::nullopt;
    return fs::path(*qiymat);
}

// One line of user-dirs.dirs, e.g. XDG_DOWNLOAD_DIR="$HOME/Yuklamalar": the value in quotes,
// relative to the home folder when it starts with $HOME, else absolute.
std::optional<fs::path> user_dir_line(std::string_view qator, std::string_view kalit, const fs::path& uy) {
    auto skip_blanks = [&] {
        while (!qator.empty() && (qator.front() == ' ' || qator.front() == '\t')) qator.remove_prefix(1);
    };
    skip_blanks();
    if (!qator.starts_with(kalit)) return std::nullopt;
    qator.remove_prefix(kalit.size());
    skip_blanks();
    if (!qator.starts_with('=')) return std::nullopt;
    qator.remove_prefix(1);
    skip_blanks();
    if (!qator.starts_with('"')) return std::nullopt;
    qator.remove_prefix(1);

    std::string qiymat;
    bool yopildi = false;
    for (std::size_t i = 0; i < qator.size(); ++i) {
        char c = qator[i];
        if (c == '\\' && i + 1 < qator.size()) {
            qiymat += qator[++i];
        } else if (c == '"') {
            yopildi = true;
            break;
        } else {
            qiymat += c;
        }
    }
    if (!yopildi) return std::nullopt;

    constexpr std::string_view kHome = "$HOME";
    if (qiymat.starts_with(kHome) && (qiymat.size() == kHome.size() || qiymat[kHome.size()] == '/')) {
        std::string qolgan = qiymat.substr(kHome.size());
        while (qolgan.starts_with('/')) qolgan.erase(0, 1);
        return qolgan.empty() ? uy : uy / qolgan;
    }
    if (qiymat.starts_with('/')) return fs::path(qiymat);
    return std::nullopt;
}

}  // namespace

Muhit process_environment() {
    return [](const char* nom) -> std::optional<std::string> {
        const char* v = std::getenv(nom);
        if (v == nullptr) return std::nullopt;
        return std::string(v);
    };
}

fs::path executable_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

XdgPapkalar::XdgPapkalar(Muhit muhit, fs::path dastur_papkasi)
    : muhit_(std::move(muhit)), dastur_papkasi_(std::move(dastur_papkasi)) {}

Natija<fs::path> XdgPapkalar::home() const {
    if (auto uy = absolute_variable(muhit_, "HOME")) return *uy;
    // HOME unset or not absolute: the password database still knows the account's folder.
    // getpwuid_r: folders are looked up from worker threads at once, and getpwuid shares one buffer.
    passwd pw{};
    passwd* topilgan = nullptr;
    std::vector<char> bufer(16384);
    if (getpwuid_r(getuid(), &pw, bufer.data(), bufer.size(), &topilgan) == 0 && topilgan != nullptr &&
        pw.pw_dir != nullptr && pw.pw_dir[0] == '/') {
        return fs::path(pw.pw_dir);
    }
    return xato(kUyPapkasiTopilmadi);
}

Natija<fs::path> XdgPapkalar::malumot_ildizi() const {
    if (auto ildiz = absolute_variable(muhit_, "XDG_DATA_HOME")) return *ildiz;
    auto uy = home();
    if (!uy) return xato(uy.error());
    return *uy / ".local" / "share";
}

Natija<fs::path> XdgPapkalar::yuklamalar() const {
    auto uy = home();
    if (!uy) return xato(uy.error());

    fs::path sozlama = absolute_variable(muhit_, "XDG_CONFIG_HOME").value_or(*uy / ".config");
    // Read as a document is: a pipe or a kernel file planted under the name cannot hold the start.
    auto matn = fd_io::read_file(sozlama / "user-dirs.dirs", kUserDirsChegarasi);
    std::istringstream fayl(matn ? std::move(*matn) : std::string());
    std::optional<fs::path> topilgan;
    for (std::string qator; std::getline(fayl, qator);) {
        // The last assignment wins, as when the file is sourced by a shell.
        if (auto yol = user_dir_line(qator, "XDG_DOWNLOAD_DIR", *uy)) topilgan = std::move(yol);
    }
    return topilgan.value_or(*uy / "Downloads");
}

fs::path XdgPapkalar::resurslar() const { return dastur_papkasi_ / "resources"; }

}  // namespace lumivar::host
