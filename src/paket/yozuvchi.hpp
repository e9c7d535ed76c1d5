#pragma once
// Writing a project package: the project folder's files, extra files and texts from the page, into
// one ZIP through a working file that takes its final name only when complete.
#include "lib/bekor.hpp"
#include "lib/natija.hpp"
#include "zipfayl/zipfayl.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumivar::paket {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline constexpr std::size_t kFayllarChegarasi = zipfayl::kYozuvlarChegarasi;
inline constexpr std::uint64_t kJarayonOraligi = 8ull << 20;
inline constexpr std::uint64_t kZaxiraJoy = 200ull << 20;
inline constexpr std::size_t kBlok = 1 << 20;
inline constexpr std::string_view kToxtatildi = "To'xtatildi.";

struct PackageProgress {
    std::uint64_t yozildi = 0;
    std::uint64_t jami = 0;
};
using Jarayon = std::function<void(const PackageProgress&)>;

// An extra file from the page: its source path and its entry name.
struct Qoshimcha {
    std::string yol;
    std::string ichida;
};
// A text from the page, written under its entry name.
struct Matn {
    std::string ichida;
    std::string matn;
};
Natija<std::vector<Qoshimcha>> qoshimchalar_oqi(const json& v);
Natija<std::vector<Matn>> matnlar_oqi(const json& v);

struct PaketFayli {
    fs::path yol;
    std::string ichida;
    std::uint64_t hajm = 0;
};

// Every file of the project folder as "loyiha/<relative path>", sorted by entry name: links and
// ".qism" names are left out, and the top-level `eksport` folder unless `eksport`. A name the
// package opener would refuse fails here, before anything is written.
Natija<std::vector<PaketFayli>> collect_project_files(const fs::path& papka, bool eksport);

// {hajm, soni} of the project files a package would hold.
Natija<json> paket_hajm(const fs::path& papka, bool eksport);

struct YozishSorovi {
    std::string chiqish;
    std::string papka;
    bool eksport = false;
    std::vector<Qoshimcha> qoshimcha;
    std::vector<Matn> matnlar;
};

// Writes the package; `bosh_joy` is the free space of the output's volume when it could be measured.
// Answers {yol, hajm, soni}.
Natija<json> write_package(const BekorHisob& bekor, const YozishSorovi& sorov, std::optional<std::uint64_t> bosh_joy,
                           const Jarayon& jarayon);

// "Diskda joy yetmaydi: ..." when `bosh_joy` is known and below `kerak` plus the reserve.
Natija<> joy_yetadimi(std::uint64_t kerak, std::optional<std::uint64_t> bosh_joy);

}  // namespace lumivar::paket
