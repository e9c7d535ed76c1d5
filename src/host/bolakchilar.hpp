#pragma once
// The export's hidden helper views. A web process encodes video on one thread for all its workers,
// so the export spreads its segments over pages of their own: each a hidden view with its own web
// process and its own window token, on the helper page that joins the export's channel.
#include "host/oyna.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace lumivar::host {

class Server;

// The label of a helper view: the grant table gives it no command.
inline constexpr const char* kBolakchiLabel = "bolakchi";

class Bolakchilar {
public:
    Bolakchilar(Server& server, OynaQatlami& oynalar);

    // Closes the views opened before, then opens `soni` on the helper page for `kanal`, each under
    // a token of its own. Answers how many opened. Called from any thread.
    unsigned och(unsigned soni, const std::string& kanal);

private:
    Server& server_;
    OynaQatlami& oynalar_;
    std::mutex mu_;
    std::vector<std::string> ochiq_;  // their addresses
};

}  // namespace lumivar::host
