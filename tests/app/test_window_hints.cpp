// Which windows keep out of the task bar, and which have the fixed single border.
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/kit/window_hints.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/display/tactical_map.h"
#include "app/display/tactical_report.h"
#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/screens/begin_turn_card.h"
#include "app/kit/common_dialog.h"
#include "app/screens/log_viewer.h"
#include "app/screens/charts_screen.h"
#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/end_game_screen.h"
#include "app/shell/main_menu.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "app/shell/scenario_chooser.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

struct WindowHintsTest : ShellFixture {
    WindowHintsTest() {
        ShipFixture(g, 0).name("Alpha");
        ShipFixture(g, 1).side(1).name("Beta");
        g.byNumShips = 2;
    }
    PictureStore store;
};

bool singleBorder(const QWidget& w) {
    const Qt::WindowFlags f = w.windowFlags();
    return windowhints::hasFixedSingleBorder(&w) && w.isWindow() && !(f & Qt::FramelessWindowHint) &&
           (f & Qt::CustomizeWindowHint) && !(f & Qt::WindowTitleHint) && !(f & Qt::WindowCloseButtonHint) &&
           !(f & Qt::WindowMinMaxButtonsHint) && w.minimumSize() == w.maximumSize();
}

}  // namespace

TEST_F(WindowHintsTest, OnlyTheWindowsNamedToStayOutOfTheTaskBarStayOut) {
    BackgroundWindow background;
    NoHumansBox noHumans(env);
    TacticalMap tactical(g, store);
    ChartsScreen charts(g);
    ShipBuilder shipBuilder(g, dialogs);
    for (const QWidget* w : std::initializer_list<const QWidget*>{&background, &noHumans, &tactical, &charts, &shipBuilder})
        EXPECT_TRUE(windowhints::keptOutOfTaskBar(w)) << w->metaObject()->className();
    MainMenu menu(env);
    ScenarioChooser chooser(env);
    ControllerScreen controllers(env);
    OptionsScreen options(env);
    EndGameScreen end(env);
    BeginTurnCard card(g);
    TacticalReport report(g, store);
    ScenarioBuilder scenarioBuilder(g, dialogs);
    MapWindow map(g, store);
    for (const QWidget* w : std::initializer_list<const QWidget*>{&menu, &chooser, &controllers, &options, &end, &card,
                                                                  &report, &scenarioBuilder, &map})
        EXPECT_FALSE(windowhints::keptOutOfTaskBar(w)) << w->metaObject()->className();
}

TEST_F(WindowHintsTest, TheChooserTheControllerScreenAndTheLogViewerHaveAFixedSingleBorder) {
    ScenarioChooser chooser(env);
    ControllerScreen controllers(env);
    LogViewerScreen log(g);
    for (QWidget* w : {static_cast<QWidget*>(&chooser), static_cast<QWidget*>(&controllers),
                       static_cast<QWidget*>(&log)}) {
        EXPECT_TRUE(singleBorder(*w)) << w->objectName().toStdString();
        // The page is 1024 x 768 with its border.
        EXPECT_EQ(windowhints::outerSize(w), QSize(1024, 768));
        EXPECT_EQ(w->size(), QSize(1022, 766));
        EXPECT_FALSE(windowhints::keptOutOfTaskBar(w));
        // Showing and hiding keeps the border and the size.
        w->show();
        // Nothing on the page reaches past its border on the right or at the bottom.
        for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible()) {
                EXPECT_TRUE(c->geometry().right() <= w->rect().right() && c->geometry().bottom() <= w->rect().bottom())
                    << w->objectName().toStdString() << ": " << c->metaObject()->className() << " "
                    << c->objectName().toStdString() << " at " << c->x() << "," << c->y() << " " << c->width() << "x"
                    << c->height();
            }
        w->hide();
        EXPECT_TRUE(singleBorder(*w));
        EXPECT_EQ(w->size(), QSize(1022, 766));
    }
    MainMenu menu(env);  // borderless, as before
    EXPECT_FALSE(windowhints::hasFixedSingleBorder(&menu));
    EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
}

// The shared message boxes: a box that names no title carries the application's,
// and every box can be found in the task bar.
TEST_F(WindowHintsTest, EveryMessageBoxCarriesATitle) {
    QtCommonDialog dialogs;
    struct Case {
        bool confirm;
        QString title, shown;
    };
    const Case cases[] = {{false, "", "Korvan"},
                          {true, "", "Korvan"},
                          {true, "CONFIRM EXIT GAME", "CONFIRM EXIT GAME"},
                          {false, "SCENARIO ERROR", "SCENARIO ERROR"}};
    for (const Case& c : cases) {
        QString seen;
        bool out = false;
        QTimer::singleShot(20, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->windowTitle();
            out = windowhints::keptOutOfTaskBar(box);
            // Room for the title beside the title bar's buttons.
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(seen) + 120);
            box->accept();
        });
        if (c.confirm) dialogs.confirmOkCancel("Are you sure?", c.title);
        else dialogs.message("Invalid move!", c.title);
        EXPECT_EQ(seen, c.shown);
        EXPECT_FALSE(out);  // a message box has its task-bar entry
    }
}

// The file dialogs open large enough to show every column of the detail view whole.
TEST_F(WindowHintsTest, FileDialogsShowNamesSizesTypesAndDatesWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"Siege of the Ice Moons.scn", "The Admiral's Gambit.scn", "Convoy to Meridian.scn"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    QFileDialog d(nullptr, "Open scenario", dir.path(), "Scenario Files (*.scn)");
    QtCommonDialog::prepare(d);
    d.show();
    auto* view = d.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; }, kScreenShownLimitMs));
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_LE(d.width(), screen.width());
    EXPECT_LE(d.height(), screen.height());
    QHeaderView* head = view->header();
    const QFontMetrics fm(view->font());
    // The text, with the name's icon before it, and a little room.
    auto needed = [&](int row, int c) {
        const QString text = view->model()->index(row, c, view->rootIndex()).data().toString();
        return fm.horizontalAdvance(text) + (c == 0 ? view->iconSize().width() + 4 : 4);
    };
    // The view sizes its columns once the rows' details have come in.
    (void)QTest::qWaitFor([&] {
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 3; ++row)
                if (head->sectionSize(c) < needed(row, c)) return false;
        return true;
    }, kScreenShownLimitMs);
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(head->isSectionHidden(c)) << c;
        for (int row = 0; row < 3; ++row)
            EXPECT_GE(head->sectionSize(c), needed(row, c))
                << view->model()->index(row, c, view->rootIndex()).data().toString().toStdString();
    }
    d.reject();
}

namespace {

// A long path without spaces, as the box refusing a 256-byte name shows it,
// wraps inside the box: every line of the text fits the box, the box fits the
// screen, and the text reads as given.
TEST_F(WindowHintsTest, MessageBoxesWrapLongUnbrokenPaths) {
    QtCommonDialog dialogs;
    const QString name = QString(252, 'n') + ".shp";
    const QString texts[] = {
        "caught error: The file name \"/home/player/korvan/Ships/" + name + "\" cannot be used.",
        "The scenario was not saved. " + QString(256, 'x'),
        name + " already exists.\nDo you want to replace it?",
    };
    for (const QString& text : texts)
        for (bool confirm : {false, true}) {
            SCOPED_TRACE(text.left(40).toStdString());
            bool seen = false;
            QTimer::singleShot(20, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                ASSERT_NE(label, nullptr);
                seen = true;
                EXPECT_EQ(label->text().remove(QChar(0x200B)).toStdString(), text.toStdString());
                EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()))
                    << "box " << box->frameGeometry().width() << " wide";
                EXPECT_TRUE(box->rect().contains(label->geometry()));
                EXPECT_LE(label->minimumSizeHint().width(), label->width()) << "a line runs past the box's edge";
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "lines are cut at the bottom";
                box->accept();
            });
            if (confirm) dialogs.confirmOkCancel(text, "");
            else dialogs.message(text, "");
            EXPECT_TRUE(seen);
        }
}

}  // namespace

// A window that keeps its size is held at it while shown (a full-screen one at
// its screen's) and gets its own limits back while hidden, so that it may size
// itself for its next showing.
TEST_F(WindowHintsTest, AWindowThatKeepsItsSizeIsHeldAtItWhileShown) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    struct Case {
        const char* name;
        QSize ownMin, ownMax;  // the limits the window sets itself
        bool fullScreen;
    };
    const Case cases[] = {{"free", QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), false},
                          {"with limits of its own", QSize(100, 80), QSize(900, 700), false},
                          {"full screen", QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
        w.setMinimumSize(c.ownMin);
        w.setMaximumSize(c.ownMax);
        w.resize(640, 480);
        windowhints::keepSize(&w);
        EXPECT_TRUE(windowhints::keepsSize(&w));
        auto text = [](QSize s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); };
        for (const QSize next : {QSize(640, 480), QSize(500, 400)}) {
            c.fullScreen ? w.showFullScreen() : w.show();
            const std::string held = text(c.fullScreen ? screen : next);
            EXPECT_EQ(text(w.size()), held) << "the size shown";
            EXPECT_EQ(text(w.minimumSize()), held) << "the minimum while shown";
            EXPECT_EQ(text(w.maximumSize()), held) << "the maximum while shown";
            w.resize(300, 200);  // as a window manager would
            EXPECT_EQ(text(w.size()), held) << "the size after a resize from outside";
            w.hide();
            EXPECT_EQ(text(w.minimumSize()), text(c.ownMin)) << "its own minimum, hidden";
            EXPECT_EQ(text(w.maximumSize()), text(c.ownMax)) << "its own maximum, hidden";
            w.setWindowState(Qt::WindowNoState);
            w.resize(500, 400);  // the window sizes itself for its next showing
            EXPECT_EQ(text(w.size()), "500 x 400") << "its own size for the next showing";
        }
    }
}
