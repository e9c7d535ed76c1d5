// The key commands through the dispatcher over the in-memory secret store.
#include "kalit/kalit_ombori.hpp"
#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kNomalum = "Noma'lum xizmat.";
constexpr const char* kBitta = "Bu xizmatga bitta kalit kiritiladi.";
constexpr const char* kOmborYoqMatni = "Kalitlar ombori (Secret Service) topilmadi. Kalitni saqlash uchun GNOME Keyring yoki KWallet kabi kalitlar ombori ishlab turishi kerak: uni o'rnating yoki ishga tushiring, so'ng qayta urinib ko'ring.";

Nishon slot(std::size_t n, const char* nom = "gemini-api-key") { return kalit::slot_nishoni(kIdentifikator, nom, n); }

class KalitBuyruqlari : public test::BuyruqSinovi {
protected:
    test::SirlarDublyori& sirlar = *app.sirlar;

    void qoy(std::size_t n, const std::string& kalit, const char* nom = "gemini-api-key") {
        sirlar.qoy(slot(n, nom), kalit::utf16le(kalit));
    }
    // Slot n's key text, or "" when the slot is empty.
    std::string slotda(std::size_t n, const char* nom = "gemini-api-key") {
        auto s = sirlar.oqi(slot(n, nom));
        return s ? kalit::utf16le_matn(*s).value_or("<not UTF-16>") : "";
    }
    std::vector<std::string> gemini_slotlari() {
        std::vector<std::string> out;
        for (std::size_t n = 1; n <= 10; ++n) out.push_back(slotda(n));
        return out;
    }
    void gemini_qoy(std::size_t soni) {
        for (std::size_t n = 1; n <= soni; ++n) qoy(n, "g" + std::to_string(n));
    }
};

std::vector<std::string> slotlar(std::vector<std::string> boshi) {
    boshi.resize(10);
    return boshi;
}

TEST_F(KalitBuyruqlari, KalitHolatiTellsWhichServicesHaveAKey) {
    EXPECT_EQ(hal("kalit_holati", json::object()),
              (json{{"gemini", false}, {"elevenlabs", false}, {"chatgpt", false}, {"claude", false}, {"boshqa", false}}));
    qoy(2, "g2");
    qoy(3, "g3");
    qoy(1, "e1", "elevenlabs-api-key");
    qoy(1, "o1", "openai-api-key");
    EXPECT_EQ(hal("kalit_holati", json::object()),
              (json{{"gemini", true}, {"elevenlabs", true}, {"chatgpt", true}, {"claude", false}, {"boshqa", false}}));
}

TEST_F(KalitBuyruqlari, KalitSaqlaWritesSlotOneAsUtf16WithTheUserName) {
    qoy(2, "g2");
    EXPECT_EQ(hal("kalit_saqla", {{"xizmat", "gemini"}, {"qiymat", "AIza-birinchi"}}), json(nullptr));
    EXPECT_EQ(hal("kalit_saqla", {{"xizmat", "gemini"}, {"qiymat", "AIza-yangi"}}), json(nullptr));
    EXPECT_EQ(gemini_slotlari(), slotlar({"AIza-yangi", "g2"}));  // slot 1 replaced, slot 2 untouched
    EXPECT_EQ(hal("kalit_saqla", {{"xizmat", "claude"}, {"qiymat", "sk-ant-é"}}), json(nullptr));

    auto hammasi = sirlar.sirlar();
    const auto& claude = hammasi.at(slot(1, "anthropic-api-key"));
    EXPECT_EQ(claude.foydalanuvchi, "zentovira");
    EXPECT_EQ(claude.baytlar, std::string("s\0k\0-\0a\0n\0t\0-\0\xe9\0", 16));
    EXPECT_EQ(slot(1, "anthropic-api-key").matn(), "uz.lumivar.app/anthropic-api-key");
}

TEST_F(KalitBuyruqlari, KalitSaqlaRefusals) {
    struct Holat {
        const char* xizmat;
        std::string qiymat;
        const char* xato;
    };
    const std::vector<Holat> holatlar = {
        {"openai", "AIza", kNomalum},
        {"openai", "", kNomalum},  // the service before the key
        {"elevenlabs", "abc ", "Kalitda bo'sh joy yoki maxsus belgi bo'lmasligi kerak."},
        {"gemini", "", "Kalit bo'sh bo'lmasligi kerak."},
        {"boshqa", std::string(4097, 'k'), "Kalit juda uzun."},
    };
    for (const auto& h : holatlar) {
        SCOPED_TRACE(h.xizmat);
        EXPECT_EQ(rad("kalit_saqla", {{"xizmat", h.xizmat}, {"qiymat", h.qiymat}}), h.xato);
    }
    EXPECT_TRUE(sirlar.amallar().empty());  // nothing was written
}

TEST_F(KalitBuyruqlari, AStoreFailureEndsTheCommandWithItsCode) {
    sirlar.yozish_xatosi[slot(1, "elevenlabs-api-key")] = 5;
    EXPECT_EQ(rad("kalit_saqla", {{"xizmat", "elevenlabs"}, {"qiymat", "xi-1"}}),
              "Kalitlar omboriga yozib bo'lmadi (xato kodi 5).");
    sirlar.ochirish_xatosi[slot(1, "boshqa-api-key")] = 2;
    EXPECT_EQ(rad("kalit_ochir", {{"xizmat", "boshqa"}}), "Kalitlar omboridan o'chirib bo'lmadi (xato kodi 2).");
    sirlar.ochirish_xatosi[slot(1, "boshqa-api-key")] = kOmborYoq;
    EXPECT_EQ(rad("kalit_ochir", {{"xizmat", "boshqa"}}), kOmborYoqMatni);
}

TEST_F(KalitBuyruqlari, KalitOchirRemovesSlotOneOnly) {
    EXPECT_EQ(hal("kalit_ochir", {{"xizmat", "claude"}}), json(nullptr));  // no key: still fine
    EXPECT_EQ(rad("kalit_ochir", {{"xizmat", "openai"}}), kNomalum);
    gemini_qoy(3);
    EXPECT_EQ(hal("kalit_ochir", {{"xizmat", "gemini"}}), json(nullptr));
    EXPECT_EQ(gemini_slotlari(), slotlar({"", "g2", "g3"}));
    EXPECT_EQ(hal("kalitlar_soni", {{"xizmat", "gemini"}}), 2);
    EXPECT_EQ(hal("kalit_holati", json::object())["gemini"], true);
}

TEST_F(KalitBuyruqlari, GeminiOnlyCommandsRefuseOtherServices) {
    const std::vector<std::pair<std::string, json>> cagirishlar = {
        {"kalitlar_soni", json::object()},
        {"kalitlar_holati", json::object()},
        {"kalit_qosh", {{"qiymat", "k"}}},
        {"kalit_ochir_n", {{"n", 0}}},
    };
    for (const auto& [buyruq, args] : cagirishlar) {
        SCOPED_TRACE(buyruq);
        json a = args;
        a["xizmat"] = "claude";
        EXPECT_EQ(rad(buyruq, a), kBitta);
        a["xizmat"] = "openai";
        EXPECT_EQ(rad(buyruq, a), kNomalum);
    }
    // The service check comes before the key text's.
    EXPECT_EQ(rad("kalit_qosh", {{"xizmat", "elevenlabs"}, {"qiymat", ""}}), kBitta);
}

TEST_F(KalitBuyruqlari, KalitQoshFillsTheGapsFromSlotOne) {
    qoy(2, "g2");
    qoy(3, "g3");
    EXPECT_EQ(hal("kalitlar_soni", {{"xizmat", "gemini"}}), 2);
    EXPECT_EQ(hal("kalit_qosh", {{"xizmat", "gemini"}, {"qiymat", "g-yangi"}}), 3);
    EXPECT_EQ(gemini_slotlari(), slotlar({"g2", "g3", "g-yangi"}));
    EXPECT_EQ(hal("kalitlar_soni", {{"xizmat", "gemini"}}), 3);
}

TEST_F(KalitBuyruqlari, KalitQoshRefusals) {
    gemini_qoy(10);
    EXPECT_EQ(rad("kalit_qosh", {{"xizmat", "gemini"}, {"qiymat", "g7"}}), "Bu kalit allaqachon kiritilgan.");
    EXPECT_EQ(rad("kalit_qosh", {{"xizmat", "gemini"}, {"qiymat", "g11"}}), "Ko'pi bilan 10 ta kalit kiritsa bo'ladi.");
    EXPECT_EQ(rad("kalit_qosh", {{"xizmat", "gemini"}, {"qiymat", "g 11"}}),
              "Kalitda bo'sh joy yoki maxsus belgi bo'lmasligi kerak.");
    EXPECT_EQ(rad("kalit_qosh", {{"xizmat", "gemini"}, {"qiymat", "G7"}}), "Ko'pi bilan 10 ta kalit kiritsa bo'ladi.");
    EXPECT_TRUE(sirlar.amallar().empty());
}

TEST_F(KalitBuyruqlari, KalitOchirNRemovesOneKeyAndMovesTheRestUp) {
    gemini_qoy(3);
    EXPECT_EQ(rad("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 3}}), "Bunday kalit yo'q.");
    EXPECT_EQ(rad("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 18446744073709551615ull}}), "Bunday kalit yo'q.");
    EXPECT_EQ(hal("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 0}}), 2);
    EXPECT_EQ(gemini_slotlari(), slotlar({"g2", "g3"}));
    EXPECT_EQ(hal("kalitlar_soni", {{"xizmat", "gemini"}}), 2);
    EXPECT_EQ(hal("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 1}}), 1);
    EXPECT_EQ(hal("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 0}}), 0);
    EXPECT_EQ(gemini_slotlari(), slotlar({}));
    EXPECT_EQ(hal("kalit_holati", json::object())["gemini"], false);
    EXPECT_EQ(rad("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 0}}), "Bunday kalit yo'q.");
}

TEST_F(KalitBuyruqlari, AFailedRewriteStopsAtTheFailingSlot) {
    gemini_qoy(4);
    sirlar.yozish_xatosi[slot(2)] = 9;
    EXPECT_EQ(rad("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 0}}), "Kalitlar omboriga yozib bo'lmadi (xato kodi 9).");
    // Slot 1 rewritten, the rest as they were; no key is lost.
    EXPECT_EQ(gemini_slotlari(), slotlar({"g2", "g2", "g3", "g4"}));
    EXPECT_EQ(sirlar.amallar(), (std::vector<std::string>{"yoz uz.lumivar.app/gemini-api-key",
                                                          "yoz uz.lumivar.app/gemini-api-key-2"}));
}

TEST_F(KalitBuyruqlari, KalitlarHolatiAnswersOneStateForEachStoredKey) {
    Lahza hozir = Lahza{} + 100h;
    app.ilova.holatlar.ol<Navbat>().soat = [&] { return hozir; };
    qoy(1, "g1");
    qoy(3, "g3");
    qoy(4, "g4");
    auto& n = app.ilova.holatlar.ol<Navbat>();
    n.kalitlar[navbat::key_digest("g3")] = {.yaroqsiz = true};
    n.kalitlar[navbat::key_digest("g4")] = {.gacha = hozir + 75900ms};
    EXPECT_EQ(hal("kalitlar_holati", {{"xizmat", "gemini"}}),
              json::parse(R"([{"tur":"ishlaydi","soniya":0},{"tur":"yaroqsiz","soniya":0},{"tur":"limit","soniya":75}])"));
    EXPECT_EQ(hal("kalitlar_holati", {{"xizmat", "gemini"}}).dump().find("g4"), std::string::npos);
}

TEST_F(KalitBuyruqlari, ARemovedKeyAddedAgainFindsItsOldState) {
    gemini_qoy(2);
    app.ilova.holatlar.ol<Navbat>().kalitlar[navbat::key_digest("g2")] = {.yaroqsiz = true};
    EXPECT_EQ(hal("kalit_ochir_n", {{"xizmat", "gemini"}, {"n", 1}}), 1);
    EXPECT_EQ(hal("kalit_qosh", {{"xizmat", "gemini"}, {"qiymat", "g2"}}), 2);
    EXPECT_EQ(hal("kalitlar_holati", {{"xizmat", "gemini"}})[1]["tur"], "yaroqsiz");
}

TEST_F(KalitBuyruqlari, LoadServiceKeys) {
    EXPECT_EQ(kalit::load_service_keys(app.ilova, "openai").error(), kNomalum);
    EXPECT_FALSE(*kalit::load_service_keys(app.ilova, "gemini"));

    qoy(2, "g2");
    qoy(3, "g3");
    auto g = kalit::load_service_keys(app.ilova, "gemini");
    ASSERT_TRUE(g && *g);
    EXPECT_EQ((*g)->kalitlar, (std::vector<std::string>{"g2", "g3"}));
    EXPECT_EQ((*g)->navbat, &app.ilova.holatlar.ol<Navbat>());
    EXPECT_TRUE((*g)->almashdi);

    qoy(2, "xi2", "elevenlabs-api-key");
    qoy(5, "xi5", "elevenlabs-api-key");
    auto e = kalit::load_service_keys(app.ilova, "elevenlabs");
    ASSERT_TRUE(e && *e);
    EXPECT_EQ((*e)->kalitlar, (std::vector<std::string>{"xi2"}));
    EXPECT_EQ((*e)->navbat, nullptr);

    EXPECT_EQ(kalit::first_service_key(sirlar, kIdentifikator, "gemini").value(), "g2");
    EXPECT_EQ(kalit::first_service_key(sirlar, kIdentifikator, "boshqa").value(), std::nullopt);
    EXPECT_EQ(kalit::first_service_key(sirlar, kIdentifikator, "openai").error(), kNomalum);

    // A slot whose bytes are not UTF-16 is skipped like an empty one.
    sirlar.qoy(slot(1), "\x3d\xd8");
    EXPECT_EQ((*kalit::load_service_keys(app.ilova, "gemini"))->kalitlar, (std::vector<std::string>{"g2", "g3"}));
}

TEST_F(KalitBuyruqlari, DeleteServiceKeyIsTheSettingsDocumentsWayToDropAKey) {
    qoy(1, "b1", "boshqa-api-key");
    EXPECT_TRUE(kalit::delete_service_key(app.ilova, "boshqa"));
    EXPECT_EQ(slotda(1, "boshqa-api-key"), "");
}

TEST_F(KalitBuyruqlari, StoreGeminiKeysWritesTheListAndClearsTheRest) {
    gemini_qoy(10);
    ASSERT_TRUE(kalit::store_gemini_keys(sirlar, kIdentifikator, {"a", "b"}));
    EXPECT_EQ(gemini_slotlari(), slotlar({"a", "b"}));
    ASSERT_TRUE(kalit::store_gemini_keys(sirlar, kIdentifikator, {}));
    EXPECT_EQ(gemini_slotlari(), slotlar({}));
    EXPECT_EQ(kalit::count_stored_keys(sirlar, kIdentifikator, "gemini-api-key"), 0u);
}

TEST(KalitBuyruqlariOmborsiz, AHandleWithoutAStoreFindsNothingAndWritesNothing) {
    test::SinovIlova app;
    app.ilova.sirlar.reset();
    auto h = test::bir_javob(app.ilova, "kalit_holati");
    EXPECT_EQ(h.qiymat["gemini"], false);
    auto s = test::bir_javob(app.ilova, "kalit_saqla", {{"xizmat", "gemini"}, {"qiymat", "AIza"}});
    EXPECT_EQ(s.tur, test::Hodisa::rad);
    EXPECT_EQ(s.qiymat, kOmborYoqMatni);
}

}  // namespace
}  // namespace lumivar
