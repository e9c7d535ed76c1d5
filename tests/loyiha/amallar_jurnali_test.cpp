// The accounts of a project's latest writes, through the dispatcher on real files: `loyiha_amallari`
// hands out the stored bytes a chain starts from and the `amallar` of the writes since, only while
// they lead to the stored version.
#include "lib/hujjat_versiya.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using test::Hodisa;
using test::read_bytes;
using test::write_bytes;

class AmallarJurnaliSinovi : public test::LoyihaSinovi {
protected:
    std::string versiyasi(const fs::path& papka) {
        return hal("loyiha_oqi", {{"papka", papka.string()}, {"versiya", true}})["versiya"];
    }
    // A save of {"versiya": 13, "n": n}.
    Hodisa saqla(const fs::path& papka, int n, const std::optional<std::string>& asos,
                 const std::optional<std::string>& amallar) {
        json a{{"papka", papka.string()}, {"malumot", {{"versiya", 13}, {"n", n}}}};
        if (asos) a["asos"] = *asos;
        if (amallar) a["amallar"] = *amallar;
        return chaqir("loyiha_saqla", a);
    }
    // A save based on the stored version, with its account.
    void hisob_bilan(const fs::path& papka, int n, const std::string& amallar) {
        ASSERT_EQ(saqla(papka, n, versiyasi(papka), amallar).tur, Hodisa::hal) << n;
    }
    json jurnal(const fs::path& papka) { return hal("loyiha_amallari", {{"papka", papka.string()}, {"versiya", true}}); }
    // The chain's value as handed out: its base and accounts, or none.
    static json zanjir(const std::optional<std::string>& asos, const std::vector<std::string>& yuklar) {
        return {{"asos", asos ? json(*asos) : json(nullptr)}, {"yuklar", yuklar}};
    }
};

enum class Qadam {
    hisobli,   // based on the stored version, with an account
    hisobsiz,  // based on the stored version, without an account
    asossiz,   // with an account but naming no base
    tashqi,    // another program replaces the file
    eski,      // with an account, based on the version before the last write: refused
};

struct JurnalQadami {
    Qadam tur;
    int n;  // what the write stores: {"versiya": 13, "n": n}
    const char* amallar = "";
};

struct JurnalHoli {
    const char* nom;
    std::vector<JurnalQadami> qadamlar;
    std::optional<int> asos;  // the step after which the stored bytes are the chain's base (-1: before any)
    std::vector<std::string> yuklar;
};

TEST_F(AmallarJurnaliSinovi, TheChainLeadsFromTheBytesItStartedAtThroughEveryAccountedWriteToTheStoredVersion) {
    using enum Qadam;
    const std::vector<JurnalHoli> hollar{
        {"accounted writes chain from the bytes stored before the first",
         {{hisobli, 1, "a1"}, {hisobli, 2, "a2"}, {hisobli, 3, "a3"}}, -1, {"a1", "a2", "a3"}},
        {"a write without an account ends the chain, even one storing what the chain led to",
         {{hisobli, 1, "a1"}, {hisobsiz, 2}, {hisobsiz, 1}}, std::nullopt, {}},
        {"an accounted write after an unaccounted one starts anew at its bytes",
         {{hisobli, 1, "a1"}, {hisobsiz, 2}, {hisobli, 3, "a3"}}, 1, {"a3"}},
        {"a write naming no base ends the chain, even with an account",
         {{hisobli, 1, "a1"}, {asossiz, 2, "x"}, {asossiz, 1, "y"}}, std::nullopt, {}},
        {"another program's change leaves the chain leading elsewhere",
         {{hisobli, 1, "a1"}, {tashqi, 50}}, std::nullopt, {}},
        {"a write based on another program's change starts anew at the bytes it found",
         {{hisobli, 1, "a1"}, {hisobli, 2, "a2"}, {tashqi, 50}, {hisobli, 3, "a3"}, {hisobli, 4, "a4"}}, 2, {"a3", "a4"}},
        {"a refused write adds nothing", {{hisobli, 1, "a1"}, {eski, 2, "a2"}, {hisobli, 3, "a3"}}, -1, {"a1", "a3"}},
    };
    int raqam = 0;
    for (const JurnalHoli& h : hollar) {
        SCOPED_TRACE(h.nom);
        const fs::path papka = loyiha("p" + std::to_string(raqam++));
        std::vector<std::string> baytlar{read_bytes(papka / "loyiha.json")};  // the stored bytes before each step
        std::vector<std::string> versiyalar{versiyasi(papka)};
        for (const JurnalQadami& q : h.qadamlar) {
            switch (q.tur) {
            case hisobli: hisob_bilan(papka, q.n, q.amallar); break;
            case hisobsiz: ASSERT_EQ(saqla(papka, q.n, versiyalar.back(), std::nullopt).tur, Hodisa::hal); break;
            case asossiz: ASSERT_EQ(saqla(papka, q.n, std::nullopt, q.amallar).tur, Hodisa::hal); break;
            case tashqi: write_bytes(papka / "loyiha.json", R"({"versiya": 13, "n": )" + std::to_string(q.n) + "}"); break;
            case eski: ASSERT_EQ(matn(saqla(papka, q.n, versiyalar[versiyalar.size() - 2], q.amallar)), kEskiAsos); break;
            }
            baytlar.push_back(read_bytes(papka / "loyiha.json"));
            versiyalar.push_back(versiyasi(papka));
        }
        const json kutilgan =
            zanjir(h.asos ? std::optional(baytlar[static_cast<std::size_t>(*h.asos + 1)]) : std::nullopt, h.yuklar);
        EXPECT_EQ(jurnal(papka), json({{"qiymat", kutilgan},
                                       {"versiya", versiyalar.back()},
                                       {"yol", (papka / "loyiha.json").lexically_normal().string()}}));
        EXPECT_EQ(hal("loyiha_amallari", {{"papka", papka.string()}}), kutilgan) << "unasked, the read gives the value alone";
    }
}

TEST_F(AmallarJurnaliSinovi, PastSixHundredAccountsTheChainStartsAtTheBytesOfTheTwoHundredthWrite) {
    const fs::path papka = loyiha("p");
    const std::string boshi = read_bytes(papka / "loyiha.json");
    std::vector<std::string> yuklar;
    std::string ikki_yuzinchi;
    for (int n = 1; n <= 600; ++n) {
        yuklar.push_back("a" + std::to_string(n));
        hisob_bilan(papka, n, yuklar.back());
        if (n == 200) ikki_yuzinchi = read_bytes(papka / "loyiha.json");
    }
    EXPECT_EQ(jurnal(papka)["qiymat"], zanjir(boshi, yuklar)) << "six hundred fit";

    hisob_bilan(papka, 601, "a601");
    yuklar.push_back("a601");
    EXPECT_EQ(jurnal(papka)["qiymat"], zanjir(ikki_yuzinchi, {yuklar.begin() + 200, yuklar.end()}));
}

TEST_F(AmallarJurnaliSinovi, AChainOverItsBytesStartsAtACheckpointThatBringsItWithinOrGoes) {
    const fs::path papka = loyiha("p");
    const std::string katta(std::size_t{20} << 20, 'k');
    // A large account first, then small ones up to the checkpoint of the 200th write.
    hisob_bilan(papka, 1, katta + "1");
    for (int n = 2; n <= 200; ++n) hisob_bilan(papka, n, "a" + std::to_string(n));
    const std::string ikki_yuzinchi = read_bytes(papka / "loyiha.json");

    // 40 MiB: leaving out the writes up to the checkpoint brings it to 20.
    hisob_bilan(papka, 201, katta + "201");
    const json siljigan = jurnal(papka)["qiymat"];
    EXPECT_EQ(siljigan["asos"], ikki_yuzinchi);
    EXPECT_TRUE(siljigan["yuklar"] == json::array({katta + "201"})) << siljigan["yuklar"].size() << " accounts";

    // 40 MiB again, with no checkpoint after the base: the chain goes, and the next write starts anew.
    // (Compared whole, so that a failure does not print the large accounts.)
    hisob_bilan(papka, 202, katta + "202");
    const json ketgan = jurnal(papka)["qiymat"];
    EXPECT_TRUE(ketgan == zanjir(std::nullopt, {})) << ketgan["yuklar"].size() << " accounts";
    const std::string ikki_yuz_ikkinchi = read_bytes(papka / "loyiha.json");
    hisob_bilan(papka, 203, "a203");
    const json yangidan = jurnal(papka)["qiymat"];
    EXPECT_TRUE(yangidan == zanjir(ikki_yuz_ikkinchi, {"a203"})) << yangidan["yuklar"].size() << " accounts";
}

TEST_F(AmallarJurnaliSinovi, ChainsAreKeptForTheEightMostRecentlyWrittenProjects) {
    std::vector<fs::path> papkalar;
    std::vector<std::string> boshlar;
    for (int i = 0; i < 9; ++i) {
        papkalar.push_back(loyiha("p" + std::to_string(i)));
        boshlar.push_back(read_bytes(papkalar.back() / "loyiha.json"));
    }
    for (int i = 0; i < 8; ++i) hisob_bilan(papkalar[i], 1, "a" + std::to_string(i));
    // The first is written again, so the second is the least recently written when the ninth starts.
    hisob_bilan(papkalar[0], 2, "b0");
    hisob_bilan(papkalar[8], 1, "a8");

    EXPECT_EQ(jurnal(papkalar[0])["qiymat"], zanjir(boshlar[0], {"a0", "b0"}));
    EXPECT_EQ(jurnal(papkalar[1])["qiymat"], zanjir(std::nullopt, {}));
    for (int i = 2; i < 9; ++i) EXPECT_EQ(jurnal(papkalar[i])["qiymat"], zanjir(boshlar[i], {"a" + std::to_string(i)})) << i;
}

}  // namespace
}  // namespace lumivar
