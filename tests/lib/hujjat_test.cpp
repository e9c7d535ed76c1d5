/*
 * Checks how JSON documents are stored and read back: the exact bytes written, the backup taken
 * when a version rises, the temporary file behind each replacement, and the limits on depth and
 * number of values. Most tests put a document in a TempDir, call write_json_files or
 * read_json_doc, then compare both the bytes and the set of names in the folder. Failures part-way
 * are produced with a file-size limit, either inside this process, where the write returns an
 * error, or in a forked child that the system kills. Error texts are compared exactly, apart from
 * some parser details.
 */
#include "lib/hujjat.hpp"

#include "lib/fsize_limit.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumivar {
namespace {

using test::entries;
using test::PapkalarDublyori;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Limits of their own are shown by the tests of the limits; the others take the project's.
constexpr std::size_t kChegara = kLoyihaHujjatiChegarasi;

TEST(AppDataDir, IsTheDataRootJoinedWithTheIdentifierAndIsNeverCreated) {
    TempDir d;
    PapkalarDublyori papkalar;
    papkalar.ildiz = d.path();
    EXPECT_EQ(app_data_dir(papkalar), d / "uz.lumivar.app");
    EXPECT_EQ(whisper_dir(papkalar), d / "uz.lumivar.app" / "whisper");
    // Asking for the paths must leave the disk alone; the folder appears when something is written
    // into it.
    EXPECT_TRUE(entries(d.path()).empty());
}

TEST(AppDataDir, AnUnknownRootFailsWithThePathServiceText) {
    PapkalarDublyori papkalar;
    // No root is set on the double here, and both functions hand on its error unchanged, with
    // nothing added about which folder was wanted.
    EXPECT_EQ(app_data_dir(papkalar), xato(kUyPapkasiTopilmadi));
    EXPECT_EQ(whisper_dir(papkalar), xato(kUyPapkasiTopilmadi));
}

// --- the writer's bytes ---

TEST(JsonWriter, WritesTwoSpaceIndentSortedKeysUnescapedTextAndNoFinalNewline) {
    json qiymat;  // members arrive out of order, some keys non-ASCII
    qiymat["b"] = 1;
    qiymat["Ёж"] = "o'zbek “qo'shtirnoq” \" \\ \n \x01 / é";
    qiymat["é"] = true;
    qiymat["a"] = json::parse(R"({"z": [1, 2.5, {}], "y": []})");
    qiymat["Z"] = nullptr;
    qiymat["n"] = -7;
    // Looks like numbers with exponents but is a string. Numbers are written with a shortened
    // exponent (see the next test), and that shortening must not reach into text.
    qiymat["s"] = "1e+05 e-07";
    qiymat["u"] = 18446744073709551615ull;
    // Keys are ordered by their UTF-8 bytes: "Z" (5A) before "a" (61), and "é" (C3 A9) before "Ёж"
    // (D0 81 ...). Quotes, backslashes and control characters are escaped; the slash and non-ASCII
    // letters are not. Empty containers stay on one line.
    const std::string kutilgan =
        "{\n"
        "  \"Z\": null,\n"
        "  \"a\": {\n"
        "    \"y\": [],\n"
        "    \"z\": [\n"
        "      1,\n"
        "      2.5,\n"
        "      {}\n"
        "    ]\n"
        "  },\n"
        "  \"b\": 1,\n"
        "  \"n\": -7,\n"
        "  \"s\": \"1e+05 e-07\",\n"
        "  \"u\": 18446744073709551615,\n"
        "  \"é\": true,\n"
        "  \"Ёж\": \"o'zbek “qo'shtirnoq” \\\" \\\\ \\n \\u0001 / é\"\n"
        "}";
    EXPECT_EQ(json_matni(qiymat), kutilgan);

    TempDir d;
    ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", qiymat, kChegara));
    EXPECT_EQ(read_bytes(d / "kanallar.json"), kutilgan);
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"kanallar.json"});
}

TEST(JsonWriter, WritesNumbersInTheShortestFormThatReadsBack) {
    struct Row {
        const char* kirish;
        const char* matn;
    };
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, so it becomes
    // a floating-point value and is written as 1.8446744073709552e19. Exponents carry neither a
    // plus sign nor leading zeros. "-0" is read as an integer and loses its sign.
    const Row jadval[] = {
        {"0.1", "0.1"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"3.0", "3.0"},  // stays a fraction, so a stored 3.0 never turns into version 3
        {"1e20", "1e20"},
        {"1E-7", "1e-7"},
        {"-2.5e-300", "-2.5e-300"},
        {"5e-324", "5e-324"},
        {"1.7976931348623157e308", "1.7976931348623157e308"},
        {"18446744073709551616", "1.8446744073709552e19"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"-0", "0"},
    };
    for (const auto& r : jadval) {
        SCOPED_TRACE(r.kirish);
        json qiymat = json::parse(r.kirish);
        EXPECT_EQ(json_matni(qiymat), r.matn);
        EXPECT_EQ(json::parse(json_matni(qiymat)), qiymat);
    }
}

TEST(JsonWriter, AStringThatIsNotUtf8FailsWithTheSerialiserTextAndWritesNothing) {
    TempDir d;
    // The stored version 3 against the new version 4 would call for a backup. None may appear,
    // which shows that the value is serialised before the folder is touched.
    write_bytes(d / "kanallar.json", R"({"versiya": 3})");
    auto natija = write_json_files(d.path(), "kanallar.json", json{{"versiya", 4u}, {"nom", "\xFF"}}, kChegara);
    EXPECT_EQ(natija, xato("invalid UTF-8 byte at index 0: 0xFF"));
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"kanallar.json"});
    EXPECT_EQ(read_bytes(d / "kanallar.json"), R"({"versiya": 3})");
}

// --- versions and backups ---

TEST(JsonWriter, TakesABackupOnlyWhenAPlainIntegerVersionRises) {
    struct Row {
        std::string saqlangan;
        json yangi;
        std::optional<std::string> zaxira;
    };
    // Parsing gives the number the type it has when read from a file, where 4 is unsigned. The
    // literal json{{"versiya", 4}} holds a signed integer instead, and one row covers that.
    auto p = [](const char* matn) { return json::parse(matn); };
    // A version is a non-negative integer, written without sign, fraction or exponent, at the top
    // level of an object, and it must fit 64 bits. Anything else counts as no version, so there is
    // no backup, yet the write still goes through. That includes stored text that does not parse,
    // such as the row lacking its closing brace.
    const Row jadval[] = {
        {R"({"versiya": 3, "nomlar": ["a"]})", p(R"({"versiya": 4})"), "kanallar.v3.bak.json"},
        {R"({"versiya": 0})", p(R"({"versiya": 1})"), "kanallar.v0.bak.json"},
        {R"({"versiya": 3})", p(R"({"versiya": 18446744073709551615})"), "kanallar.v3.bak.json"},
        {R"({"versiya": 3})", json{{"versiya", 4}}, "kanallar.v3.bak.json"},  // a literal built in code
        {R"({"versiya": 4})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": 3})", p(R"({"versiya": 2})"), std::nullopt},
        // the stored document has no version
        {R"({"versiya": "3"})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": -1})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": -0})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": 3.0})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": 3e0})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": 18446744073709551616})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": null})", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"ichki": {"versiya": 3}})", p(R"({"versiya": 4})"), std::nullopt},
        {R"([{"versiya": 3}])", p(R"({"versiya": 4})"), std::nullopt},
        {R"({"versiya": 3)", p(R"({"versiya": 4})"), std::nullopt},
        {"\xEF\xBB\xBF{\"versiya\": 3}", p(R"({"versiya": 4})"), std::nullopt},
        // the written value has no version
        {R"({"versiya": 3})", p(R"({"versiya": "4"})"), std::nullopt},
        {R"({"versiya": 3})", p(R"({"versiya": -4})"), std::nullopt},
        {R"({"versiya": 3})", p(R"({"versiya": 4.0})"), std::nullopt},
        {R"({"versiya": 3})", p(R"({"versiya": 4e0})"), std::nullopt},
        {R"({"versiya": 3})", p(R"({"versiya": 18446744073709551616})"), std::nullopt},
        {R"({"versiya": 3})", p(R"([4])"), std::nullopt},
    };
    for (const auto& r : jadval) {
        SCOPED_TRACE(r.saqlangan + " <- " + r.yangi.dump());
        TempDir d;
        write_bytes(d / "kanallar.json", r.saqlangan);
        ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", r.yangi, kChegara));
        EXPECT_EQ(read_bytes(d / "kanallar.json"), json_matni(r.yangi));
        std::set<std::string> kutilgan{"kanallar.json"};
        if (r.zaxira) kutilgan.insert(*r.zaxira);
        EXPECT_EQ(entries(d.path()), kutilgan);
        if (r.zaxira) {
            // The backup is the stored file byte for byte, not the parsed value written again: the
            // row's spacing differs from the writer's own layout.
            EXPECT_EQ(read_bytes(d / *r.zaxira), r.saqlangan);
        }
    }
}

TEST(JsonWriter, KeepsOneBackupPerStoredVersionAndNeverOverwritesOne) {
    TempDir d;
    // ASSERT_TRUE returns from the function it stands in, so a failure leaves this lambda and not
    // the test; the checks after the call still run.
    auto yoz = [&](const json& q) { ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", q, kChegara)); };
    yoz(json{{"versiya", 3u}, {"k", "uch"}});
    yoz(json{{"versiya", 4u}, {"k", "to'rt"}});
    EXPECT_EQ(read_bytes(d / "kanallar.v3.bak.json"), json_matni(json{{"versiya", 3u}, {"k", "uch"}}));

    // After a backup of version 3 exists, a changed document at version 3 takes no new copy.
    write_bytes(d / "kanallar.json", R"({"versiya": 3, "k": "o'zgargan"})");
    // The stored version is 3 again and the new one is 4, which would call for a backup, but
    // kanallar.v3.bak.json is taken. The first copy, with "uch", has to survive.
    yoz(json{{"versiya", 4u}, {"k", "yana"}});
    EXPECT_EQ(read_bytes(d / "kanallar.v3.bak.json"), json_matni(json{{"versiya", 3u}, {"k", "uch"}}));

    yoz(json{{"versiya", 5u}});
    EXPECT_EQ(read_bytes(d / "kanallar.v4.bak.json"), json_matni(json{{"versiya", 4u}, {"k", "yana"}}));

    // A folder, or a link to nowhere, under the backup's name stays as it is and stops nothing.
    fs::create_directory(d / "kanallar.v5.bak.json");
    // Going from 5 to 6 wants the name the folder holds. The write must succeed without a backup
    // instead of failing or removing the folder.
    yoz(json{{"versiya", 6u}});
    fs::create_symlink(d / "yoq", d / "kanallar.v6.bak.json");
    yoz(json{{"versiya", 7u}});
    EXPECT_TRUE(fs::is_directory(d / "kanallar.v5.bak.json"));
    EXPECT_TRUE(fs::is_symlink(d / "kanallar.v6.bak.json"));
    // The link points at d / "yoq". Had the backup been written through it, that file would now
    // exist.
    EXPECT_FALSE(fs::exists(d / "yoq"));
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"kanallar.json", "kanallar.v3.bak.json", "kanallar.v4.bak.json",
                                                       "kanallar.v5.bak.json", "kanallar.v6.bak.json"}));
}

TEST(JsonWriter, ABackupNameIsTheDocumentNameLessJson) {
    TempDir d;
    // A name without ".json" is used whole, giving ish.v1.bak.json, while ai-sarf.json loses its
    // ending first and gives ai-sarf.v8.bak.json.
    write_bytes(d / "ish", R"({"versiya": 1})");
    ASSERT_TRUE(write_json_files(d.path(), "ish", json{{"versiya", 2u}}, kChegara));
    write_bytes(d / "ai-sarf.json", R"({"versiya": 8})");
    ASSERT_TRUE(write_json_files(d.path(), "ai-sarf.json", json{{"versiya", 9u}}, kChegara));
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"ish", "ish.v1.bak.json", "ai-sarf.json", "ai-sarf.v8.bak.json"}));
}

TEST(JsonWriter, AFailedBackupStopsTheWriteAndLeavesNoPartialBackupBehind) {
    TempDir d;
    // Over 20000 bytes, so copying it runs into the limit of 4096, while the new document is a few
    // bytes long. The failure can therefore come only from the backup.
    const std::string saqlangan = R"({"versiya": 3, "matn": ")" + std::string(20000, 'x') + "\"}";
    write_bytes(d / "kanallar.json", saqlangan);
    {
        test::FileSizeLimit chegara(4096);
        EXPECT_EQ(write_json_files(d.path(), "kanallar.json", json{{"versiya", 4u}}, kChegara),
                  xato("kanallar.json zaxirasini yozib bo'lmadi: fayl juda katta"));
    }
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"kanallar.json"});
    EXPECT_EQ(read_bytes(d / "kanallar.json"), saqlangan);

    // A truncated copy left behind would have stood for version 3 from now on.
    ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", json{{"versiya", 4u}}, kChegara));
    EXPECT_EQ(read_bytes(d / "kanallar.v3.bak.json"), saqlangan);
}

// Runs write_json_files in a child process that dies of SIGXFSZ once it has written `baytlar` bytes
// to one file, as a program killed mid-write would.
void killed_while_writing(const fs::path& papka, const std::string& nom, const json& qiymat, rlim_t baytlar) {
    // ASSERT_* needs a function returning void, so the outcome is checked in here and not
    // returned. After a fatal failure the caller carries on, and its own checks then report the
    // state of the folder.
    const pid_t bola = ::fork();
    ASSERT_GE(bola, 0);
    if (bola == 0) {
        // Restores the default action, which ends the process. Were the signal ignored, the write
        // would return EFBIG and the code under test could tidy up, which a killed program cannot
        // do.
        std::signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limit are both lowered. The change stays in the child, so nothing needs
        // restoring. If the write gets through, the child leaves by _exit, which runs no
        // destructors and so keeps its copy of the caller's TempDir from acting on the shared
        // folder.
        rlimit r{baytlar, baytlar};
        ::setrlimit(RLIMIT_FSIZE, &r);
        (void)write_json_files(papka, nom, qiymat, kChegara);
        ::_exit(0);
    }
    int holat = 0;
    ASSERT_EQ(::waitpid(bola, &holat, 0), bola);
    ASSERT_TRUE(WIFSIGNALED(holat) && WTERMSIG(holat) == SIGXFSZ) << "the child was not stopped mid-write";
}

TEST(JsonWriter, AWriterKilledWhileCopyingTheBackupLeavesNoTornBackup) {
    TempDir d;
    const std::string saqlangan = R"({"versiya": 3, "matn": ")" + std::string(20000, 'x') + "\"}";
    write_bytes(d / "kanallar.json", saqlangan);
    killed_while_writing(d.path(), "kanallar.json", json{{"versiya", 4u}}, 4096);
    // A partial copy under the final name would be taken for the backup of version 3 and block a
    // proper one later. The retry below has to find the name free.
    EXPECT_FALSE(fs::exists(d / "kanallar.v3.bak.json"));
    EXPECT_EQ(read_bytes(d / "kanallar.json"), saqlangan);

    ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", json{{"versiya", 4u}}, kChegara));
    EXPECT_EQ(read_bytes(d / "kanallar.v3.bak.json"), saqlangan);
}

TEST(JsonWriter, AWriterKilledMidWriteLeavesTheDocumentAndATemporaryNamedForIt) {
    TempDir d;
    write_bytes(d / "loyiha.json", "{}");
    // "{}" has no version, so no backup is copied and the kill falls on the new document's own
    // temporary file. Nobody is left to remove that file, so exactly one extra name is expected.
    killed_while_writing(d.path(), "loyiha.json", json{{"matn", std::string(20000, 'y')}}, 4096);
    EXPECT_EQ(read_bytes(d / "loyiha.json"), "{}");
    auto nomlar = entries(d.path());
    nomlar.erase("loyiha.json");
    ASSERT_EQ(nomlar.size(), 1u);
    // The temporary name keeps the whole document name, extension included, followed by 12 hex
    // digits and ".yozilmoqda", so a leftover can be matched to its document.
    EXPECT_THAT(*nomlar.begin(), ::testing::MatchesRegex(R"(loyiha\.json\.[0-9a-f]{12}\.yozilmoqda)"));
}

// Tells whether anyone opened the FIFO at `yol` for reading while the probe ran, releasing such a
// reader with end-of-file so that a faulty write cannot hang the test.
class ReaderProbe {
public:
    explicit ReaderProbe(fs::path yol)
        : ip_([this, yol] {
              // A write to a FIFO whose reader has gone fails here with EPIPE rather than a signal.
              sigset_t pipe;
              // The mask is set for this thread alone. With SIGPIPE blocked, a write without a
              // reader reports EPIPE as an ordinary error and the process lives on.
              sigemptyset(&pipe);
              sigaddset(&pipe, SIGPIPE);
              pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
              while (!toxta_) {
                  // Opening a FIFO for writing without blocking succeeds only while it has a reader. One
                  // that opens it only to see it is no regular file has closed it again a moment later;
                  // one that reads it still holds it.
                  int fd = ::open(yol.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      struct stat st;
                      // By now the writer may have renamed its document over the FIFO, in which
                      // case the open succeeded on a regular file. Without this check the probe
                      // would write its "x" into the document.
                      const bool fifo = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
                      // Long enough for a reader that merely looked at the file type to close it
                      // again; whoever is still there afterwards is treated as reading.
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      const bool tutdi = fifo && ::write(fd, "x", 1) == 1;
                      ::close(fd);
                      // The descriptor is already closed, so the reader gets one byte and then
                      // end-of-file and can return. One such reader settles the answer, so the
                      // thread ends here.
                      if (tutdi) {
                          oqildi_ = true;
                          return;
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    bool stop() {
        // The flag is set before the join, because the loop ends on it when no reader turns up.
        // Call this once per probe: destroying a thread that was not joined terminates the
        // program, and joining twice throws.
        toxta_ = true;
        ip_.join();
        return oqildi_;
    }

private:
    // Both flags must stay declared before ip_. Members are initialised in declaration order and
    // the thread starts inside the initialiser, so it would otherwise read flags that do not exist
    // yet.
    std::atomic<bool> toxta_{false};
    std::atomic<bool> oqildi_{false};
    std::thread ip_;
};

TEST(JsonWriter, APipeUnderTheDocumentsNameNeitherBlocksNorIsReadAsTheStoredDocument) {
    TempDir d;
    // One document without a version and one with: the second is the case where the writer has a
    // reason to look at the stored version, and even then it must not read from the pipe.
    for (const json& hujjat : {json{{"k", 1}}, json{{"versiya", 2u}}}) {
        // The first round leaves a regular file under this name, and mkfifo fails if the name
        // exists.
        std::error_code ec;
        fs::remove(d / "kanallar.json", ec);
        ASSERT_EQ(::mkfifo((d / "kanallar.json").c_str(), 0600), 0);
        ReaderProbe probe(d / "kanallar.json");
        ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", hujjat, kChegara));
        EXPECT_FALSE(probe.stop()) << hujjat;
        // The pipe has been replaced by a regular file. Were it still there, this read would find
        // no document.
        EXPECT_EQ(read_bytes(d / "kanallar.json"), json_matni(hujjat));
    }
}

// --- where and how the file is written ---

TEST(JsonWriter, CreatesTheFolderAndItsMissingParents) {
    TempDir d;
    auto papka = d / "bir" / "ikki" / "ssenariy";
    ASSERT_TRUE(write_json_files(papka, "ish.json", json::object(), kChegara));
    EXPECT_EQ(read_bytes(papka / "ish.json"), "{}");
    EXPECT_EQ(entries(papka), std::set<std::string>{"ish.json"});
}

TEST(JsonWriter, ALeftoverTemporaryFileDoesNotDisturbTheNextWrite) {
    TempDir d;
    // This leftover has no hex digits in its name, so it does not collide with a fresh temporary
    // file. The write must neither reuse nor delete it.
    write_bytes(d / "kanallar.json.yozilmoqda", std::string(5000, 'z'));
    ASSERT_TRUE(write_json_files(d.path(), "kanallar.json", json::array({1}), kChegara));
    EXPECT_EQ(read_bytes(d / "kanallar.json"), "[\n  1\n]");
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"kanallar.json", "kanallar.json.yozilmoqda"}));
}

TEST(JsonWriter, EachWriteHasATemporaryFileOfItsOwnSoConcurrentWritersNeverFail) {
    // Two instances of the program saving one document: neither may take the other's temporary
    // file away.
    TempDir d;
    // Counted atomically and checked once both threads have ended.
    std::atomic<int> xatolar{0};
    std::vector<std::thread> iplar;
    for (int i = 0; i < 2; ++i)
        iplar.emplace_back([&, i] {
            // The value of i is copied into the thread because the loop variable changes and then
            // goes away while the threads run; d and xatolar outlive the joins and can be shared
            // by reference.
            for (int k = 0; k < 200; ++k)
                if (!write_json_files(d.path(), "loyiha.json", json{{"yozuvchi", i}, {"k", k}}, kChegara)) ++xatolar;
        });
    for (auto& t : iplar) t.join();
    EXPECT_EQ(xatolar, 0);
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"loyiha.json"});
}

TEST(JsonWriter, ALinkLeftUnderTheTemporaryNameIsNeverWrittenThrough) {
    TempDir d;
    fs::create_directory(d / "loyiha");
    write_bytes(d / "boshqa.txt", "tegilmasin");
    // A writer that opened this fixed name would follow the link and overwrite boshqa.txt, a file
    // outside the document's folder.
    fs::create_symlink(d / "boshqa.txt", d / "loyiha" / "loyiha.json.yozilmoqda");
    ASSERT_TRUE(write_json_files(d / "loyiha", "loyiha.json", json{{"k", 1}}, kChegara));
    EXPECT_EQ(read_bytes(d / "boshqa.txt"), "tegilmasin");

    fs::remove(d / "loyiha" / "loyiha.json.yozilmoqda");  // a write leaves a planted name as it is
    // A hard link is the harder case, since refusing symbolic links does not catch it. Both names
    // stand for one file, so truncating or writing under this name would change boshqa.txt.
    fs::create_hard_link(d / "boshqa.txt", d / "loyiha" / "loyiha.json.yozilmoqda");
    ASSERT_TRUE(write_json_files(d / "loyiha", "loyiha.json", json{{"k", 2}}, kChegara));
    EXPECT_EQ(read_bytes(d / "boshqa.txt"), "tegilmasin");
    EXPECT_EQ(read_bytes(d / "loyiha" / "loyiha.json"), json_matni(json{{"k", 2}}));
}

TEST(JsonWriter, FailuresNameTheDocumentAndLeaveItAsItWas) {
    TempDir d;
    write_bytes(d / "fayl", "");
    // The folder cannot be created because "fayl" is a regular file. Here the message starts with
    // the document's name, whereas the voice-file writer gives the system text alone in the same
    // situation.
    EXPECT_EQ(write_json_files(d / "fayl" / "ichki", "kanallar.json", json::object(), kChegara),
              xato("kanallar.json faylini yozib bo'lmadi: yo'ldagi nomlardan biri papka emas"));

    // The document's name belongs to a folder that is not empty, so the replacement fails at the
    // move. The set of entries below shows that the temporary file was removed.
    fs::create_directories(d / "kanallar.json" / "ichida");
    EXPECT_EQ(write_json_files(d.path(), "kanallar.json", json::object(), kChegara),
              xato("kanallar.json faylini yozib bo'lmadi: bu fayl emas, papka"));
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"fayl", "kanallar.json"}));

    write_bytes(d / "ai.json", R"({"eski": true})");
    {
        // 16 bytes let the write begin but not finish, since the new text alone has 100
        // characters. The old document must still be whole.
        test::FileSizeLimit chegara(16);
        EXPECT_EQ(write_json_files(d.path(), "ai.json", json{{"yangi", std::string(100, 'y')}}, kChegara),
                  xato("ai.json faylini yozib bo'lmadi: fayl juda katta"));
    }
    EXPECT_EQ(read_bytes(d / "ai.json"), R"({"eski": true})");
}

// --- the reader ---

TEST(JsonReader, AMissingDocumentOrFolderGivesNothing) {
    TempDir d;
    // Success with an empty optional. A missing document is an ordinary state, kept distinct from
    // an error, and a missing folder counts the same way.
    const Natija<std::optional<json>> hech_narsa = std::nullopt;
    EXPECT_EQ(read_json_doc(d.path(), "kanallar.json", kChegara), hech_narsa);
    EXPECT_EQ(read_json_doc(d / "yoq" / "papka", "kanallar.json", kChegara), hech_narsa);
}

TEST(JsonReader, ReadsOneValueWithWhiteSpaceAroundItAndTheLaterOfTwoEqualKeys) {
    TempDir d;
    // Line breaks and tabs may surround the value, and "a" occurs twice: the later 2 replaces the
    // 1.
    write_bytes(d / "kanallar.json", "\n  {\"a\": 1, \"ism\": \"Ёж o'q\", \"a\": 2}\r\n\t ");
    const Natija<std::optional<json>> kutilgan = json{{"a", 2}, {"ism", "Ёж o'q"}};
    EXPECT_EQ(read_json_doc(d.path(), "kanallar.json", kChegara), kutilgan);
}

TEST(JsonReader, ABrokenDocumentFailsWithItsNameAndThePosition) {
    const char* jadval[] = {
        "\xEF\xBB\xBF{}",         // a byte-order mark in front
        "{} x",                   // text after the value
        "{}{}",
        "",                       // empty
        " \n ",
        "{\"a\": 1",
        "{\"a\": \"\xFF\"}",      // not UTF-8
        "{\"a\": 1e999}",         // out of range
        "// izoh\n{}",
    };
    TempDir d;
    for (const char* matn : jadval) {
        SCOPED_TRACE(matn);
        write_bytes(d / "kanallar.json", matn);
        auto natija = read_json_doc(d.path(), "kanallar.json", kChegara);
        ASSERT_FALSE(natija);
        EXPECT_THAT(natija.error(), StartsWith("kanallar.json fayli buzilgan: "));
        // The message names the document but not the folder it lies in.
        EXPECT_THAT(natija.error(), Not(HasSubstr(d.path().string())));
    }
    write_bytes(d / "kanallar.json", "{\n  \"a\": 1,\n}");
    EXPECT_THAT(read_json_doc(d.path(), "kanallar.json", kChegara).error(),
                StartsWith("kanallar.json fayli buzilgan: parse error at line 3, column 1:"));
    write_bytes(d / "kanallar.json", "\xEF\xBB\xBF{}");
    EXPECT_EQ(read_json_doc(d.path(), "kanallar.json", kChegara),
              xato("kanallar.json fayli buzilgan: parse error at line 1, column 1: byte-order mark before the value"));
}

TEST(JsonReader, ADocumentNestedTooDeeplyIsBrokenAndNothingDeeperIsEverWritten) {
    TempDir d;
    // Column 513 is the first bracket beyond the permitted 512 levels. Parsing stops there,
    // although the brackets would have balanced.
    write_bytes(d / "loyiha.json", std::string(10000, '[') + std::string(10000, ']'));
    EXPECT_EQ(read_json_doc(d.path(), "loyiha.json", kChegara),
              xato("loyiha.json fayli buzilgan: parse error at line 1, column 513: nesting deeper than 512 levels"));

    // The indented form of 10,000 levels would be about 100 MiB; 512 levels stay small.
    json chuqur = json::array();
    json* ichi = &chuqur;
    // ichi follows the innermost array, as emplace_back returns a reference to the new element.
    // The pointer stays valid because no array receives a second element that could move the
    // first. The outermost array is level 1, so the count starts at 1.
    for (int i = 1; i < 10000; ++i) ichi = &ichi->emplace_back(json::array());
    EXPECT_EQ(write_json_files(d.path(), "boshqa.json", chuqur, kChegara), xato("nesting deeper than 512 levels"));
    EXPECT_FALSE(fs::exists(d / "boshqa.json"));

    json sayoz = json::array();
    ichi = &sayoz;
    // 511 additions on top of the outer array make exactly 512 levels, the deepest that both the
    // writer and the reader accept.
    for (int i = 1; i < 512; ++i) ichi = &ichi->emplace_back(json::array());
    ASSERT_TRUE(write_json_files(d.path(), "boshqa.json", sayoz, kChegara));
    EXPECT_EQ(read_json_doc(d.path(), "boshqa.json", kChegara), Natija<std::optional<json>>(sayoz));
}

TEST(JsonReader, EachKindHoldsValuesByItsSizeLimitAndNoMoreAreEverReadOrWritten) {
    TempDir d;
    // "[[],[],...]" of n: each "[]" is one value, the outer array another; the last "[]" opens at
    // column 3n - 1.
    auto bosh_royxatlar = [](std::size_t n) {
        // For n = 3 the text is "[[],[],[]]", whose last list opens at column 8 = 3 * 3 - 1. With
        // the outer array it holds n + 1 values, so passing the limit itself goes one over.
        std::string s = "[";
        for (std::size_t i = 1; i < n; ++i) s += "[],";
        return s + "[]]";
    };
    // The figures fit one value per 16 bytes, held between 500,000 and 2,097,152: 16 MiB gives
    // 1,048,576 and 32 MiB gives 2,097,152. 5 MiB would come to 327,680 and gets the lower bound;
    // 80 MiB would come to 5,242,880 and gets the upper one.
    struct Hol {
        std::size_t chegara;
        std::size_t qiymatlar;
    } hollar[] = {
        {std::size_t{5} << 20, 500'000},     // per-user documents keep what they had
        {std::size_t{16} << 20, 1'048'576},  // the topics
        {std::size_t{32} << 20, 2'097'152},  // project documents
        {std::size_t{80} << 20, 2'097'152},  // the archive: no kind above a project document
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.chegara);
        EXPECT_EQ(hujjat_qiymatlari(h.chegara), h.qiymatlar);
        const std::string n = std::to_string(h.qiymatlar);
        write_bytes(d / "hujjat.json", bosh_royxatlar(h.qiymatlar));
        EXPECT_EQ(read_json_doc(d.path(), "hujjat.json", h.chegara),
                  xato("hujjat.json fayli buzilgan: parse error at line 1, column " + std::to_string(3 * h.qiymatlar - 1) +
                       ": more than " + n + " values"));
        // One list fewer, and the outer array brings the total to exactly the limit, which is
        // accepted. At about 3 bytes per value these files stay far below the byte limits, so the
        // count alone decides.
        write_bytes(d / "hujjat.json", bosh_royxatlar(h.qiymatlar - 1));
        auto oqildi = read_json_doc(d.path(), "hujjat.json", h.chegara);
        ASSERT_TRUE(oqildi && *oqildi);
        EXPECT_EQ((*oqildi)->size(), h.qiymatlar - 1);

        // A vector of n nulls plus the array around it is n + 1 values, one too many. With n - 1
        // nulls, as below, the count is met exactly.
        EXPECT_EQ(write_json_files(d.path(), "boshqa.json", json(std::vector<json>(h.qiymatlar)), h.chegara),
                  xato("boshqa.json faylini yozib bo'lmadi: " + n + " dan ortiq qiymat"));
        EXPECT_FALSE(fs::exists(d / "boshqa.json"));
        EXPECT_TRUE(write_json_files(d.path(), "boshqa.json", json(std::vector<json>(h.qiymatlar - 1)), h.chegara));
        // Clears the name so that the next row's check that nothing was written means something.
        fs::remove(d / "boshqa.json");
    }
}

TEST(JsonWriter, CountsTheValuesBeforeItSerialisesAny) {
    TempDir d;
    // Text that is not UTF-8 makes the serialiser fail; counting first names the values instead.
    json qiymat(std::vector<json>(500'000));
    // 500,000 nulls, this string and the array itself are over the limit, and the string could not
    // be serialised either. The expected text tells which of the two is found first.
    qiymat.push_back("\xFF");
    EXPECT_EQ(write_json_files(d.path(), "kanallar.json", qiymat, kFoydalanuvchiHujjatiChegarasi),
              xato("kanallar.json faylini yozib bo'lmadi: 500000 dan ortiq qiymat"));
    EXPECT_FALSE(fs::exists(d / "kanallar.json"));
}

TEST(JsonReader, AFolderOfThatNameCannotBeRead) {
    TempDir d;
    fs::create_directory(d / "kanallar.json");
    EXPECT_EQ(read_json_doc(d.path(), "kanallar.json", kChegara), xato("kanallar.json faylini o'qib bo'lmadi: bu fayl emas, papka"));
    write_bytes(d / "fayl", "");
    // A regular file where the folder should be is an error, unlike a folder that does not exist,
    // which reads as having no document.
    EXPECT_EQ(read_json_doc(d / "fayl", "kanallar.json", kChegara), xato("kanallar.json faylini o'qib bo'lmadi: yo'ldagi nomlardan biri papka emas"));
}

}  // namespace
}  // namespace lumivar
