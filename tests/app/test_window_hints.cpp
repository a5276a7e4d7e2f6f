// Which windows keep out of the task bar, and which have the fixed single border.
#include <QDialog>
#include <QMessageBox>

#include "app/common/window_hints.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/display/tactical_map.h"
#include "app/display/tactical_report.h"
#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/screens/begin_turn_card.h"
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

TEST_F(WindowHintsTest, TheChooserAndTheControllerScreenHaveAFixedSingleBorder) {
    ScenarioChooser chooser(env);
    ControllerScreen controllers(env);
    for (QWidget* w : {static_cast<QWidget*>(&chooser), static_cast<QWidget*>(&controllers)}) {
        EXPECT_TRUE(singleBorder(*w)) << w->objectName().toStdString();
        EXPECT_EQ(w->size(), QSize(1024, 768));
        EXPECT_FALSE(windowhints::keptOutOfTaskBar(w));
        // Showing and hiding keeps the border and the size.
        w->show();
        w->hide();
        EXPECT_TRUE(singleBorder(*w));
        EXPECT_EQ(w->size(), QSize(1024, 768));
    }
    MainMenu menu(env);  // borderless, as before
    EXPECT_FALSE(windowhints::hasFixedSingleBorder(&menu));
    EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
}
