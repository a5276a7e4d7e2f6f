/*
 * Tests the application's services: an INI-backed settings store, a sound player that caches
 * effects by path, and a pacer that waits while holding input. Every fixture builds the
 * QApplication first through WithApp, so widgets and sound effects always have one. Settings tests
 * work in a temporary folder and reopen the store, so values are checked as read back from disk.
 * Sound tests play WAV files written on the spot. Pacer tests schedule input from zero-delay
 * timers that fire inside the wait, then count what a probe widget receives during and after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QKeyEvent>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "app/services/app_services.h"
#include "game/game.h"
#include "shell/options.h"
#include "shell/pauses.h"
#include "support/qt_app.h"

namespace {

QApplication& app() {
    // Static, because QApplication keeps referring to argc and argv for its whole life; the
    // instance is made once and later calls return it.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    return *qApp;
}

// The application exists before any member widget of a fixture is built.
struct WithApp : ::testing::Test {
    WithApp() { app(); }
};

// ---- Settings store -----------------------------------------------------------

struct SettingsStoreTest : WithApp {
    void SetUp() override {
        // A failed assertion here ends the test before any store is pointed at a folder that does
        // not exist.
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, TextsRoundTripThroughTheIniFile) {
    QtSettingsStore store(dir.path());
    EXPECT_EQ(store.GetSetting("KORVAN", "Options", "optSlideSpeed", "2"), "2");
    // The texts hold commas, padding, '=', ';', '#', a leading '@', non-ASCII letters, an empty
    // text and backslashes; each must come back unchanged.
    const std::string texts[] = {"1700", "True", "a, b", " padded ", "x=y;#z", "@at", "Ü-Backdrop.bmp", "", "C:\\x\\y"};
    int i = 0;
    for (const auto& t : texts) store.SaveSetting("KORVAN", "Options", "k" + std::to_string(i++), t);
    // The same key under another section and another application must stay apart from k0 of
    // KORVAN/Options; 716 shows the other application gets a file of its own.
    store.SaveSetting("KORVAN", "Settings", "k0", "other section");
    store.SaveSetting("OTHER", "Options", "k0", "other application");

    QtSettingsStore reopened(dir.path());
    i = 0;
    for (const auto& t : texts) EXPECT_EQ(reopened.GetSetting("KORVAN", "Options", "k" + std::to_string(i++), "def"), t);
    EXPECT_EQ(reopened.GetSetting("KORVAN", "Settings", "k0", "def"), "other section");
    EXPECT_EQ(reopened.GetSetting("OTHER", "Options", "k0", "def"), "other application");
    EXPECT_EQ(reopened.GetSetting("KORVAN", "Options", "missing", "def"), "def");
    EXPECT_EQ(reopened.fileName("KORVAN"), dir.filePath("KORVAN.ini"));
    EXPECT_TRUE(QFile::exists(dir.filePath("OTHER.ini")));
}

TEST_F(SettingsStoreTest, OptionsAreKeptAsReadableTextUnderKorvanOptions) {
    QtSettingsStore store(dir.path());
    Game g;
    g.svc.settings = &store;
    modOptions::subLoadOptions(g);
    // optPieceSlide is never set, so its loaded default is expected in the file as True, next to
    // the changed values.
    g.optStandardPauseMSec = 250;
    g.optFivePhases = false;
    g.optBackdropFileName = "Nebula, Blue.bmp";
    modOptions::subSaveOptions(g);

    QFile f(dir.filePath("KORVAN.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(ini.contains("[Options]"));
    EXPECT_TRUE(ini.contains("optStandardPauseMSec=250"));
    EXPECT_TRUE(ini.contains("optFivePhases=False"));
    EXPECT_TRUE(ini.contains("optPieceSlide=True"));

    // A fresh game over a reopened store takes its values from the file alone.
    Game fresh;
    QtSettingsStore reopened(dir.path());
    fresh.svc.settings = &reopened;
    modOptions::subLoadOptions(fresh);
    EXPECT_EQ(fresh.optStandardPauseMSec, 250);
    EXPECT_FALSE(fresh.optFivePhases);
    EXPECT_TRUE(fresh.optPieceSlide);
    EXPECT_EQ(fresh.optBackdropFileName, "Nebula, Blue.bmp");
}

TEST_F(SettingsStoreTest, HandEditedFileLoadsWithoutFault) {
    QFile f(dir.filePath("KORVAN.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Every malformed value falls back to its default ("fast" gives 2, the variant text gives
    // 1000, the empty value gives True), a line without '=' is ignored, and the comma inside the
    // backdrop name is kept.
    f.write("[Options]\n"
            "optSlideSpeed=fast\n"
            "optStandardPauseMSec=@Variant(\\0\\0\\0\\x7f\\0\\0)\n"
            "optBackdropFileName=Stars, Red.bmp\n"
            "optPieceSlide=\n"
            "garbage line without equals\n"
            "optHexColor=65280\n");
    f.close();
    QtSettingsStore store(dir.path());
    Game g;
    g.svc.settings = &store;
    modOptions::subLoadOptions(g);
    EXPECT_EQ(g.optSlideSpeed, 2);
    EXPECT_EQ(g.optStandardPauseMSec, 1000);
    EXPECT_EQ(g.optBackdropFileName, "Stars, Red.bmp");
    EXPECT_TRUE(g.optPieceSlide);
    EXPECT_EQ(g.optHexColor, 65280);
}

// A store whose folder cannot be made (a file stands where its parent folder
// belongs, which holds for every user, root included) reports every save as
// failed, says why, and keeps the values for this run.
TEST_F(SettingsStoreTest, ASaveThatCannotBeWrittenReportsFailureWithTheReason) {
    QFile blocker(dir.filePath("plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of this folder is the plain file made just above, so the folder cannot be
    // created.
    const QString folder = dir.filePath("plain-file/config");
    QtSettingsStore store(folder);
    std::string why;
    EXPECT_FALSE(store.SaveSetting("KORVAN", "Options", "optSlideSpeed", "4", &why));
    EXPECT_EQ(why, "cannot make the folder " + folder.toStdString() + ": " + dir.filePath("plain-file").toStdString() +
                       " is not a folder");

    Game g;
    g.svc.settings = &store;
    modOptions::subLoadOptions(g);
    g.optStandardPauseMSec = 250;
    why.clear();
    // The options save reports the store's reason; the value set in memory is left as it was.
    EXPECT_FALSE(modOptions::subSaveOptions(g, &why));
    EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;
    EXPECT_EQ(g.optStandardPauseMSec, 250);

    // The same game saves once it is switched to a store in a folder that exists; passing no
    // reason pointer is allowed.
    QtSettingsStore writable(dir.path());
    EXPECT_TRUE(writable.SaveSetting("KORVAN", "Options", "optSlideSpeed", "4", &why));
    g.svc.settings = &writable;
    EXPECT_TRUE(modOptions::subSaveOptions(g));
}

// A file that is no settings file is no failure to write: the values reach a
// new, valid file and a new start loads them.
TEST_F(SettingsStoreTest, ADamagedSettingsFileIsReplacedByAValidOneOnTheFirstSave) {
    QFile f(dir.filePath("KORVAN.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly because the literal holds zero bytes, which would otherwise
    // end it early.
    f.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\xff\xfe[[[\n=\x01\x02\n[Options\nzz\\\n", 30));
    f.close();
    QtSettingsStore store(dir.path());
    Game g;
    g.svc.settings = &store;
    modOptions::subLoadOptions(g);
    g.optStandardPauseMSec = 250;
    std::string why;
    EXPECT_TRUE(modOptions::subSaveOptions(g, &why)) << why;
    // A separate QSettings reader checks that the replaced file parses without error.
    QSettings check(dir.filePath("KORVAN.ini"), QSettings::IniFormat);
    EXPECT_EQ(check.status(), QSettings::NoError);
    Game next;
    next.svc.settings = &store;
    modOptions::subLoadOptions(next);
    EXPECT_EQ(next.optStandardPauseMSec, 250);
}

TEST_F(SettingsStoreTest, ASettingsFileThatCannotBeWrittenIsReported) {
    QFile f(dir.filePath("KORVAN.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    // Where the read-only file can still be opened for writing, the failure cannot be provoked, so
    // the test is skipped.
    if (f.open(QIODevice::ReadWrite)) GTEST_SKIP() << "this user writes read-only files (root)";
    QtSettingsStore store(dir.path());
    std::string why;
    EXPECT_FALSE(store.SaveSetting("KORVAN", "Options", "optSlideSpeed", "4", &why));
    EXPECT_NE(why.find("cannot write the file " + dir.filePath("KORVAN.ini").toStdString()), std::string::npos) << why;
}

TEST_F(SettingsStoreTest, UserStoreIsOneIniFilePerApplication) {
    // Only asks for the name; nothing is written.
    const QString file = QtSettingsStore().fileName("KORVAN");
    EXPECT_TRUE(file.endsWith("/KORVAN.ini")) << file.toStdString();
}

// ---- Sound player ---------------------------------------------------------------

// A short mono 16-bit tone.
void writeWav(const QString& path, int ms) {
    // 22050 samples a second of 16-bit mono; 2000 ms gives 44100 samples, 88200 data bytes and a
    // RIFF size of 88236.
    const quint32 rate = 22050, samples = rate * ms / 1000;
    QByteArray d;
    // Both writers append their bytes low first, as WAV expects.
    const auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) d.append(char(v >> (8 * i))); };
    const auto u16 = [&](quint16 v) { d.append(char(v)); d.append(char(v >> 8)); };
    d.append("RIFF"); u32(36 + samples * 2); d.append("WAVEfmt "); u32(16);
    // Format 1 (PCM), 1 channel, the rate, a byte rate of rate*2, a block of 2 bytes, and 16 bits
    // per sample.
    u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    d.append("data"); u32(samples * 2);
    // A sawtooth repeating every 50 samples, 441 Hz at this rate, peaking at 19600.
    for (quint32 i = 0; i < samples; ++i) u16(quint16((i % 50) * 400));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
}

struct SoundPlayerTest : WithApp {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Two seconds, so a sound started in a test is still playing when it is checked.
        writeWav(a(), 2000);
        writeWav(b(), 2000);
    }
    QString a() const { return dir.filePath("a.wav"); }
    QString b() const { return dir.filePath("b.wav"); }
    QTemporaryDir dir;
};

TEST_F(SoundPlayerTest, WithoutAudioOutputNothingIsLoadedOrPlayed) {
    // Built without audio output, Play neither loads nor blocks; the time limit catches a player
    // that would wait on a device.
    QtSoundPlayer player(false);
    QElapsedTimer t;
    t.start();
    player.Play(a().toStdString());
    player.Play(b().toStdString());
    EXPECT_EQ(player.loadedCount(), 0);
    EXPECT_EQ(player.current(), nullptr);
    EXPECT_LT(t.elapsed(), 1000);
    // The answer is ignored; the call only has to return.
    QtSoundPlayer::detectAudioOutput();  // answers without fault on any machine
}

TEST_F(SoundPlayerTest, MissingFilePlaysNothing) {
    QtSoundPlayer player(true);
    player.Play(dir.filePath("missing.wav").toStdString());
    player.Play("");
    EXPECT_EQ(player.loadedCount(), 0);
    EXPECT_EQ(player.current(), nullptr);
}

TEST_F(SoundPlayerTest, ANewSoundStopsThePlayingOneAndEffectsAreKept) {
    QtSoundPlayer player(true);
    player.Play(a().toStdString());
    QSoundEffect* ea = player.effectFor(a());
    ASSERT_NE(ea, nullptr);
    EXPECT_EQ(player.current(), ea);
    EXPECT_TRUE(ea->isPlaying());

    // Playing b stops a, which stays loaded for reuse.
    player.Play(b().toStdString());
    QSoundEffect* eb = player.effectFor(b());
    ASSERT_NE(eb, nullptr);
    EXPECT_EQ(player.current(), eb);
    EXPECT_FALSE(ea->isPlaying());
    EXPECT_TRUE(eb->isPlaying());

    player.Play(a().toStdString());  // the same effect again, not a second load
    EXPECT_EQ(player.effectFor(a()), ea);
    // Two paths loaded, two effects, however often each plays.
    EXPECT_EQ(player.loadedCount(), 2);
    EXPECT_FALSE(eb->isPlaying());
    EXPECT_TRUE(ea->isPlaying());
}

// ---- Pacer ------------------------------------------------------------------------

bool gWaiting = false;

struct Probe : QWidget {
    QString keys;            // key presses in the order they arrived
    int keysDuringWait = 0;
    int paintsDuringWait = 0;
    int clicks = 0;
    // Clicks are counted at any time, so a count of 0 right after the wait shows the click was
    // held.
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void keyPressEvent(QKeyEvent* e) override {
        keys += e->text();
        if (gWaiting) ++keysDuringWait;
    }
    void paintEvent(QPaintEvent*) override {
        if (gWaiting) ++paintsDuringWait;
    }
};

void postKey(QObject* to, Qt::Key key, const QString& text) {
    // Posted rather than sent, so the key goes through the event queue the pacer holds; Qt owns
    // the posted event.
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

struct PacerTest : WithApp {
    void SetUp() override {
        probe.resize(200, 100);
        probe.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe, kScreenShownLimitMs));
        // Lets the events queued by showing run before a test starts counting.
        QTest::qWait(20);
    }
    void waitFor(int ms) {
        gWaiting = true;
        pacer.Wait(ms);
        gWaiting = false;
    }
    QtPacer pacer;
    Probe probe;
};

TEST_F(PacerTest, ReturnsAfterTheAskedTime) {
    QElapsedTimer t;
    t.start();
    waitFor(120);
    EXPECT_GE(t.elapsed(), 120);
}

// The input of these tests reaches the pacer's loop at its first turn: a
// timer of some milliseconds could fire only after the wait on a busy machine.
TEST_F(PacerTest, InputIsHeldDuringTheWaitThenDeliveredInOrderWhilePaintingGoesOn) {
    // Posted, sent and clicked input all wait; held input keeps its order.
    QTimer::singleShot(0, [&] {
        // Runs at the pacer loop's first turn: "a" is posted and a repaint is asked for during the
        // wait.
        postKey(&probe, Qt::Key_A, "a");
        probe.update();
        // Once the wait holds "a".
        QTimer::singleShot(0, [&] {
            // keyClick sends directly, so this covers sent input as well as posted input.
            QTest::keyClick(&probe, Qt::Key_B);
            QTest::mouseClick(&probe, Qt::LeftButton);
        });
    });
    waitFor(200);
    EXPECT_EQ(probe.keysDuringWait, 0);
    EXPECT_EQ(probe.clicks, 0);
    // The repaint asked for at 960 was painted inside the wait.
    EXPECT_GE(probe.paintsDuringWait, 1);
    EXPECT_TRUE(probe.keys.isEmpty());
    // Held input is delivered only once qWaitFor runs the event loop again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.keys.size() >= 2 && probe.clicks >= 1; }, kScreenShownLimitMs));
    EXPECT_EQ(probe.keys, "ab");
    EXPECT_EQ(probe.clicks, 1);
}

TEST_F(PacerTest, NestedWaitsHoldInputUntilTheOuterWaitEnds) {
    QTimer::singleShot(0, [&] {
        postKey(&probe, Qt::Key_X, "x");
        // A wait nested in the outer one; "y" is posted after it ends, yet both keys must stay
        // held until the outer wait is over.
        pacer.Wait(30);
        postKey(&probe, Qt::Key_Y, "y");
    });
    waitFor(120);
    EXPECT_EQ(probe.keysDuringWait, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.keys.size() >= 2; }, kScreenShownLimitMs));
    EXPECT_EQ(probe.keys, "xy");
}

TEST_F(PacerTest, HeldInputForAWidgetDeletedDuringTheWaitIsDropped) {
    // Never shown, and deleted inside the wait after its key was held; the QPointer turns null
    // when that happens.
    auto* doomed = new Probe;
    QPointer<Probe> guard(doomed);
    QTimer::singleShot(0, [&] {
        postKey(doomed, Qt::Key_Z, "z");
        postKey(&probe, Qt::Key_Q, "q");
        // Once the wait holds both keys.
        QTimer::singleShot(0, [&] { delete doomed; });
    });
    waitFor(80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull() && !probe.keys.isEmpty(); }, kScreenShownLimitMs));
    EXPECT_TRUE(guard.isNull());
    // Only the key for the surviving widget arrives.
    EXPECT_EQ(probe.keys, "q");
}

TEST_F(PacerTest, ZeroOrNegativeWaitsNothing) {
    // -32768 is the smallest 16-bit value.
    for (int ms : {0, -20, -32768}) {
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        pacer.Wait(ms);
        // A zero-delay timer fires at any turn of the event loop, so it not having fired shows
        // Wait returned without running the loop.
        EXPECT_FALSE(fired) << ms;  // no event was handled: no wait took place
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, kScreenShownLimitMs));
    }
}

TEST_F(PacerTest, StandardPauseRunsThroughTheInstalledPacer) {
    // Declared before the game, so the game, which points into these services, is destroyed first.
    AppServices services;
    Game g;
    services.install(g);
    g.optStandardPauseMSec = 60;
    QElapsedTimer t;
    t.start();
    // The pause takes its length from optStandardPauseMSec and waits through the pacer installed
    // at 1017.
    modPauses::subStandardPause(g);
    EXPECT_GE(t.elapsed(), 60);
    EXPECT_EQ(&g.pacer(), &services.pacer);
    EXPECT_EQ(&g.sound(), &services.sound);
    EXPECT_EQ(&g.settings(), &services.settings);
}

}  // namespace
