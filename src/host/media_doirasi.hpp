#pragma once
// The asset scope: the local files and folders that the page may load. Everything is held as a
// canonical path (links resolved), so a request is inside only where its own canonical path is a
// granted file or lies below a granted folder, compared by whole components.
#include "lib/xizmatlar.hpp"

#include <set>
#include <shared_mutex>

namespace lumivar::host {

class Doira final : public MediaDoirasi {
public:
    Natija<> papka_qosh(const fs::path& papka) override;
    Natija<> fayl_qosh(const fs::path& fayl) override;
    bool ruxsatmi(const fs::path& yol) const override;

private:
    // Adds the path's canonical form to one of the two sets.
    Natija<> qosh(std::set<fs::path>& toplam, const fs::path& yol);

    mutable std::shared_mutex mu_;
    std::set<fs::path> papkalar_;
    std::set<fs::path> fayllar_;
};

}  // namespace lumivar::host
