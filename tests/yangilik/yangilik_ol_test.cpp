// yangilik_ol: the address rule, the fetch and its cache of the last good document.
#include "yangilik/yangilik.hpp"
#include "yangilik/yangilik_sinovi.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using nlohmann::json;
using test::read_bytes;
using test::write_bytes;

constexpr const char* kHttpsKerak = "Yangilik manzili HTTPS bo'lishi kerak";

// A JSON object of exactly `n` bytes: {"a":"xx...x"}.
std::string hujjat_matni(std::size_t n) { return R"({"a":")" + std::string(n - 8, 'x') + R"("})"; }

TEST(YangilikManzili, OnlyHttpsOrPlainHttpOnThisMachineWithAPortIsAllowed) {
    struct Holat {
        const char* manzil;
        bool ruxsat;
    };
    for (const Holat& h : std::vector<Holat>{
             {"https://lumivar.uz/yangilik.json", true},
             {"https://", true},
             {"http://127.0.0.1:8080/yangilik.json", true},
             {"http://localhost:8080/yangilik.json", true},
             {"http://localhost/yangilik.json", false},
             {"http://127.0.0.1/yangilik.json", false},
             {"http://lumivar.uz/yangilik.json", false},
             {"http://127.0.0.2:8080/yangilik.json", false},
             {"HTTPS://lumivar.uz/yangilik.json", false},
             {"ftp://lumivar.uz/yangilik.json", false},
             {" https://lumivar.uz/yangilik.json", false},
             {"", false},
             // The prefix is only a user name here; the host is elsewhere.
             {"http://127.0.0.1:@lumivar.uz/yangilik.json", false},
             {"http://localhost:8080@lumivar.uz/yangilik.json", false},
         })
        EXPECT_EQ(yangilik::news_address_allowed(h.manzil), h.ruxsat) << h.manzil;
}

class YangilikOl : public test::YangilikSinovi {
protected:
    void kesh_yoz(const std::string& manba, const json& hujjat) {
        std::filesystem::create_directories(papka);
        write_bytes(papka / "yangilik.json", json{{"manba", manba}, {"json", hujjat}}.dump());
    }
};

TEST_F(YangilikOl, AnAddressOutsideTheRuleIsRefusedBeforeAnyRequest) {
    fakega_yonalt();  // a request that slipped through would reach the fake
    server.yol("/yangilik.json", sinov::Javob{.tana = "{}"});
    for (const char* manba : {"http://localhost/yangilik.json", "http://lumivar.uz/yangilik.json",
                              "http://127.0.0.1:@lumivar.uz/yangilik.json", "ftp://lumivar.uz/yangilik.json"})
        EXPECT_EQ(rad("yangilik_ol", {{"manba", manba}}), kHttpsKerak) << manba;
    EXPECT_TRUE(server.sorovlar().empty());
    EXPECT_FALSE(std::filesystem::exists(papka));
}

TEST_F(YangilikOl, LoopbackAddressesWithAPortAreFetchedAsTheyAre) {
    server.yol("/yangilik.json", sinov::Javob{.tana = R"({"n": 1})"});
    const std::string port = std::to_string(server.port());
    for (const std::string& manba : {"http://127.0.0.1:" + port + "/yangilik.json",
                                    "http://localhost:" + port + "/yangilik.json?v=2"}) {
        EXPECT_EQ(hal("yangilik_ol", {{"manba", manba}}), json({{"n", 1}})) << manba;
        EXPECT_EQ(json::parse(read_bytes(papka / "yangilik.json"))["manba"], manba);
    }
    ASSERT_EQ(server.sorovlar().size(), 2u);
    EXPECT_EQ(server.sorovlar()[1].yol, "/yangilik.json?v=2");
}

TEST_F(YangilikOl, TheDocumentIsCachedCompactlyUnderTheAddressAsGivenAndSaytOchReadsItsLinks) {
    fakega_yonalt();
    server.yol("/lenta/yangilik.json",
               sinov::Javob{.tana = "{\n  \"video\": {\"sarlavha\": \"Yangi qo\xE2\x80\x98llanma\"},\n"
                                    "  \"havolalar\": {\"telegram\": \"https://t.me/lumivar\"}\n}\n"});
    const std::string manba = "https://yangilik.lumivar.uz/lenta/yangilik.json";

    const json hujjat = hal("yangilik_ol", {{"manba", manba}});
    EXPECT_EQ(hujjat["havolalar"]["telegram"], "https://t.me/lumivar");
    EXPECT_EQ(read_bytes(papka / "yangilik.json"),
              "{\"json\":{\"havolalar\":{\"telegram\":\"https://t.me/lumivar\"},\"video\":{\"sarlavha\":\"Yangi "
              "qo\xE2\x80\x98llanma\"}},\"manba\":\"https://yangilik.lumivar.uz/lenta/yangilik.json\"}");
    EXPECT_EQ(test::entries(papka), std::set<std::string>{"yangilik.json"});

    EXPECT_EQ(chaqir("sayt_och", {{"id", "telegram"}}).tur, test::Hodisa::hal);
    EXPECT_EQ(app.ochuvchi->havolalar, std::vector<std::string>{"https://t.me/lumivar"});
}

TEST_F(YangilikOl, AFailedFetchFallsBackOnlyToACacheFromTheSameAddress) {
    const std::string manba = yerli("/yangilik.json");
    const json eski = {{"eski", true}};
    struct Holat {
        const char* nomi;
        std::optional<sinov::Javob> javob;  // none: nothing listens at the address
        std::string xato;                   // the message, or its beginning when it ends in ": "
    };
    const std::vector<Holat> holatlar = {
        {"status 503", sinov::Javob{.status = 503, .tana = R"({"a":1})"}, "Server javobi: 503"},
        {"status 404", sinov::Javob{.status = 404}, "Server javobi: 404"},
        {"not JSON", sinov::Javob{.tana = "<html>"}, "yangilik.json buzilgan: "},
        {"300 KiB cut at 256 KiB", sinov::Javob{.tana = hujjat_matni(300 * 1024)}, "yangilik.json buzilgan: "},
        {"not UTF-8", sinov::Javob{.tana = "{\"a\":\"\xC3\x28\"}"}, "the body is not valid UTF-8 text"},
        // 195 KiB of nested arrays from a hostile server: refused as broken, on the worker thread too.
        {"nested 100,000 deep", sinov::Javob{.tana = std::string(100000, '[') + std::string(100000, ']')},
         "yangilik.json buzilgan: parse error at line 1, column 513: nesting deeper than 512 levels"},
        {"no server", std::nullopt, "Server bilan bog'lanib bo'lmadi: xizmatga ulanib bo'lmadi, internetni tekshiring"},
    };
    const std::string yopiq = test::yopiq_manzil("/yangilik.json");
    auto tekshir_xato = [](const std::string& olingan, const std::string& kutilgan) {
        if (kutilgan.ends_with(": ")) EXPECT_TRUE(olingan.starts_with(kutilgan)) << olingan;
        else EXPECT_EQ(olingan, kutilgan);
    };

    for (const Holat& h : holatlar) {
        SCOPED_TRACE(h.nomi);
        const std::string url = h.javob ? manba : yopiq;
        if (h.javob) server.yol("/yangilik.json", *h.javob);

        std::filesystem::remove_all(papka);
        tekshir_xato(rad("yangilik_ol", {{"manba", url}}), h.xato);

        kesh_yoz(url + "?boshqa", eski);  // another address
        tekshir_xato(rad("yangilik_ol", {{"manba", url}}), h.xato);

        write_bytes(papka / "yangilik.json", "{buzilgan");
        tekshir_xato(rad("yangilik_ol", {{"manba", url}}), h.xato);

        kesh_yoz(url, eski);
        const std::string saqlangan = read_bytes(papka / "yangilik.json");
        EXPECT_EQ(hal("yangilik_ol", {{"manba", url}}), eski);
        EXPECT_EQ(read_bytes(papka / "yangilik.json"), saqlangan);
    }
}

TEST_F(YangilikOl, AnAcceptedDocumentIsOneItsOfflineCopyCanGiveBack) {
    const std::string manba = yerli("/yangilik.json");
    auto ichma_ich = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };

    server.yol("/yangilik.json", sinov::Javob{.tana = ichma_ich(512)});
    EXPECT_EQ(rad("yangilik_ol", {{"manba", manba}}), "yangilik.json buzilgan: nesting deeper than 511 levels");

    server.yol("/yangilik.json", sinov::Javob{.tana = ichma_ich(511)});
    const json hujjat = hal("yangilik_ol", {{"manba", manba}});
    server.yol("/yangilik.json", sinov::Javob{.status = 503});
    EXPECT_EQ(hal("yangilik_ol", {{"manba", manba}}), hujjat);
}

TEST_F(YangilikOl, TheBodyIsReadUpTo256KiB) {
    struct Holat {
        std::size_t hajm;
        bool oqiladi;
    };
    for (const Holat& h : {Holat{262'143, true}, Holat{262'144, true}, Holat{262'145, false}}) {
        SCOPED_TRACE(h.hajm);
        std::filesystem::remove_all(papka);
        server.yol("/yangilik.json", sinov::Javob{.tana = hujjat_matni(h.hajm)});
        const auto javob = chaqir("yangilik_ol", {{"manba", yerli("/yangilik.json")}});
        if (h.oqiladi) {
            ASSERT_EQ(javob.tur, test::Hodisa::hal) << javob.qiymat;
            EXPECT_EQ(javob.qiymat["a"].get<std::string>().size(), h.hajm - 8);
        } else {
            EXPECT_TRUE(matn(javob).starts_with("yangilik.json buzilgan: ")) << javob.qiymat;
        }
    }
}

TEST_F(YangilikOl, ACacheThatCannotBeWrittenDoesNotFailTheFetch) {
    std::filesystem::create_directories(papka.parent_path());
    write_bytes(papka, "papka emas");  // the news folder's name is taken by a file
    server.yol("/yangilik.json", sinov::Javob{.tana = "[1,2]"});
    EXPECT_EQ(hal("yangilik_ol", {{"manba", yerli("/yangilik.json")}}), json({1, 2}));
    EXPECT_EQ(read_bytes(papka), "papka emas");
}

TEST_F(YangilikOl, WithoutTheDataFolderNothingIsFetched) {
    app.papkalar->ildiz.reset();
    server.yol("/yangilik.json", sinov::Javob{.tana = "{}"});
    EXPECT_EQ(rad("yangilik_ol", {{"manba", yerli("/yangilik.json")}}), kUyPapkasiTopilmadi);
    EXPECT_EQ(rad("yangilik_ol", {{"manba", "http://lumivar.uz/"}}), kUyPapkasiTopilmadi);
    EXPECT_TRUE(server.sorovlar().empty());
}

}  // namespace
}  // namespace lumivar
