#include "tarmoq/xizmat_manzili.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tarmoq = lumivar::tarmoq;

namespace {

constexpr const char* sozlama = "LUMIVAR_URL_SINOV";

TEST(XizmatManzili, OnlyALoopbackSettingReplacesSchemeHostAndPort) {
    const std::string gemini = "https://generativelanguage.googleapis.com/v1beta/models/m:generateContent?alt=sse";
    struct Holat {
        std::optional<std::string> qiymat;
        std::string asl;
        std::string kutilgan;
    };
    const std::vector<Holat> holatlar = {
        {std::nullopt, gemini, gemini},
        {"", gemini, gemini},
        {"http://127.0.0.1:4567", gemini, "http://127.0.0.1:4567/v1beta/models/m:generateContent?alt=sse"},
        {"http://127.0.0.1:4567/", gemini, "http://127.0.0.1:4567/v1beta/models/m:generateContent?alt=sse"},
        {"http://localhost:9", "https://api.openai.com/v1/chat/completions", "http://localhost:9/v1/chat/completions"},
        {"http://[::1]:4567", "https://api.anthropic.com/v1/messages", "http://[::1]:4567/v1/messages"},
        {"https://127.0.0.1:9443", "https://api.openai.com:8443/v1/models", "https://127.0.0.1:9443/v1/models"},
        // ignored: any host beyond loopback (stored keys would go there), other schemes, anything more
        // than an origin, no URL at all
        {"https://oyna.example.com", gemini, gemini},
        {"https://oyna.example.com:9443", "https://api.openai.com/v1/models", "https://api.openai.com/v1/models"},
        {"http://10.0.0.5:80", gemini, gemini},
        {"http://example.com", gemini, gemini},
        {"ftp://127.0.0.1:21", gemini, gemini},
        {"http://127.0.0.1:4567/boshqa/yol", gemini, gemini},
        {"http://127.0.0.1:4567?x=1", gemini, gemini},
        {"http://kim:parol@127.0.0.1:4567", gemini, gemini},
        {"127.0.0.1:4567", gemini, gemini},
    };
    for (const auto& h : holatlar) {
        if (h.qiymat)
            ::setenv(sozlama, h.qiymat->c_str(), 1);
        else
            ::unsetenv(sozlama);
        EXPECT_EQ(tarmoq::xizmat_url(sozlama, h.asl), h.kutilgan) << h.qiymat.value_or("(yo'q)");
    }
    ::unsetenv(sozlama);
}

}  // namespace
