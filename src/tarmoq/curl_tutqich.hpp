#pragma once
// libcurl's handles with their owners, and its one start per process.
#include <curl/curl.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>

namespace lumivar::tarmoq {

struct CurlOchir {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlOchir {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using CurlTutqich = std::unique_ptr<CURL, CurlOchir>;
using UrlTutqich = std::unique_ptr<CURLU, UrlOchir>;

// curl opens its connections without close-on-exec, so a process started meanwhile (the web
// engine's) would hold them; a handle from here opens each one close-on-exec.
inline curl_socket_t close_on_exec_socket(void*, curlsocktype, curl_sockaddr* a) {
    return ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
}

inline CurlTutqich yangi_curl() {
    CurlTutqich c(curl_easy_init());
    if (c) curl_easy_setopt(c.get(), CURLOPT_OPENSOCKETFUNCTION, &close_on_exec_socket);
    return c;
}

// curl_global_init once, before the first transfer of any thread.
inline void curl_tayyorla() {
    static std::once_flag bir_marta;
    std::call_once(bir_marta, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace lumivar::tarmoq
