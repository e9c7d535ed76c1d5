#pragma once
// A loopback HTTP/1.1 server for tests that talk to fakes of outside services. Routes answer with scripted
// statuses, headers and bodies; an answer may wait before its status line or dribble its body in pieces.
// Every request is recorded. Listens on 127.0.0.1 only, on a free port, until destroyed.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivar::sinov {

using Sarlavhalar = std::vector<std::pair<std::string, std::string>>;

struct Sorov {
    std::string usul;  // "GET", "POST", ...
    std::string yol;   // the request target as sent: "/v1/x?y=1"
    Sarlavhalar sarlavhalar;
    std::string tana;

    std::optional<std::string> sarlavha(std::string_view nom) const;  // compared without case
};

struct Javob {
    unsigned status = 200;
    Sarlavhalar sarlavhalar;
    std::string tana;
    std::chrono::milliseconds kechikish{0};  // wait before the status line
    // When set, the body goes out in pieces of `bolak_hajmi` bytes with this pause before each piece;
    // Content-Length still announces the whole body.
    std::chrono::milliseconds bolak_oraligi{0};
    std::size_t bolak_hajmi = 1;
    // When set, the body goes out in chunks of `bolak_hajmi` bytes, and after each chunk the server
    // calls this with the bytes sent so far; the next chunk waits for it to return.
    std::function<void(std::size_t)> bolak_yuborildi;
    // No Content-Length: the body ends when the server closes the connection.
    bool uzunliksiz = false;
};

// A JSON body with its content type.
inline Javob json_javob(const nlohmann::json& j, unsigned status = 200) {
    return {.status = status, .sarlavhalar = {{"Content-Type", "application/json"}}, .tana = j.dump()};
}

// A redirect to `manzil` (Location) with an empty body.
Javob yonaltir(unsigned status, std::string manzil);

using Ishlovchi = std::function<Javob(const Sorov&)>;

class SinovServer {
public:
    SinovServer();
    ~SinovServer();
    SinovServer(const SinovServer&) = delete;
    SinovServer& operator=(const SinovServer&) = delete;

    std::uint16_t port() const;
    std::string manzil(std::string_view yol = "/") const;  // "http://127.0.0.1:<port>" + yol

    // A route matches the request target's path (the part before '?'); unknown paths answer 404.
    void yol(std::string yol, Javob javob);
    void yol(std::string yol, Ishlovchi ishlovchi);

    std::vector<Sorov> sorovlar() const;  // every request so far, in order of arrival

private:
    struct Ichki;
    std::unique_ptr<Ichki> ichki_;
};

}  // namespace lumivar::sinov
