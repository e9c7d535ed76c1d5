#pragma once
// The built program, headless, in a child process of the test: its own folders under a given home
// (two started on one home are two copies of the program side by side), talked to over loopback.
#include "host/sinov_mijozi.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace sinov {

namespace dastur_ichi {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using http::verb;
}  // namespace dastur_ichi

using namespace dastur_ichi;

// The program beside this test binary, started headless with its own folders and a given open-file
// limit; stopped with SIGTERM at the end. A test that stops at a failed assertion ends it on the way
// out; a test binary that is killed or crashes takes it along, since the program dies with the thread
// that started it (a test's own thread, so build it there, not in a thread that ends sooner).
class Dastur {
public:
    Dastur(const fs::path& uy, rlim_t yumshoq, rlim_t qattiq) {
        int quvur[2];
        if (::pipe(quvur) != 0) throw std::runtime_error("pipe");
        const std::string yol = (fs::read_symlink("/proc/self/exe").parent_path() / "lumivar").string();
        const pid_t ota = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Its own process group, so that the end takes whatever it started in it as well.
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != ota) ::_exit(127);  // the test ended before the line above
            ::dup2(quvur[1], STDOUT_FILENO);
            ::close(quvur[0]);
            ::close(quvur[1]);
            const int nul = ::open("/dev/null", O_WRONLY);
            ::dup2(nul, STDERR_FILENO);
            rlimit r{yumshoq, qattiq};
            ::setrlimit(RLIMIT_NOFILE, &r);
            ::setenv("LUMIVAR_OYNASIZ", "1", 1);
            ::setenv("HOME", uy.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (uy / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (uy / ".config").c_str(), 1);
            ::execl(yol.c_str(), yol.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(quvur[1]);
        chiqish_ = quvur[0];
        // "oyna main http://127.0.0.1:<port>/<token>/"
        std::string qator;
        const auto muddat = std::chrono::steady_clock::now() + 120s;  // a moment, with room for a loaded machine
        while (qator.find('\n') == std::string::npos && std::chrono::steady_clock::now() < muddat) {
            pollfd p{chiqish_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char b[256];
            const ssize_t n = ::read(chiqish_, b, sizeof b);
            if (n <= 0) break;
            qator.append(b, std::size_t(n));
        }
        const auto bosh = qator.find("http://127.0.0.1:");
        if (!qator.starts_with("oyna main ") || bosh == std::string::npos) {
            // No destructor runs for a constructor that throws: a program stuck at its start goes here.
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            ::close(chiqish_);
            throw std::runtime_error("the program printed no address: " + qator);
        }
        const auto port_oxiri = qator.find('/', bosh + 17);
        port = static_cast<std::uint16_t>(std::stoi(qator.substr(bosh + 17, port_oxiri - bosh - 17)));
        token_yoli = qator.substr(port_oxiri, qator.find('\n') - port_oxiri);
    }
    ~Dastur() {
        ::kill(pid_, SIGTERM);
        int holat = 0;
        for (int i = 0; i < 100 && ::waitpid(pid_, &holat, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
        if (::waitpid(pid_, &holat, WNOHANG) == 0) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &holat, 0);
        ::kill(-pid_, SIGKILL);  // anything the program left in its group
        ::close(chiqish_);
    }

    bool tirikmi() const { return ::kill(pid_, 0) == 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t pid() const { return pid_; }

    // User plus system CPU time so far, in seconds.
    double cpu() const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), {});
        std::istringstream qolgan(s.substr(s.rfind(')') + 2));
        std::string maydon;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && qolgan >> maydon; ++i) {
            if (i == 14) utime = std::stod(maydon);
            if (i == 15) stime = std::stod(maydon);
        }
        return (utime + stime) / double(::sysconf(_SC_CLK_TCK));
    }

    // A line of /proc/<pid>/status or /proc/<pid>/limits that starts with `nom`.
    std::string proc_qatori(const std::string& fayl, const std::string& nom) const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/" + fayl);
        for (std::string q; std::getline(f, q);)
            if (q.starts_with(nom)) return q;
        return {};
    }
    long rss_kib() const { return std::stol(proc_qatori("status", "VmRSS:").substr(6)); }

    Javob post(const std::string& buyruq, const std::string& tana) const {
        return sor(port, {verb::post, token_yoli + "ipc/" + buyruq, {{"Content-Type", "application/json"}}, tana});
    }
    bool javob_beradimi() const {
        try {
            return post("versiya", "{}").holat == 200;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::uint16_t port = 0;
    std::string token_yoli;  // "/<token>/"

private:
    pid_t pid_ = -1;
    int chiqish_ = -1;
};

inline tcp::socket ulan(net::io_context& ioc, std::uint16_t port) {
    tcp::socket s(ioc);
    s.connect({net::ip::make_address_v4("127.0.0.1"), port});
    return s;
}

// A POST whose answer may take longer than the client's usual 5 s: a document of tens of MiB goes
// there and back whole.
inline Javob uzoq_post(const Dastur& dastur, const std::string& buyruq, const std::string& tana) {
    net::io_context ioc;
    auto s = ulan(ioc, dastur.port);
    timeval tv{120, 0};
    ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    http::request<http::string_body> sorov{verb::post, dastur.token_yoli + "ipc/" + buyruq, 11};
    sorov.set(http::field::host, "127.0.0.1:" + std::to_string(dastur.port));
    sorov.set(http::field::content_type, "application/json");
    sorov.body() = tana;
    sorov.prepare_payload();
    sorov.keep_alive(false);
    http::write(s, sorov);
    beast::flat_buffer buf;
    http::response_parser<http::string_body> parser;
    parser.body_limit(std::uint64_t{1} << 30);
    http::read(s, buf, parser);
    Javob javob;
    javob.holat = parser.get().result_int();
    javob.tana = std::move(parser.get().body());
    return javob;
}

}  // namespace sinov
