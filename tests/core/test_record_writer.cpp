// Replacing a record file safely, and reading no more of a file than its record can hold.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Writes the bytes directly, without the writer under test, truncating any old file; failures are
// not checked.
void writeRaw(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Byte i is i * 7 + seed modulo 256, e.g. seed 3 gives 3, 10, 17, so each seed gives different old
// contents.
Bytes pattern(size_t n, int seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + seed);
    return b;
}

// Reads a file as root would, whatever its mode.
Bytes contents(const fs::path& p) {
    Bytes b;
    EXPECT_TRUE(recio::readFileBytes(p, b)) << p;
    return b;
}

// Sorted, so comparisons do not depend on directory order, and any leftover temporary file shows
// up as an extra name.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission bits together with setuid, setgid and sticky, without the file type.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

struct WriteResult {
    bool ok = false;
    std::string error;
    std::string skipped;  // why the write could not be tried as an ordinary user
};

// The user id given, when the test runs as root, to files meant to belong to the ordinary user.
constexpr uid_t kNobody = 65534;

// Writes as an ordinary user: root ignores file modes.
WriteResult writeAsOrdinaryUser(const fs::path& p, const Bytes& image) {
    WriteResult r;
    // Only a string comes back from the ordinary user's run, so the result is encoded as '1' or
    // '0' followed by the error message.
    const auto answer = runAsOrdinaryUser(
        [&] {
            std::string error;
            const bool ok = recio::writeOverFile(p, image, &error);
            return (ok ? "1" : "0") + error;
        },
        r.skipped);
    // No answer means the write was not tried; ok stays false and skipped holds the reason.
    if (!answer) return r;
    // The answer "0Cannot write ..." gives ok false and the error "Cannot write ...".
    r.ok = answer->rfind('1', 0) == 0;
    r.error = answer->empty() ? std::string() : answer->substr(1);
    return r;
}

// A folder an ordinary user may write in, holding `name` with `bytes`, `mode`, owned by `owner`.
fs::path sharedFile(const TempDataFolder& tmp, const std::string& name, const Bytes& bytes, mode_t mode,
                    bool ownedByOrdinaryUser) {
    // The root is opened for traversal with 0755 and Ships for writing by anyone with 0777, so the
    // ordinary user can create a temporary file beside the target.
    const fs::path folder = tmp.path() / "Ships";
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0777);
    const fs::path p = folder / name;
    writeRaw(p, bytes);
    // Only root can chown; otherwise the file stays with the user running the test.
    if (ownedByOrdinaryUser && ::geteuid() == 0) {
        EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    }
    ::chmod(p.c_str(), mode);
    return p;
}

}  // namespace

TEST(RecordWriter, AReadOnlyFileIsRefusedAndLeftUntouched) {
    TempDataFolder tmp;
    const Bytes old = pattern(300, 3);
    // Not owned by the ordinary user and mode 0444, so that user may create files in the folder
    // but may not write the target.
    const fs::path p = sharedFile(tmp, "Locked.shp", old, 0444, false);
    const WriteResult r = writeAsOrdinaryUser(p, recio::toBytes(ShipFileRecord{}));
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot write the file " + p.string() + ": Permission denied.");
    EXPECT_EQ(contents(p), old);
    EXPECT_EQ(modeOf(p), 0444u);
    // The only name in the folder is the target, so no temporary file was left behind.
    EXPECT_EQ(entries(p.parent_path()), std::vector<std::string>{"Locked.shp"});
}

TEST(RecordWriter, AFileWhoseOldBytesCannotBeReadIsNotShortened) {
    TempDataFolder tmp;
    const Bytes old = pattern(300, 5);
    // Mode 0200 lets its owner write but not read; the writer keeps the old bytes past the new
    // record's end, so an unreadable file is refused rather than cut short.
    const fs::path p = sharedFile(tmp, "Sealed.shp", old, 0200, true);
    const WriteResult r = writeAsOrdinaryUser(p, recio::toBytes(ShipFileRecord{}));
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot read the file " + p.string() + " to keep its end: Permission denied.");
    EXPECT_EQ(contents(p), old);
    EXPECT_EQ(entries(p.parent_path()), std::vector<std::string>{"Sealed.shp"});
}

TEST(RecordWriter, AFolderWithoutRoomForTheTemporaryFileIsReported) {
    TempDataFolder tmp;
    const Bytes old = pattern(300, 9);
    // Then the folder is closed to the ordinary user, so the temporary file cannot be created even
    // though the target itself is writable.
    const fs::path p = sharedFile(tmp, "Mine.shp", old, 0666, true);
    ::chmod(p.parent_path().c_str(), 0755);
    const WriteResult r = writeAsOrdinaryUser(p, recio::toBytes(ShipFileRecord{}));
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot write the file " + p.string() + " (no temporary file in " + p.parent_path().string() +
                           "): Permission denied.");
    EXPECT_EQ(contents(p), old);
}

// In a folder with the sticky bit, a file of another user may be written but
// not replaced: the rename fails, and the message gives the rename's reason.
TEST(RecordWriter, AFailedRenameSaysWhyAndLeavesNoTemporaryFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file owned by another user, which only root can set up";
    TempDataFolder tmp;
    const Bytes old = pattern(300, 7);
    // Owned by root with mode 0666, in a folder then made sticky, so the ordinary user can write
    // the temporary file but may not rename it over the target.
    const fs::path p = sharedFile(tmp, "Others.shp", old, 0666, false);
    ::chmod(p.parent_path().c_str(), 01777);
    const WriteResult r = writeAsOrdinaryUser(p, recio::toBytes(ShipFileRecord{}));
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot replace the file " + p.string() + ": Operation not permitted.");
    EXPECT_EQ(contents(p), old);
    EXPECT_EQ(entries(p.parent_path()), std::vector<std::string>{"Others.shp"});
}

TEST(RecordWriter, FailuresNameTheFileAndTheSystemsReason) {
    TempDataFolder tmp;
    const Bytes image = recio::toBytes(ShipFileRecord{});
    std::string error;
    // With the folder missing, the temporary file cannot be created, and the message gives that
    // reason.
    const fs::path missing = tmp.path() / "NoSuchFolder" / "x.shp";
    EXPECT_FALSE(recio::writeOverFile(missing, image, &error));
    EXPECT_EQ(error, "Cannot write the file " + missing.string() + " (no temporary file in " +
                         missing.parent_path().string() + "): No such file or directory.");

    const fs::path folder = tmp.path() / "Ships" / "Folder.shp";
    fs::create_directory(folder);
    EXPECT_FALSE(recio::writeOverFile(folder, image, &error));
    // A directory as target is refused with its own reason, and nothing is created beside it.
    EXPECT_EQ(error, "Cannot write the file " + folder.string() + ": Is a directory.");
    EXPECT_EQ(entries(tmp.path() / "Ships"), std::vector<std::string>{"Folder.shp"});
}

TEST(RecordWriter, ALinkIsFollowedAndTheFileItLeadsToReplaced) {
    TempDataFolder tmp;
    const fs::path real = tmp.path() / "Bmps" / "Real.shp";
    const Bytes old = pattern(300, 1);
    writeRaw(real, old);
    const fs::path link = tmp.path() / "Ships" / "Link.shp";
    // The relative link is resolved from its own folder: Ships/../Bmps/Real.shp.
    fs::create_symlink(fs::path("..") / "Bmps" / "Real.shp", link);

    const Bytes image = recio::toBytes(ShipFileRecord{});
    std::string error;
    ASSERT_TRUE(recio::writeOverFile(link, image, &error)) << error;
    // The link is still a link, so the file it leads to was replaced, not the link.
    EXPECT_TRUE(fs::is_symlink(link));
    Bytes expected = old;
    // The new image covers the start of the old 300 bytes and the old bytes past its end remain.
    std::copy(image.begin(), image.end(), expected.begin());
    EXPECT_EQ(contents(real), expected);
    EXPECT_EQ(entries(tmp.path() / "Ships"), std::vector<std::string>{"Link.shp"});
    // Only Real.shp was written into Bmps, so no temporary file is left beside it.
    EXPECT_EQ(entries(tmp.path() / "Bmps"),
              (std::vector<std::string>{"Backdrops", "MapElements", "Real.shp", "ShipBmps", "Startup"}));
}

TEST(RecordWriter, ReplacingKeepsThePermissionBitsAndANewFileFollowsTheUmask) {
    TempDataFolder tmp;
    const fs::path p = tmp.path() / "Ships" / "Kept.shp";
    writeRaw(p, pattern(10, 2));
    ::chmod(p.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(recio::writeOverFile(p, recio::toBytes(ShipFileRecord{}), &error)) << error;
    // The replaced file keeps the 0640 it had.
    EXPECT_EQ(modeOf(p), 0640u);
    EXPECT_EQ(contents(p), recio::toBytes(ShipFileRecord{}));

    // The umask can be read only by setting it, so 022 is set for a moment and the old mask
    // restored on the next line.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const fs::path fresh = tmp.path() / "Ships" / "Fresh.shp";
    ASSERT_TRUE(recio::writeOverFile(fresh, recio::toBytes(ShipFileRecord{}), &error)) << error;
    // A new file gets 0666 without the umask bits, e.g. 0644 under the umask 022.
    EXPECT_EQ(modeOf(fresh), 0666u & ~mask);
    EXPECT_EQ(entries(tmp.path() / "Ships"), (std::vector<std::string>{"Fresh.shp", "Kept.shp"}));
}

TEST(RecordReader, ReadsNoMoreThanTheLargestRecordOfAHugeFile) {
    TempDataFolder tmp;
    ScenarioRecord rec;
    rec.ScenarioName = "Huge";
    rec.ShipSlots[19].CaptName = "Last";
    rec.SideColor[3] = 0x01020304;
    for (int i = 0; i < 10; ++i) rec.MapElementSlots[i].ID = static_cast<uint8_t>(i);
    const fs::path p = tmp.path() / "Scenarios" / "Huge.scn";
    writeRaw(p, recio::toBytes(rec));
    // 512 shifted left by 20 is 512 MiB.
    fs::resize_file(p, uintmax_t(512) << 20);  // sparse: no disk is used

    const size_t limit = recio::maxRecordSize<ScenarioRecord>();
    // 72 × 65535 + 411 = 4,718,931 bytes, the largest scenario record that can exist.
    EXPECT_EQ(limit, 411u + 72u * 65535u);  // 72 strings at their longest
    Bytes head;
    // Only limit bytes are read out of the 512 MiB.
    ASSERT_TRUE(recio::readFileBytes(p, head, limit));
    EXPECT_EQ(head.size(), limit);
    ScenarioRecord back;
    ASSERT_TRUE(readScenarioFile(p, back));
    // The bytes past the record are ignored, and the record reads back as it was written.
    EXPECT_EQ(recio::toBytes(back), recio::toBytes(rec));
    // 26 × 65535 + 218 = 1,704,128 bytes, for the 26 texts of the ship file.
    EXPECT_EQ(recio::maxRecordSize<ShipFileRecord>(), 218u + 26u * 65535u);
}

namespace {

// Saves `image` over `p` in a child that the file-size limit kills in the middle
// of writing its temporary file, as a power cut or kill -9 would.
void killedSave(const fs::path& p, const Bytes& image) {
    // Failing fork asserts; the child never returns to the test.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A 4096-byte limit on file size is passed early in writing a 64 KiB temporary file, and
        // SIGXFSZ ends the child by default.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        recio::writeOverFile(p, image);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Death by SIGXFSZ shows the save stopped while writing, before the target could be replaced.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed midway";
}

}  // namespace

TEST(RecordWriter, AKilledSaveLeavesTheTargetAndItsTemporaryFileGoesAtTheNextReadOrSave) {
    TempDataFolder tmp;
    const fs::path folder = tmp.path() / "Ships";
    const fs::path p = folder / "Secret.shp";
    const Bytes old = recio::toBytes(ShipFileRecord{});
    writeRaw(p, old);
    ::chmod(p.c_str(), 0600);
    // Not ours, or not stale: a running process's temporary file, other names.
    const std::vector<std::string> others = {".korvan.1.0.tmp", ".korvan.x.0.tmp", ".Secret.shp.99999999.0.tmp",
                                             "korvan.99999999.0.tmp", "Notes.txt"};
    for (const auto& n : others) writeRaw(folder / n, {1});

    // Each save into the folder clears what the killed one before it left: they do not pile up.
    for (int k = 0; k < 3; ++k) killedSave(p, pattern(64 * 1024, k));
    EXPECT_EQ(contents(p), old);
    std::vector<std::string> left;
    for (const auto& n : entries(folder))
        if (n.rfind(".korvan.", 0) == 0 && n != others[0] && n != others[1]) left.push_back(n);
    // Exactly one remains, so each save removed the file the save before it left.
    ASSERT_EQ(left.size(), 1u);
    // The new content was never readable by others, even half written.
    for (const auto& n : left) EXPECT_EQ(modeOf(folder / n), 0600u) << n;
    // The temporary name stays within 40 characters whatever the target's name, which the
    // longest-name test relies on.
    EXPECT_LE(left[0].size(), 40u);

    ShipFileRecord rec;
    // Reading the target also removes the killed save's leftover, while the planted names stay.
    ASSERT_TRUE(recio::readRecordFile(p, rec));  // reading the folder clears it
    std::vector<std::string> want = others;
    want.push_back("Secret.shp");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(folder), want);

    // Another killed save leaves a temporary file again, to show that a save of a different file
    // in the folder clears it too.
    killedSave(p, pattern(64 * 1024, 3));
    std::string error;
    ASSERT_TRUE(recio::writeOverFile(folder / "Other.shp", old, &error)) << error;  // so does saving into it
    want.push_back("Other.shp");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(folder), want);
    // Returns how many files it removed; none is left now.
    EXPECT_EQ(recio::removeStaleTemporaries(folder), 0);
}

TEST(RecordWriter, ANameOfTheLongestLengthTheFileSystemTakesIsSavedAndReplaced) {
    TempDataFolder tmp;
    // 251 characters plus ".shp" give 255, the longest name that most Linux file systems accept.
    const std::string name = std::string(251, 'n') + ".shp";
    const fs::path p = tmp.path() / "Ships" / name;
    std::string error;
    ASSERT_TRUE(recio::writeOverFile(p, pattern(300, 1), &error)) << error;
    ASSERT_TRUE(recio::writeOverFile(p, recio::toBytes(ShipFileRecord{}), &error)) << error;
    Bytes want = recio::toBytes(ShipFileRecord{});
    const Bytes first = pattern(300, 1);
    // The second save keeps the first file's bytes past the new image's end.
    want.insert(want.end(), first.begin() + static_cast<std::ptrdiff_t>(want.size()), first.end());
    EXPECT_EQ(contents(p), want);
    // No temporary file remains beside the replaced file.
    EXPECT_EQ(entries(tmp.path() / "Ships"), std::vector<std::string>{name});
}

namespace {

// A process id that no process has any more: a child that has ended and been reaped.
pid_t goneProcess() {
    const pid_t pid = ::fork();
    // The child ends at once; reaping it frees its id, so the returned id belongs to no process
    // unless reused; -1 when fork fails.
    if (pid == 0) ::_exit(0);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return pid;
}

// A child that runs until the object goes.
struct RunningProcess {
    // Forks while the member is built; in the child pid is 0 and it waits in pause until killed.
    pid_t pid = ::fork();
    RunningProcess() {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    // Kills and reaps the child so no process or zombie outlives the test; skipped when fork
    // failed or in the child.
    ~RunningProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

}  // namespace

// Only a plain file named like a killed save's temporary file, whose process is
// gone, is removed; nothing else of that name and nothing of another name.
TEST(RecordWriter, StaleTemporariesAreOnlyPlainFilesOfProcessesThatAreGone) {
    TempDataFolder tmp;
    const fs::path folder = tmp.path() / "Ships";
    RunningProcess running;
    ASSERT_GT(running.pid, 0);
    const pid_t gone = goneProcess();
    ASSERT_GT(gone, 0);
    // Builds ".korvan.<pid>.<n>.tmp", e.g. pid 4321 and n 1 give ".korvan.4321.1.tmp".
    const auto named = [](pid_t pid, int n) { return ".korvan." + std::to_string(pid) + "." + std::to_string(n) + ".tmp"; };

    const fs::path target = folder / "Target.shp";
    writeRaw(target, {7, 7, 7});
    const std::string staleFile = named(gone, 1);
    // The one entry that is a plain file with that name and a gone process, and so the only one to
    // be removed.
    writeRaw(folder / staleFile, {1});
    struct Kept {
        std::string what, name;
    };
    const std::vector<Kept> kept = {
        {"a directory", named(gone, 2)},
        {"a symbolic link", named(gone, 3)},
        {"a FIFO", named(gone, 4)},
        {"a file whose process runs", named(running.pid, 5)},
        {"a file of another name (no leading dot)", "korvan." + std::to_string(gone) + ".6.tmp"},
        {"a file of another name (other ending)", named(gone, 7) + "~"},
        {"a file of another name (upper case)", ".korvan." + std::to_string(gone) + ".8.TMP"},
        {"a file of another name (no number)", ".korvan." + std::to_string(gone) + ".tmp"},
        {"a file of another name (in front)", "x" + named(gone, 9)},
        {"the link's target", "Target.shp"},
    };
    // Entries 0 to 2 become a directory with a file in it, a link to the target and a FIFO.
    fs::create_directory(folder / kept[0].name);
    writeRaw(folder / kept[0].name / "inside", {2});
    fs::create_symlink("Target.shp", folder / kept[1].name);
    ASSERT_EQ(::mkfifo((folder / kept[2].name).c_str(), 0600), 0);
    // Plain files for entries 3 up to the one before last; stopping there leaves Target.shp
    // holding 7, 7, 7.
    for (size_t i = 3; i + 1 < kept.size(); ++i) writeRaw(folder / kept[i].name, {3});

    // Exactly one entry is removed.
    EXPECT_EQ(recio::removeStaleTemporaries(folder), 1);
    std::error_code ec;
    // symlink_status checks the entry itself, so a link counts even when its target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / staleFile, ec))) << "the stale file was kept";
    for (const auto& k : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / k.name, ec))) << k.what << " was removed: " << k.name;
    EXPECT_TRUE(fs::exists(folder / kept[0].name / "inside", ec)) << "the directory's content was removed";
    EXPECT_TRUE(fs::is_symlink(folder / kept[1].name, ec)) << "the link is no longer a link";
    EXPECT_EQ(contents(target), (Bytes{7, 7, 7})) << "the link's target was changed";
    EXPECT_TRUE(fs::is_fifo(folder / kept[2].name, ec)) << "the FIFO is no longer a FIFO";
}
