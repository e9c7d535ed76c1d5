#pragma once
// The application handle that command bodies receive: constants, state objects and platform services.
#include "lib/holatlar.hpp"
#include "lib/ijrochi.hpp"
#include "lib/ketma_ket.hpp"
#include "lib/xizmatlar.hpp"

#include <memory>
#include <string>

namespace lumivar {

inline constexpr const char* kIdentifikator = "uz.lumivar.app";
inline constexpr const char* kVersiya = "0.10.3";

struct YangilanishPlagini;  // the self-updater's settings and hand-over (src/yangilanish)
class Sirlar;               // the platform's secret store for API keys (src/kalit)
class BuyruqJadvali;        // the command table (buyruqlar.hpp)

struct Ilova {
    const BuyruqJadvali* buyruqlar = nullptr;  // the program's table, which also declares the states
    Holatlar holatlar;
    std::shared_ptr<Papkalar> papkalar;
    std::shared_ptr<Dialoglar> dialoglar;
    std::shared_ptr<Bufer> bufer;
    std::shared_ptr<Ochuvchi> ochuvchi;
    std::shared_ptr<MediaDoirasi> media;
    std::shared_ptr<Oynalar> oynalar;
    std::shared_ptr<Ijrochi> ijrochi;
    std::shared_ptr<KetmaKet> ketma_ket = std::make_shared<KetmaKet>();  // the document rows' queues
    std::shared_ptr<YangilanishPlagini> yangilovchi;  // set up by the host from the context's updater settings
    std::shared_ptr<Sirlar> sirlar;                   // API keys: the Secret Service in the host
};

}  // namespace lumivar
