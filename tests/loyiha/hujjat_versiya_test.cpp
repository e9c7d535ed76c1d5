// The documents that more than one page writes, through the dispatcher: a read can give the stored
// version, a write that names an older version is refused and lays nothing, and every write is
// announced with the document's path and new version.
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace lumivar {
namespace {

using test::Hodisa;
using test::read_bytes;
using test::write_bytes;

// One document kind: its read and write commands, the arguments that name it and the value a write
// carries (the project and the topics are JSON values, the work documents text).
struct Tur {
    const char* nom;
    const char* oqish;
    const char* yozish;
    std::function<json(const fs::path& d)> joy;  // the naming arguments
    std::function<fs::path(const fs::path& d)> yol;
    std::function<json(const std::string& belgi)> qiymat;  // what a write carries, with its mark
    const char* qiymat_kaliti;
    std::function<json(const json& yozilgan)> oqilgan;  // what a read gives for a written value
};

json loyiha_qiymati(const std::string& belgi) { return {{"versiya", 13}, {"nom", belgi}}; }

const std::vector<Tur>& turlar() {
    static const std::vector<Tur> t{
        {"loyiha.json", "loyiha_oqi", "loyiha_saqla", [](const fs::path& d) { return json{{"papka", (d / "p").string()}}; },
         [](const fs::path& d) { return d / "p" / "loyiha.json"; }, loyiha_qiymati, "malumot", [](const json& v) { return v; }},
        {"aqlli/chat.json", "aqlli_oqi", "aqlli_yoz",
         [](const fs::path& d) { return json{{"papka", (d / "p").string()}, {"nom", "chat.json"}}; },
         [](const fs::path& d) { return d / "p" / "aqlli" / "chat.json"; },
         [](const std::string& belgi) { return json(json{{"versiya", 1}, {"xabarlar", {belgi}}}.dump()); }, "matn",
         [](const json& v) { return v; }},
        {"ssenariy/ish.json", "ssenariy_oqi", "ssenariy_yoz",
         [](const fs::path& d) { return json{{"papka", (d / "p").string()}}; },
         [](const fs::path& d) { return d / "p" / "ssenariy" / "ish.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"mavzu", belgi}}; }, "malumot", [](const json& v) { return v; }},
        {"mavzular.json", "mavzular_oqi", "mavzular_yoz", [](const fs::path&) { return json::object(); },
         [](const fs::path& d) { return d / "ildiz" / "uz.lumivar.app" / "mavzular.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"mavzular", {belgi}}}; }, "malumot",
         [](const json& v) { return v; }},
        {"afzalliklar.json", "afzalliklar_oqi", "afzalliklar_yoz", [](const fs::path&) { return json::object(); },
         [](const fs::path& d) { return d / "ildiz" / "uz.lumivar.app" / "afzalliklar.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"mavzu", belgi}}; }, "malumot",
         [](const json& v) { return v; }},
    };
    return t;
}

class HujjatVersiyasi : public test::LoyihaSinovi {
protected:
    HujjatVersiyasi() { loyiha("p"); }

    json oqi(const Tur& t, bool versiya) {
        json a = t.joy(d.path());
        if (versiya) a["versiya"] = true;
        return hal(t.oqish, a);
    }
    Hodisa yoz(const Tur& t, const std::string& belgi, std::optional<std::string> asos) {
        json a = t.joy(d.path());
        a[t.qiymat_kaliti] = t.qiymat(belgi);
        if (std::string(t.yozish) == "ssenariy_yoz") a["manbalar"] = "";
        if (asos) a["asos"] = *asos;
        // A document's calls queue behind the ones running on its folder: a call from another thread
        // is answered when its turn comes, on the thread that ran the earlier one.
        auto ch = chaqiruv(t.yozish, a, std::make_shared<test::JavobchiDublyori>());
        auto j = std::static_pointer_cast<test::JavobchiDublyori>(ch.javobchi);
        EXPECT_TRUE(dispatch_invoke(app.ilova, std::move(ch)));
        EXPECT_TRUE(j->kut());
        return j->yagona_javob();
    }
    std::vector<std::pair<std::string, json>> olaylar() {
        std::lock_guard lock(app.oynalar->mu);
        return app.oynalar->olaylar;
    }
};

TEST_F(HujjatVersiyasi, AWriteBasedOnTheStoredVersionLandsAndOneBasedOnAnOlderOneIsRefused) {
    for (const Tur& t : turlar()) {
        SCOPED_TRACE(t.nom);
        const std::string yol = t.yol(d.path()).lexically_normal().string();
        const json birinchi = oqi(t, true);
        ASSERT_TRUE(birinchi.is_object()) << birinchi.dump();
        EXPECT_EQ(birinchi["yol"], yol);
        EXPECT_EQ(birinchi["qiymat"], oqi(t, false)) << "asked, the read wraps the answer it gives unasked";
        const std::string v0 = birinchi["versiya"];

        // A write naming the version it read lands and answers the new one, which a read then gives.
        const Hodisa ok = yoz(t, "bir", v0);
        ASSERT_EQ(ok.tur, Hodisa::hal) << ok.qiymat.dump();
        const std::string v1 = ok.qiymat["versiya"];
        EXPECT_NE(v1, v0);
        EXPECT_EQ(ok.qiymat["yol"], yol);
        EXPECT_EQ(oqi(t, true), json({{"qiymat", t.oqilgan(t.qiymat("bir"))}, {"versiya", v1}, {"yol", yol}}));

        // A second writer that read before that write is refused and lays nothing.
        const std::string oldingi = read_bytes(t.yol(d.path()));
        EXPECT_EQ(matn(yoz(t, "ikki", v0)), kEskiAsos);
        EXPECT_EQ(read_bytes(t.yol(d.path())), oldingi);

        // A write without a base keeps the old answer and the old unconditional behaviour.
        const Hodisa eski = yoz(t, "uch", std::nullopt);
        ASSERT_EQ(eski.tur, Hodisa::hal);
        EXPECT_FALSE(eski.qiymat.is_object() && eski.qiymat.contains("versiya")) << eski.qiymat.dump();
        EXPECT_EQ(oqi(t, false), t.oqilgan(t.qiymat("uch")));
    }
}

TEST_F(HujjatVersiyasi, EveryWriteThatLandsIsAnnouncedWithItsPathAndNewVersionAndARefusalIsNot) {
    for (const Tur& t : turlar()) {
        SCOPED_TRACE(t.nom);
        const std::string yol = t.yol(d.path()).lexically_normal().string();
        const std::string v0 = oqi(t, true)["versiya"];
        const auto oldin = olaylar().size();

        const std::string v1 = yoz(t, "bir", v0).qiymat["versiya"];
        EXPECT_EQ(matn(yoz(t, "ikki", v0)), kEskiAsos);
        ASSERT_EQ(yoz(t, "uch", std::nullopt).tur, Hodisa::hal);
        const std::string v3 = oqi(t, true)["versiya"];

        const auto hammasi = olaylar();
        ASSERT_EQ(hammasi.size(), oldin + 2);
        using Olay = std::pair<std::string, json>;
        EXPECT_EQ(hammasi[oldin], (Olay{kHujjatYozildi, {{"yol", yol}, {"versiya", v1}}}));
        EXPECT_EQ(hammasi[oldin + 1], (Olay{kHujjatYozildi, {{"yol", yol}, {"versiya", v3}}}));
    }
}

TEST_F(HujjatVersiyasi, TheVersionIsEmptyWithoutAFileAndFollowsTheStoredBytes) {
    const Tur& ish = turlar()[2];
    EXPECT_EQ(oqi(ish, true), json({{"qiymat", nullptr}, {"versiya", ""}, {"yol", ish.yol(d.path()).string()}}));
    // "" names "no document yet": a first write that expects none lands, a second one is refused.
    ASSERT_EQ(yoz(ish, "bir", "").tur, Hodisa::hal);
    EXPECT_EQ(matn(yoz(ish, "ikki", "")), kEskiAsos);

    // A change made outside the program changes the version too.
    const std::string v = oqi(ish, true)["versiya"];
    write_bytes(ish.yol(d.path()), read_bytes(ish.yol(d.path())) + " ");
    EXPECT_NE(oqi(ish, true)["versiya"], v);
    EXPECT_EQ(matn(yoz(ish, "uch", v)), kEskiAsos);
}

TEST_F(HujjatVersiyasi, AWorkDocumentNameOutsideItsFolderIsRefusedBeforeAnythingIsRead) {
    for (const char* nom : {"../loyiha.json", "chat", ".json"}) {
        EXPECT_EQ(rad("aqlli_oqi", {{"papka", (d / "p").string()}, {"nom", nom}, {"versiya", true}}), "Fayl nomi noto'g'ri.") << nom;
        EXPECT_EQ(rad("aqlli_yoz", {{"papka", (d / "p").string()}, {"nom", nom}, {"matn", "x"}, {"asos", ""}}),
                  "Fayl nomi noto'g'ri.")
            << nom;
    }
}

// Writers racing on one base: the check and the write are one step, so exactly one of them lands.
TEST_F(HujjatVersiyasi, OfWritersRacingFromOneVersionExactlyOneLands) {
    const Tur& t = turlar()[0];
    for (int tur = 0; tur < 20; ++tur) {
        const std::string v = oqi(t, true)["versiya"];
        std::atomic<int> tushdi{0}, rad_etildi{0};
        std::vector<std::thread> iplar;
        for (int i = 0; i < 4; ++i)
            iplar.emplace_back([&, i] {
                const Hodisa h = yoz(t, "ip " + std::to_string(tur) + "/" + std::to_string(i), v);
                (h.tur == Hodisa::hal ? tushdi : rad_etildi)++;
                if (h.tur != Hodisa::hal) {
                    EXPECT_EQ(matn(h), kEskiAsos);
                }
            });
        for (auto& ip : iplar) ip.join();
        ASSERT_EQ(tushdi.load(), 1) << "round " << tur;
        EXPECT_EQ(rad_etildi.load(), 3);
    }
}

}  // namespace
}  // namespace lumivar
