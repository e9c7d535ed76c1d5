#pragma once
// Which process holds which TCP socket, read from /proc: the kernel's socket tables name each socket
// by its inode, and a descriptor of a socket reads as "socket:[<inode>]".
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lumivar::test {

// The inodes of the TCP sockets whose local port is `port`: a listening socket and the connections
// it accepted (not the clients' ends, whose local ports are their own).
inline std::set<unsigned long> port_socket_inodes(std::uint16_t port) {
    std::set<unsigned long> out;
    for (const char* jadval : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream f(jadval);
        std::string qator;
        std::getline(f, qator);  // the header
        while (std::getline(f, qator)) {
            std::istringstream q(qator);
            std::string sl, local, remote, st, queues, timer, retr, uid, timeout;
            unsigned long inode = 0;
            if (!(q >> sl >> local >> remote >> st >> queues >> timer >> retr >> uid >> timeout >> inode)) continue;
            const auto ikki_nuqta = local.rfind(':');
            if (ikki_nuqta == std::string::npos) continue;
            if (std::stoul(local.substr(ikki_nuqta + 1), nullptr, 16) == port && inode != 0) out.insert(inode);
        }
    }
    return out;
}

struct SoketDeskriptori {
    int fd;
    unsigned long inode;
};

// The socket descriptors of a process ("self" or a pid).
inline std::vector<SoketDeskriptori> socket_descriptors(const std::string& jarayon) {
    std::vector<SoketDeskriptori> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + jarayon + "/fd", ec)) {
        std::error_code e2;
        const std::string nishon = std::filesystem::read_symlink(e.path(), e2).string();
        if (e2 || !nishon.starts_with("socket:[")) continue;
        out.push_back({std::stoi(e.path().filename().string()), std::stoul(nishon.substr(8))});
    }
    return out;
}

// Every descendant of a process, children first.
inline std::vector<pid_t> descendants(pid_t ota) {
    std::vector<pid_t> out;
    std::vector<pid_t> navbat{ota};
    while (!navbat.empty()) {
        const pid_t p = navbat.back();
        navbat.pop_back();
        std::error_code ec;
        for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(p) + "/task", ec)) {
            std::ifstream f(t.path() / "children");
            pid_t c = 0;
            while (f >> c) {
                out.push_back(c);
                navbat.push_back(c);
            }
        }
    }
    return out;
}

}  // namespace lumivar::test
