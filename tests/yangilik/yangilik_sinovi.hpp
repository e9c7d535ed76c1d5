#pragma once
// The news commands through the dispatcher, on a temporary data folder, against a loopback fake of the
// news service.
#include "support/buyruq_sinovi.hpp"
#include "support/sinov_server.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lumivar::test {

class YangilikSinovi : public BuyruqSinovi {
protected:
    sinov::SinovServer server;
    std::filesystem::path papka = d / "ildiz" / "uz.lumivar.app" / "yangilik";

    YangilikSinovi() { app.papkalar->ildiz = d / "ildiz"; }
    ~YangilikSinovi() override { ::unsetenv("LUMIVAR_URL_YANGILIK"); }

    // Sends every news address to the fake, keeping its own path and query.
    void fakega_yonalt() { ::setenv("LUMIVAR_URL_YANGILIK", server.manzil().c_str(), 1); }

    std::string yerli(const std::string& yol) const { return server.manzil(yol); }
};

// An address on this machine where nothing listens any more.
inline std::string yopiq_manzil(const std::string& yol) {
    sinov::SinovServer yopiq;
    return yopiq.manzil(yol);
}

}  // namespace lumivar::test
