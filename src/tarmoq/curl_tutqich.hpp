#pragma once
// libcurl's handles with their owners, and its one start per process.
#include <curl/curl.h>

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

// curl_global_init once, before the first transfer of any thread.
inline void curl_tayyorla() {
    static std::once_flag bir_marta;
    std::call_once(bir_marta, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace lumivar::tarmoq
