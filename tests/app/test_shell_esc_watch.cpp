// The battle's Esc watch, whatever window system hands it the key: an Esc on
// the background, the map or a closed screen becomes a request for the
// options; with a screen up, the options open over that screen once its loop
// runs again, never inside a wait; a screen that is up keeps its own keys.
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/services/qt_pacer.h"
#include "app/shell/background_window.h"
#include "app/shell/esc_watch.h"
#include "app/shell/options_screen.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// A screen of the player's that waits for the test to end it.
struct Board : ModalScreen {
    Board() {
        setObjectName("Board");
        resize(200, 120);
    }
};

struct EscWatchTest : ShellFixture {
    // Notes where each opening of the options came.
    struct NotedScreens : ShellScreens {
        using ShellScreens::ShellScreens;
        struct Opening {
            std::vector<std::string> running;
            bool inWait;
        };
        std::vector<Opening> openings;
        void Options() override {
            Opening o{{}, QtPacer::isWaiting() || QtPacer::isLooking()};
            for (ModalScreen* s : ModalScreen::running()) o.running.push_back(s->objectName().toStdString());
            openings.push_back(o);
        }
    };

    EscWatchTest() : noted(env) {
        QtPacer::clearLeaveRequest();
        g.svc.screens = &noted;
        g.svc.pacer = &pacer;
        g.svc.map = &mapWindow;
        g.iTurnNumber = 1;
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
        background.resize(1024, 768);
        background.show();
        mapWindow.ShowMap();
        // A screen that ran and ended (the fire announcement after NO).
        whenShown<Board>([](Board& b) { b.finish(); });
        closedBoard.exec();
    }
    ~EscWatchTest() override { QtPacer::clearLeaveRequest(); }

    QWindow* window(const std::string& name) {
        if (name == "background") return background.windowHandle();
        if (name == "map") return mapWindow.windowHandle();
        return closedBoard.windowHandle();
    }

    // Runs `screen` with `inside` called once it shows; then ends it with
    // `end` once no press waits to be answered over it.
    template <class S>
    void run(S& screen, const std::function<void(S&)>& inside, const std::function<void(S&)>& end) {
        whenShown<S>([&](S& s) {
            inside(s);
            auto* poll = new QTimer(&s);
            auto clock = std::make_shared<QElapsedTimer>();
            clock->start();
            QObject::connect(poll, &QTimer::timeout, &s, [&, poll, clock] {
                if (watch.answerWaits() && clock->elapsed() < 10000) return;
                poll->stop();
                end(s);
            });
            poll->start(5);
        });
        screen.exec();
    }
    void runBoard(const std::function<void(Board&)>& inside) {
        Board board;
        run<Board>(board, inside, [](Board& b) { b.finish(); });
    }

    QtPacer pacer;
    NotedScreens noted;
    PictureStore pictures;
    MapWindow mapWindow{g, pictures};
    BackgroundWindow background;
    Board closedBoard;
    BattleEscWatch watch{g};
};

const char* const kWindows[] = {"background", "map", "a closed screen"};

TEST_F(EscWatchTest, AnEscOnAGameWindowWhileNoScreenIsUpIsARequestForTheNextPoint) {
    for (const char* name : kWindows) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(watch.escapeTo(window(name))) << "the press went on to a window that drops it";
        EXPECT_TRUE(pacer.LeaveRequestedBeforeScreen()) << "the press left no request for the next point";
        EXPECT_FALSE(pacer.LeaveRequestedBeforeScreen()) << "one press, one request";
    }
    EXPECT_TRUE(noted.openings.empty()) << "the point opens the options, not the watch";
}

TEST_F(EscWatchTest, AnEscOnAGameWindowThatAScreenBlocksOpensTheOptionsOverThatScreen) {
    for (const char* name : kWindows) {
        SCOPED_TRACE(name);
        noted.openings.clear();
        bool taken = false;
        runBoard([&](Board&) { taken = watch.escapeTo(window(name)); });
        EXPECT_TRUE(taken) << "the press went on to a window that drops it";
        ASSERT_EQ(noted.openings.size(), 1u) << "the options did not open over the board";
        EXPECT_EQ(noted.openings[0].running, std::vector<std::string>{"Board"}) << "the options open over the board";
        EXPECT_FALSE(pacer.LeaveRequestedBeforeScreen()) << "the request was answered; none waits for later";
    }
}

TEST_F(EscWatchTest, TheScreenInFrontKeepsItsOwnKeys) {
    bool taken = true;
    runBoard([&](Board& b) { taken = watch.escapeTo(b.windowHandle()); });
    EXPECT_FALSE(taken) << "the watch took the Esc of the screen in front";
    EXPECT_TRUE(noted.openings.empty()) << "the watch opened the options for the screen in front";
    EXPECT_FALSE(pacer.LeaveRequestedBeforeScreen());
}

TEST_F(EscWatchTest, AnEscWhileTheOptionsAreUpOpensNothingMore) {
    OptionsScreen options(env);
    options.setObjectName("Options");
    bool taken = false;
    run<OptionsScreen>(
        options, [&](OptionsScreen&) { taken = watch.escapeTo(window("map")); },
        [](OptionsScreen& o) { o.Command1->click(); });
    EXPECT_TRUE(taken);
    EXPECT_TRUE(noted.openings.empty()) << "the options opened over the options";
    EXPECT_FALSE(pacer.LeaveRequestedBeforeScreen());
}

// The key is read during an animation on the screen (a slide at the helm):
// the options wait until the animation has ended.
TEST_F(EscWatchTest, AnEscReadDuringAWaitOpensTheOptionsOnlyOnceTheWaitHasEnded) {
    bool waitEnded = false;
    runBoard([&](Board&) {
        QTimer::singleShot(5, [&] { watch.escapeTo(window("map")); });
        pacer.Wait(8 * BattleEscWatch::kRetryMs);
        waitEnded = true;
        EXPECT_TRUE(noted.openings.empty()) << "the options opened inside the wait";
    });
    ASSERT_TRUE(waitEnded);
    ASSERT_EQ(noted.openings.size(), 1u) << "the options did not open after the wait";
    EXPECT_FALSE(noted.openings[0].inWait) << "the options opened inside a wait";
    EXPECT_EQ(noted.openings[0].running, std::vector<std::string>{"Board"});
}

// The player ended the screen before the options could open: they would now
// come after the player's move, so the press is dropped.
TEST_F(EscWatchTest, AnEscOverAScreenThatEndsFirstOpensNothingLater) {
    Board board;  // kept after it ends, as the reports are
    whenShown<Board>([&](Board& b) {
        watch.escapeTo(window("background"));
        b.finish();
    });
    board.exec();
    pacer.Wait(2 * BattleEscWatch::kRetryMs);  // the computer acts
    QElapsedTimer clock;
    clock.start();
    while (watch.answerWaits() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(watch.answerWaits());
    EXPECT_TRUE(noted.openings.empty()) << "the options opened after the screen had ended: after the player's move";
    EXPECT_FALSE(pacer.LeaveRequestedBeforeScreen());
}

}  // namespace
