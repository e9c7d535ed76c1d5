#pragma once
// The accounts of the latest writes of the versioned documents: a write's `amallar` (its writer's
// operations) is heard by the pages open at that moment only, so the program keeps a chain of them
// per document for a page that opens later. A chain is the document's stored bytes at one version
// and the accounts of the writes that led from there, each based on the version the one before made.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar {

class AmallarJurnali {
public:
    // What one chain may hold, and how many documents have one. The writes' accounts are outside
    // input: a chain that would outgrow its bounds slides to a later base, or goes.
    struct Chegaralar {
        std::size_t yozuvlar = 600;
        std::size_t baytlar = std::size_t{32} << 20;  // its base, accounts and checkpoints together
        std::size_t hujjatlar = 8;                    // the least recently written document's chain goes
        std::size_t nazorat_oraligi = 200;            // every this many writes keep the bytes they stored
    };

    AmallarJurnali() = default;
    explicit AmallarJurnali(Chegaralar c) : c_(c) {}

    // A chain as handed out: the stored bytes at its first version and the accounts, oldest first.
    struct Zanjir {
        std::string asos;
        std::vector<std::string> yuklar;
    };

    // Whether the chain of the document `kalit` leads to `versiya`, so that a write based on it
    // continues the chain.
    bool davom_etadimi(const std::string& kalit, const std::string& versiya) const;

    // A write of `kalit` based on `asos` that stored `keyingi` (version `yangi`), accounted for by
    // `amallar`. It continues the chain that leads to `asos`; otherwise a chain starts at
    // `asos_baytlari` (the bytes stored at `asos`), or, without them, the document keeps none.
    void qosh(const std::string& kalit, const std::string& asos, std::optional<std::string> asos_baytlari,
              const std::string& yangi, std::string_view amallar, std::string keyingi);

    // A write nobody accounted for: the document's chain goes.
    void tozala(const std::string& kalit);

    // The chain of `kalit` when it leads to `versiya`.
    std::optional<Zanjir> ol(const std::string& kalit, const std::string& versiya) const;

private:
    struct Yozuv {
        std::string yangi, amallar;  // the version it made and its account (based on the one before)
        std::optional<std::string> nazorat;  // the stored bytes after this write, every nazorat_oraligi'th
    };
    struct Hujjat {
        std::string v0;     // the version of `asos`
        std::string asos;   // the stored bytes the chain starts from
        std::deque<Yozuv> yozuvlar;
        std::size_t baytlar = 0;     // asos, the accounts and the checkpoints
        std::uint64_t sanoq = 0;     // writes since the chain started, which picks the checkpoints
        std::uint64_t yozilgan = 0;  // when it was last written, for choosing which chain goes
        const std::string& oxiri() const { return yozuvlar.empty() ? v0 : yozuvlar.back().yangi; }
    };

    // Brings the chain within bounds by starting it at a later checkpoint; false when none does.
    bool sigdir(Hujjat& h) const;

    Chegaralar c_;
    mutable std::mutex mu_;
    std::map<std::string, Hujjat> hujjatlar_;
    std::uint64_t soat_ = 0;
};

}  // namespace lumivar
