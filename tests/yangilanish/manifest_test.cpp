// Reading the update manifest: whether it announces a newer version, and the update's fields.
#include "yangilanish/manifest.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumivar::yangilanish {
namespace {

using json = nlohmann::json;

// Checks how manifest text becomes either an update, no update, or an error message. The tests
// take a valid manifest, change or remove one field, and pass it as text through oqi(), which
// fixes the installed version and platform. Dates are also tested directly through sana_oqi, and
// update_info is compared with the JSON given to the caller.
constexpr const char* kUrl = "https://yangilanish.lumivar.uz/fayllar/lumivar-0.11.0-linux-x86_64.zip";

// A complete, valid manifest that the tests alter one field at a time, so a failure points at the
// altered field.
json manifest(std::string versiya = "0.11.0") {
    return json{{"version", versiya},
                {"notes", "Tezroq eksport.\nYangi shriftlar."},
                {"pub_date", "2026-12-01T10:00:00+05:00"},
                {"platforms", {{"linux-x86_64", {{"url", kUrl}, {"signature", "c2ln"}}}}}};
}

// The result has two layers: the outer one fails for an unusable manifest, and the inner optional
// is empty when nothing newer is announced. Hence the tests check y, then y->has_value(), and only
// then read **y.
Natija<std::optional<YangilanishMalumoti>> oqi(const json& m) {
    return manifest_oqi(m.dump(), "0.10.3", "linux-x86_64");
}

TEST(Manifest, ANewerVersionGivesTheUpdateWithItsPlatformsArchive) {
    const auto y = oqi(manifest());
    ASSERT_TRUE(y) << y.error();
    ASSERT_TRUE(y->has_value());
    const YangilanishMalumoti& m = **y;
    EXPECT_EQ(m.versiya, "0.11.0");
    EXPECT_EQ(m.joriy, "0.10.3");
    EXPECT_EQ(m.izoh, "Tezroq eksport.\nYangi shriftlar.");
    EXPECT_EQ(m.sana, "2026-12-01");
    EXPECT_EQ(m.url, kUrl);
    EXPECT_EQ(m.imzo, "c2ln");
    EXPECT_EQ(update_info(m), (json{{"versiya", "0.11.0"},
                                    {"joriy", "0.10.3"},
                                    {"izoh", "Tezroq eksport.\nYangi shriftlar."},
                                    {"sana", "2026-12-01"}}));
}

TEST(Manifest, TheSameOrAnOlderVersionIsNoUpdateWhateverElseItCarries) {
    // Build metadata after "+" does not make a version newer, and a pre-release such as
    // 0.10.3-rc.2 ranks below 0.10.3. Parts compare as numbers: 0.9.99 is older than 0.10.3
    // although it sorts after it as text.
    for (const char* v : {"0.10.3", "0.10.3+rebuild", "0.10.3-rc.2", "0.10.2", "0.9.99"}) {
        json m = manifest(v);
        m.erase("platforms");  // not read when there is nothing to install
        // This date would be an error in a newer version's manifest, so passing shows that the
        // version is compared before the date is read.
        m["pub_date"] = "kecha";
        const auto y = oqi(m);
        ASSERT_TRUE(y) << v << ": " << y.error();
        EXPECT_FALSE(y->has_value()) << v;
    }
}

TEST(Manifest, BlankOrMissingNotesAreNull) {
    for (const json& izoh : {json("  \n\t \r\n "), json(""), json(nullptr)}) {
        json m = manifest();
        m["notes"] = izoh;
        const auto y = oqi(m);
        ASSERT_TRUE(y && y->has_value()) << izoh.dump();
        EXPECT_EQ((**y).izoh, std::nullopt) << izoh.dump();
        // The key stays in the JSON with a null value, so the caller can count on it being there.
        EXPECT_TRUE(update_info(**y).at("izoh").is_null());
    }
    json m = manifest();
    m.erase("notes");
    ASSERT_TRUE(oqi(m) && oqi(m)->has_value());
    EXPECT_EQ((**oqi(m)).izoh, std::nullopt);
    m["notes"] = "  bitta  ";
    EXPECT_EQ((**oqi(m)).izoh, "  bitta  ") << "notes with text are kept as written";
}

TEST(Manifest, TheDateIsThePublicationDayInItsOwnOffset) {
    struct Holat {
        const char* vaqt;
        std::optional<std::string> sana;
    };
    // The day is taken as written, without conversion to UTC. Seconds of 60 and lower-case "t" and
    // "z" are accepted; a day missing from the calendar, hour 24, an offset without its colon, or
    // a fraction without digits gives nullopt.
    for (const Holat& h : std::vector<Holat>{
             {"2026-12-01T01:30:00+05:00", "2026-12-01"},  // 2026-11-30 in UTC
             {"2026-11-30T23:30:00-08:00", "2026-11-30"},  // 2026-12-01 in UTC
             {"2024-02-29T12:00:00Z", "2024-02-29"},
             {"2026-12-01t10:00:00.250z", "2026-12-01"},
             {"2026-12-01T23:59:60+05:00", "2026-12-01"},
             {"2025-02-29T12:00:00Z", std::nullopt},
             {"2026-13-01T10:00:00Z", std::nullopt},
             {"2026-12-01", std::nullopt},
             {"2026-12-01T10:00:00", std::nullopt},
             {"2026-12-01T10:00:00+0500", std::nullopt},
             {"2026-12-01T24:00:00Z", std::nullopt},
             {"2026-12-01 10:00:00Z", std::nullopt},
             {"2026-12-01T10:00:00.Z", std::nullopt},
         }) {
        EXPECT_EQ(sana_oqi(h.vaqt), h.sana) << h.vaqt;
    }

    json m = manifest();
    m.erase("pub_date");
    ASSERT_TRUE(oqi(m) && oqi(m)->has_value());
    EXPECT_EQ((**oqi(m)).sana, std::nullopt);
    // A missing date is allowed and yields nullopt, but one that is present and malformed fails
    // the whole manifest.
    m["pub_date"] = "2026-12-01";
    ASSERT_FALSE(oqi(m));
    EXPECT_EQ(oqi(m).error(), "The update manifest's pub_date is not an RFC 3339 date-time: 2026-12-01");
}

TEST(Manifest, AnUpdateThisPlatformCannotInstallIsAnError) {
    struct Holat {
        json manifest;
        std::string xato;
    };
    // Each variant is a fresh copy of the valid manifest with a single defect, so the expected
    // message can come from that defect alone.
    json boshqa = manifest();
    boshqa["platforms"] = {{"windows-x86_64", {{"url", kUrl}, {"signature", "c2ln"}}}};
    json http = manifest();
    http["platforms"]["linux-x86_64"]["url"] = "http://yangilanish.lumivar.uz/x.zip";
    json imzosiz = manifest();
    imzosiz["platforms"]["linux-x86_64"].erase("signature");
    json versiyasiz = manifest();
    versiyasiz.erase("version");
    for (const Holat& h : std::vector<Holat>{
             {boshqa, "The update manifest has no entry for the platform linux-x86_64"},
             {http, "The update's address is not https: http://yangilanish.lumivar.uz/x.zip"},
             {imzosiz, "The update manifest's entry for linux-x86_64 needs a url and a signature"},
             {versiyasiz, "The update manifest has no version"},
             {manifest("0.11"), "The update manifest's version is not a semantic version: 0.11"},
             {json::array(), "The update manifest is not a JSON object"},
         }) {
        const auto y = oqi(h.manifest);
        ASSERT_FALSE(y) << h.manifest.dump();
        EXPECT_EQ(y.error(), h.xato);
    }
    // Text that is not JSON at all gives the same message as valid JSON of the wrong kind, like
    // the array above.
    EXPECT_EQ(manifest_oqi("<html>", "0.10.3", "linux-x86_64").error(), "The update manifest is not a JSON object");
}

}  // namespace
}  // namespace lumivar::yangilanish
