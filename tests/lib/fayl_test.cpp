/*
 * Runs the file helpers against real files, pipes and folders: the atomic writer, the checked
 * reader, the free-space lookup, the header decoders, the open-file dialog wrapper and the copy
 * source. Tests that touch the disk build a TempDir of their own, so they share no state. Results
 * are compared as whole Natija values, with an expected failure written as xato(text), so the
 * exact message is part of what is tested. Comparing a folder's entries as a set is what reveals a
 * temporary file left behind.
 */
#include "lib/fayl.hpp"

#include "lib/fsize_limit.hpp"
#include "lib/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <memory>
#include <regex>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace lumivar {
namespace {

using test::entries;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;

// --- the atomic writer ---

TEST(AtomicWrite, CreatesMissingFoldersAndLeavesOnlyTheTarget) {
    TempDir d;
    // The length is passed because the data holds a zero byte: 3 letters, the zero, 2 high bytes,
    // a space and 4 letters make 11. Built from the bare literal, the string would stop after
    // "ID3".
    const std::string baytlar("ID3\0\xFF\xFE ovoz", 11);
    ASSERT_TRUE(write_file_atomically(d / "a" / "b" / "c" / "abc.mp3", baytlar));
    EXPECT_EQ(read_bytes(d / "a" / "b" / "c" / "abc.mp3"), baytlar);
    EXPECT_EQ(entries(d / "a" / "b" / "c"), std::set<std::string>{"abc.mp3"});

    // This write meets existing folders and an existing target, which it must replace whole. The
    // new text is shorter than the old, so bytes left over from the first write would show.
    ASSERT_TRUE(write_file_atomically(d / "a" / "b" / "c" / "abc.mp3", "yangi"));
    EXPECT_EQ(read_bytes(d / "a" / "b" / "c" / "abc.mp3"), "yangi");
    EXPECT_EQ(entries(d / "a" / "b" / "c"), std::set<std::string>{"abc.mp3"});
}

// Names created in, and moved into, one folder, as inotify reports them.
class FolderEvents {
public:
    // IN_NONBLOCK is what lets take() finish: once the queue is empty, read() returns -1 instead
    // of waiting. Events from before the watch was added are not reported, so the object has to be
    // built before the writes it observes.
    explicit FolderEvents(const fs::path& papka) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, papka.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderEvents() { ::close(fd_); }
    std::vector<std::pair<std::string, std::string>> take() {  // (event, name)
        std::vector<std::pair<std::string, std::string>> out;
        // The events are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event; a plain char array does not promise it.
        alignas(inotify_event) char buf[8192];
        ssize_t n;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                out.emplace_back(e->mask & IN_CREATE ? "create" : "moved_to", e->name);
                // The name field is padded with zeros and len counts the padding, so the step to
                // the next event uses len and not the length of the name.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

private:
    int fd_;
};

// One write shows up as two events, the temporary file being created and then moved onto the
// target. A writer that opened the target directly would report "create" under the final name
// instead.
TEST(AtomicWrite, WritesThroughAFreshQismSiblingAndRenamesIt) {
    struct Row {
        const char* nom;
        const char* qism;  // pattern of the temporary name
    };
    // The temporary name drops only the last extension, so "abc.vaqt.json" keeps "abc.vaqt". The
    // leading dot of ".yashirin" does not start an extension, so that name stays whole.
    const Row jadval[] = {
        {"abc.mp3", R"(abc\.[0-9a-f]{12}\.qism)"},
        {"abc.vaqt.json", R"(abc\.vaqt\.[0-9a-f]{12}\.qism)"},
        {"abc", R"(abc\.[0-9a-f]{12}\.qism)"},
        {".yashirin", R"(\.yashirin\.[0-9a-f]{12}\.qism)"},
    };
    for (const auto& r : jadval) {
        SCOPED_TRACE(r.nom);
        TempDir d;
        FolderEvents hodisalar(d.path());
        ASSERT_TRUE(write_file_atomically(d / r.nom, "1"));
        ASSERT_TRUE(write_file_atomically(d / r.nom, "2"));
        auto h = hodisalar.take();
        // Stops the row here on a wrong count, since the loop below indexes up to h[3]. Two writes
        // give create, moved_to, create, moved_to, so the pairs start at 0 and 2.
        ASSERT_EQ(h.size(), 4u);
        for (int i : {0, 2}) {
            EXPECT_EQ(h[i].first, "create");
            EXPECT_TRUE(std::regex_match(h[i].second, std::regex(r.qism))) << h[i].second;
            EXPECT_EQ(h[i + 1], (std::pair<std::string, std::string>{"moved_to", r.nom}));
        }
        // Same target, different temporary name: the hexadecimal part must change from one write
        // to the next, or two writers could land on one file.
        EXPECT_NE(h[0].second, h[2].second);
        EXPECT_EQ(entries(d.path()), std::set<std::string>{r.nom});
    }
}

// Both targets have the stem "abc", and the temporary name leaves out the extension, so the
// hexadecimal digits alone keep the mp3 and wav writers apart.
TEST(AtomicWrite, ConcurrentWritersSharingAStemNeverMixTheirBytes) {
    TempDir d;
    // One mebibyte of a single letter per writer: a file holding parts of two writes would equal
    // none of the three strings.
    const std::string mp3a(1 << 20, 'a'), mp3b(1 << 20, 'b'), wav(1 << 20, 'w');
    auto yozuvchi = [&](const fs::path& yol, const std::string& baytlar) {
        // The path is copied because the argument is a temporary that is gone before the thread
        // ends. The bytes are captured by reference, which holds as the strings outlive the joins
        // below.
        return std::thread([&, yol] {
            for (int i = 0; i < 40; ++i) EXPECT_TRUE(write_file_atomically(yol, baytlar));
        });
    };
    std::thread t1 = yozuvchi(d / "abc.mp3", mp3a), t2 = yozuvchi(d / "abc.mp3", mp3b), t3 = yozuvchi(d / "abc.wav", wav);
    t1.join();
    t2.join();
    t3.join();
    auto mp3 = read_bytes(d / "abc.mp3");
    // Two threads replace abc.mp3, and whichever renames last wins, so either content is right but
    // a blend is not. abc.wav has one writer and therefore one possible content.
    EXPECT_TRUE(mp3 == mp3a || mp3 == mp3b);
    EXPECT_TRUE(read_bytes(d / "abc.wav") == wav);
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"abc.mp3", "abc.wav"}));
}

TEST(AtomicWrite, AFailedWriteOrMoveNamesTheVoiceFileAndLeavesNoTemporaryFile) {
    TempDir d;
    // A folder that is not empty stands under the target's name, so the bytes can be written but
    // the final move cannot succeed. The temporary file must be gone afterwards.
    fs::create_directories(d / "abc.mp3" / "ichida");
    EXPECT_EQ(write_file_atomically(d / "abc.mp3", "ovoz"), xato("Ovoz faylini yozib bo'lmadi: bu fayl emas, papka"));
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"abc.mp3"});

    write_bytes(d / "eski.mp3", "eski");
    {
        // The first 4096 of 10000 bytes fit and the rest is refused, so the failure comes part-way
        // through the temporary file. The braces lift the limit before the checks that follow.
        test::FileSizeLimit chegara(4096);
        EXPECT_EQ(write_file_atomically(d / "eski.mp3", std::string(10000, 'x')),
                  xato("Ovoz faylini yozib bo'lmadi: fayl juda katta"));
    }
    EXPECT_EQ(read_bytes(d / "eski.mp3"), "eski");
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"abc.mp3", "eski.mp3"}));
}

TEST(AtomicWrite, AFolderThatCannotBeCreatedGivesTheSystemDescriptionAlone) {
    TempDir d;
    write_bytes(d / "fayl", "");
    // Creating the parent folder fails before there is any file to write, and this error comes
    // without the "Ovoz faylini yozib bo'lmadi" prefix of the test above.
    EXPECT_EQ(write_file_atomically(d / "fayl" / "ichki" / "abc.mp3", "ovoz"), xato("yo'ldagi nomlardan biri papka emas"));
}

// --- the checked reader ---

const std::vector<std::string> kSrt{"srt"};
constexpr const char* kSrtEmas = "Bu SRT fayl emas";
constexpr const char* kSrtKatta = "SRT fayl juda katta (16 MB dan ortiq)";

TEST(CheckedRead, TheExtensionDecidesBeforeTheFileIsLookedAt) {
    struct Row {
        const char* nom;
        bool bor;  // create the file first
        Natija<Baytlar> kutilgan;
    };
    // Letter case is ignored and only the last extension counts. ".srt" is a hidden name with no
    // extension, and "film." has an empty one. The two missing files show the order of the checks:
    // yoq.txt is refused for its extension, while yoq.srt gets as far as the system's answer.
    const Row jadval[] = {
        {"Film.SRT", true, "1\n00:00:01,000 --> 00:00:02,000\nSalom\n"},
        {"film.srt", true, "1\n00:00:01,000 --> 00:00:02,000\nSalom\n"},
        {"film.srt.txt", true, xato(kSrtEmas)},
        {".srt", true, xato(kSrtEmas)},
        {"film", true, xato(kSrtEmas)},
        {"film.", true, xato(kSrtEmas)},
        {"film.s\xFFt", true, xato(kSrtEmas)},
        {"yoq.srt", false, xato("bunday fayl yoki papka yo'q")},
        {"yoq.txt", false, xato(kSrtEmas)},
    };
    for (const auto& r : jadval) {
        SCOPED_TRACE(r.nom);
        TempDir d;
        if (r.bor) write_bytes(d / r.nom, "1\n00:00:01,000 --> 00:00:02,000\nSalom\n");
        EXPECT_EQ(read_checked_file(d / r.nom, kSrt, kSrtEmas, kSrtKatta), r.kutilgan);
    }
}

TEST(CheckedRead, ChecksEachAllowedExtensionAndPassesSystemFailuresOn) {
    TempDir d;
    const std::vector<std::string> skript{"txt", "md"};
    write_bytes(d / "Reja.Md", "# Reja");
    EXPECT_EQ(read_checked_file(d / "Reja.Md", skript, "Skript .txt yoki .md fayl bo'lishi kerak",
                                "Skript fayli juda katta (16 MB dan ortiq)"),
              "# Reja");
    // The name passes the extension check, so the refusal comes from the attempt to read and
    // carries the system text rather than kSrtEmas.
    fs::create_directory(d / "papka.srt");
    EXPECT_EQ(read_checked_file(d / "papka.srt", kSrt, kSrtEmas, kSrtKatta), xato("bu fayl emas, papka"));
}

TEST(CheckedRead, ReturnsTheBytesUndecoded) {
    TempDir d;
    // The literal is split after \xBF because the "a" would otherwise be taken as a further hex
    // digit. The 10 bytes cover a byte-order mark, CRLF, a zero byte and a byte that is not UTF-8;
    // all must come back unchanged.
    const std::string baytlar("\xEF\xBB\xBF" "a\r\nb\0c\xFF", 10);
    write_bytes(d / "x.srt", baytlar);
    EXPECT_EQ(read_checked_file(d / "x.srt", kSrt, kSrtEmas, kSrtKatta), baytlar);
}

TEST(CheckedRead, SixteenMebibytesIsTheLargestFileRead) {
    TempDir d;
    write_bytes(d / "katta.srt", "");
    fs::resize_file(d / "katta.srt", 16777216);  // sparse
    auto natija = read_checked_file(d / "katta.srt", kSrt, kSrtEmas, kSrtKatta);
    ASSERT_TRUE(natija);
    EXPECT_EQ(natija->size(), 16777216u);

    // 16 * 1024 * 1024 = 16777216 was accepted above, so the limit is inclusive; a single byte
    // more gives the "too large" text.
    fs::resize_file(d / "katta.srt", 16777217);
    EXPECT_EQ(read_checked_file(d / "katta.srt", kSrt, kSrtEmas, kSrtKatta), xato(kSrtKatta));
}

// --- free space ---

std::uint64_t statvfs_free(const fs::path& papka) {
    // The word struct is required here: a function of the same name hides the type.
    struct statvfs s;
    EXPECT_EQ(::statvfs(papka.c_str(), &s), 0);
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. The cast comes
    // before the multiplication so that the product is formed in 64 bits.
    return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
}

TEST(FreeDiskSpace, AMissingPathIsMeasuredOnItsNearestExistingFolder) {
    TempDir d;
    write_bytes(d / "fayl.txt", "");
    // Other processes write meanwhile, so compare within a margin.
    constexpr std::int64_t kFarq = 256ll << 20;
    // Three missing levels, a file, a name beneath a file and the folder itself all lie on one
    // file system, so one reference figure serves for the four.
    for (const auto& yol : {d / "bir" / "ikki" / "uch" / "video.mp4", d / "fayl.txt", d / "fayl.txt" / "ichki", d.path()}) {
        SCOPED_TRACE(yol.string());
        auto bosh = free_disk_space(yol);
        ASSERT_TRUE(bosh.has_value());
        // The subtraction is unsigned and wraps when free space has grown meanwhile. Cast to
        // signed, the result is a small negative number again: 100 - 130 becomes -30, and llabs
        // gives 30.
        EXPECT_LT(std::llabs(static_cast<std::int64_t>(*bosh - statvfs_free(d.path()))), kFarq);
    }
    EXPECT_EQ(free_disk_space(fs::path()), std::nullopt);
}

TEST(FreeDiskSpace, APathOfHundredsOfKibibytesIsMeasuredAtOnce) {
    TempDir d;
    std::string uzun = d.path().string();
    while (uzun.size() < (std::size_t{256} << 10)) uzun += "/a";
    // Looking up ever shorter prefixes took hours for this length; a bound on whether it ends at all.
    auto natija = std::make_shared<std::promise<std::optional<std::uint64_t>>>();
    // The future is taken before the thread starts. The thread holds its own copies of the path
    // and of the shared pointer, so it can outlive this test if the lookup does not end in time.
    auto kelajak = natija->get_future();
    // Detached, because joining would wait for the lookup and defeat the bound.
    std::thread([natija, uzun] { natija->set_value(free_disk_space(uzun)); }).detach();
    // Has to be an ASSERT: going on after a timeout would reach get(), which blocks until the
    // value is there.
    ASSERT_EQ(kelajak.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto bosh = kelajak.get();
    ASSERT_TRUE(bosh.has_value());
    EXPECT_LT(std::llabs(static_cast<std::int64_t>(*bosh - statvfs_free(d.path()))), 256ll << 20);
}

// --- request headers ---

TEST(PercentDecodeHeader, DecodesEscapesToUtf8AndRefusesAnythingElse) {
    // Hex digits may be of either case, "+" stays a plus, and "%25" becomes "%" without being
    // decoded again. A malformed escape and well-formed escapes that give invalid UTF-8 share one
    // message.
    const std::pair<const char*, Natija<std::string>> jadval[] = {
        {"%D0%BC", "\xD0\xBC"},  // Cyrillic em
        {"%d0%bc", "\xD0\xBC"},
        {"a+b", "a+b"},
        {"", ""},
        {"100%20ta", "100 ta"},
        {"%2Fhome%2Fx%25", "/home/x%"},
        {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
        {"100%", xato("noto'g'ri sarlavha")},
        {"%4", xato("noto'g'ri sarlavha")},
        {"%zz", xato("noto'g'ri sarlavha")},
        {"%4g", xato("noto'g'ri sarlavha")},
        {"%%41", xato("noto'g'ri sarlavha")},
        {"%FF", xato("noto'g'ri sarlavha")},
        {"%D0", xato("noto'g'ri sarlavha")},           // cut short
        {"%C0%AF", xato("noto'g'ri sarlavha")},        // overlong
        {"%ED%A0%80", xato("noto'g'ri sarlavha")},     // a surrogate
        {"%F4%90%80%80", xato("noto'g'ri sarlavha")},  // above U+10FFFF
    };
    for (const auto& [kirish, kutilgan] : jadval) {
        SCOPED_TRACE(kirish);
        EXPECT_EQ(percent_decode_header(kirish), kutilgan);
    }
}

TEST(UploadHeader, MustBePresentAndVisibleAsciiBeforeItIsDecoded) {
    const std::map<std::string, std::string> sarlavhalar{
        {"papka", "%2Fhome%2Fx%2F%D0%BC"}, {"nom", "rasm\t1.png"}, {"sahna", "\xD0\xBC"},
        {"boshqaruv", "a\x01"},            {"del", "a\x7F"},        {"bosh", ""},
        {"notogri", "%FF"},
    };
    // A missing header and one with forbidden characters give the same text, built from the
    // header's name. A tab is allowed. "%FF" is plain ASCII, so it passes that check and fails
    // later in the decoder, with the decoder's message.
    const std::pair<const char*, Natija<std::string>> jadval[] = {
        {"papka", "/home/x/\xD0\xBC"},
        {"nom", "rasm\t1.png"},
        {"bosh", ""},
        {"yoq", xato("yoq yo'q")},
        {"sahna", xato("sahna yo'q")},  // non-ASCII fails before decoding is tried
        {"boshqaruv", xato("boshqaruv yo'q")},
        {"del", xato("del yo'q")},
        {"notogri", xato("noto'g'ri sarlavha")},
    };
    for (const auto& [nom, kutilgan] : jadval) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(upload_header(sarlavhalar, nom), kutilgan);
    }
}

// --- the open-file dialog ---

class DialoglarDublyori : public Dialoglar {
public:
    struct Chaqiriq {
        std::string sarlavha;
        std::vector<FaylFiltri> filtrlar;
        bool kop;
    };
    // Three answers are possible: an error, a list of chosen entries, or an empty optional for a
    // cancelled dialog. The last is the default, so a test that sets nothing simulates a cancel.
    Natija<std::optional<std::vector<std::string>>> javob = std::nullopt;
    std::vector<Chaqiriq> chaqiriqlar;

    Natija<std::optional<std::vector<std::string>>> fayllar(const std::string& sarlavha,
                                                            const std::vector<FaylFiltri>& filtrlar, bool kop) override {
        chaqiriqlar.push_back({sarlavha, filtrlar, kop});
        return javob;
    }
    // Picking files must not open this dialog. ADD_FAILURE marks the test as failed but carries
    // on, so a value is still returned, the one for a cancel.
    Natija<std::optional<std::string>> papka(const std::string&) override {
        ADD_FAILURE() << "folder dialog opened";
        return std::nullopt;
    }
    Natija<std::optional<std::string>> saqlash(const std::string&, const std::string&, const std::string&,
                                               const std::vector<FaylFiltri>&) override {
        ADD_FAILURE() << "save dialog opened";
        return std::nullopt;
    }
};

TEST(PickFiles, OpensOneMultiSelectionDialogWithOneFilter) {
    DialoglarDublyori dialoglar;
    ASSERT_TRUE(pick_files(dialoglar, "Skript faylini tanlang", "Matn", {"txt", "md"}));
    ASSERT_EQ(dialoglar.chaqiriqlar.size(), 1u);
    const auto& c = dialoglar.chaqiriqlar[0];
    EXPECT_EQ(c.sarlavha, "Skript faylini tanlang");
    EXPECT_TRUE(c.kop);
    ASSERT_EQ(c.filtrlar.size(), 1u);
    EXPECT_EQ(c.filtrlar[0].nom, "Matn");
    EXPECT_EQ(c.filtrlar[0].kengaytmalar, (std::vector<std::string>{"txt", "md"}));
}

TEST(PickFiles, CancellingAnswersAnEmptyList) {
    DialoglarDublyori dialoglar;
    EXPECT_EQ(pick_files(dialoglar, "t", "Ovoz", {"mp3"}), std::vector<std::string>{});
}

TEST(PickFiles, TurnsEachEntryIntoAPathTextInTheDialogsOrder) {
    DialoglarDublyori dialoglar;
    // Plain paths and file URIs may be mixed. The scheme is matched in any case, "localhost"
    // counts as no host, and escapes are decoded. Bytes that are not UTF-8 become U+FFFD: one for
    // each of \xFF and \xFE, and a single one for the cut-short pair \xE2\x82.
    dialoglar.javob = std::vector<std::string>{
        "/home/u/b.mp3",
        "file:///home/u/ovoz%201.mp3",
        "FILE://localhost/tmp/%D0%BC.wav",
        "/tmp/bad\xFF\xFEname.mp3",
        "file:///tmp/%FF.mp3",
        "/tmp/\xE2\x82.ogg",  // cut short
    };
    EXPECT_EQ(pick_files(dialoglar, "t", "Ovoz", {"mp3"}),
              (std::vector<std::string>{"/home/u/b.mp3", "/home/u/ovoz 1.mp3", "/tmp/\xD0\xBC.wav",
                                        "/tmp/bad\uFFFD\uFFFDname.mp3", "/tmp/\uFFFD.mp3", "/tmp/\uFFFD.ogg"}));
}

TEST(PickFiles, FailsWithTheDialogServiceText) {
    DialoglarDublyori dialoglar;
    dialoglar.javob = xato("dialog portal unavailable");
    EXPECT_EQ(pick_files(dialoglar, "t", "Ovoz", {"mp3"}), xato("dialog portal unavailable"));

    // A foreign host, an encoded zero byte, a bad escape and a relative path have no usable file
    // path. The good entry placed first shows that one bad entry fails the whole answer.
    for (const char* url : {"file://server/share/a.mp3", "file:///tmp/a%00b.mp3", "file:///tmp/a%zz.mp3", "file:relative"}) {
        SCOPED_TRACE(url);
        dialoglar.javob = std::vector<std::string>{"/tmp/a.mp3", url};
        EXPECT_EQ(pick_files(dialoglar, "t", "Ovoz", {"mp3"}),
                  xato(shablon("{} manzilini fayl yo'liga aylantirib bo'lmadi", url)));
    }
}

// --- copy sources ---

TEST(CopySource, ACopyTakesNoMoreThanTheFileHeldWhenOpened) {
    TempDir d;
    write_bytes(d / "manba.wav", "0123456789");
    auto manba = fd_io::open_copy_source(d / "manba.wav");
    ASSERT_TRUE(manba) << manba.error().matn;
    EXPECT_EQ(manba->hajm, 10u);
    {
        auto oxiriga = fd_io::open(d / "manba.wav", O_WRONLY | O_APPEND);
        ASSERT_TRUE(oxiriga);
        ASSERT_TRUE(fd_io::write_all(*oxiriga, "ko'proq"));  // grows after it was opened
    }
    auto nishon = fd_io::open(d / "nusxa.wav", O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_TRUE(nishon);
    // The copy is bounded by the size recorded at opening, 10, although the source holds 17 bytes
    // by now. Reading to end-of-file would bring the appended text along.
    ASSERT_TRUE(fd_io::copy_bytes(manba->fd, manba->hajm, *nishon, 4));
    EXPECT_EQ(read_bytes(d / "nusxa.wav"), "0123456789");
}

TEST(CopySource, OnlyARegularFileWithRealBytesIsASource) {
    TempDir d;
    ASSERT_EQ(::mkfifo((d / "quvur").c_str(), 0644), 0);
    fs::create_directory(d / "papka");
    fs::create_symlink(d / "papka", d / "havola");
    struct Hol {
        fs::path yol;
        int flags;
        int err;
        std::string matn;
    };
    // err is 0 where the refusal is the function's own and an errno where the system refused.
    // Nobody writes to the FIFO, so an open that waited for a writer would hang here. The two
    // /proc entries are regular by type but report a size of 0. O_NOFOLLOW turns the link itself
    // into ELOOP.
    const std::vector<Hol> hollar{
        {d / "quvur", 0, 0, fd_io::kOddiyEmas},
        {"/dev/zero", 0, 0, fd_io::kOddiyEmas},
        {"/proc/self/pagemap", 0, 0, fd_io::kOddiyEmas},
        {"/proc/self/status", 0, 0, fd_io::kOddiyEmas},
        {d / "papka", 0, EISDIR, fd_io::system_text(EISDIR)},
        {d / "yoq", 0, ENOENT, fd_io::system_text(ENOENT)},
        {d / "havola", O_NOFOLLOW, ELOOP, fd_io::system_text(ELOOP)},
    };
    for (const Hol& h : hollar) {
        auto manba = fd_io::open_copy_source(h.yol, h.flags);
        ASSERT_FALSE(manba) << h.yol;
        EXPECT_EQ(manba.error().err, h.err) << h.yol;
        EXPECT_EQ(manba.error().matn, h.matn) << h.yol;
    }
}

}  // namespace
}  // namespace lumivar
