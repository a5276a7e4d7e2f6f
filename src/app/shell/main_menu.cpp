/*
 * Builds the main menu: titles, five buttons and a picture that is either a random start-up image
 * from the Startup folder or a scene drawn in code. BEGIN GAME runs the scenario chooser as a
 * nested modal screen and finishes the menu with kBeginGame only once the game holds a scenario
 * file name. EXIT finishes with kExit, and so does a close request. The builder buttons call
 * optional hooks in the shell environment, and OPTIONS opens the options screen through the game's
 * screens, while the menu stays up underneath.
 */
#include "app/shell/main_menu.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "app/shell/scenario_chooser.h"
#include "game/game.h"

void StartupPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A loaded picture is stretched over the whole widget, aspect ratio ignored, and nothing is
    // drawn on top of it.
    if (!picture_.isNull()) {
        p.drawPixmap(rect(), picture_);
        return;
    }
    // No start-up picture: a planet rising over a star field.
    p.fillRect(rect(), QColor(2, 3, 12));
    // The stars come from fixed arithmetic, so a widget of a given size gets the same field on
    // every paint. For i = 1 on a 960 x 540 widget: x = 7919 % 960 = 239, y = (104729 / 7) % 540 =
    // 14961 % 540 = 381, grey 80 + 37 = 117, drawn as (117, 117, 157). The max(1, …) keeps a
    // zero-sized widget from a division by zero.
    for (int i = 0; i < 420; ++i) {
        const int x = (i * 7919) % std::max(1, width());
        const int y = (i * 104729 / 7) % std::max(1, height());
        const int v = 80 + (i * 37) % 170;
        p.setPen(QColor(v, v, std::min(255, v + 40)));
        p.drawPoint(x, y);
    }
    // The centre lies below the widget, so only the planet's top shows: with height 540 the centre
    // is at y = 837 and r = 567, putting the planet's top edge at y = 270, half way down.
    const QPointF centre(width() * 0.5, height() * 1.55);
    const double r = height() * 1.05;
    // The planet's edge at r is 1/1.08 ≈ 0.926 of this radius, so the bright band near 0.93 sits
    // just outside the solid body drawn next, and the transparent inside is covered by it.
    QRadialGradient atmosphere(centre, r * 1.08);
    atmosphere.setColorAt(0.90, QColor(40, 90, 200, 0));
    atmosphere.setColorAt(0.93, QColor(60, 120, 255, 140));
    atmosphere.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(atmosphere);
    p.drawEllipse(centre, r * 1.08, r * 1.08);
    // The body's light centre is 0.9 r above the planet's centre, close to its visible top, so the
    // cap is brightest and darkens outward.
    QRadialGradient body(QPointF(centre.x(), centre.y() - r * 0.9), r * 1.3);
    body.setColorAt(0.0, QColor(70, 110, 170));
    body.setColorAt(0.5, QColor(18, 40, 90));
    body.setColorAt(1.0, QColor(2, 6, 20));
    p.setBrush(body);
    p.drawEllipse(centre, r, r);
    // Darkens everything drawn so far toward the bottom edge, reaching alpha 120 there.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 120));
    p.fillRect(rect(), shade);
}

MainMenu::MainMenu(ShellEnv& env, QWidget* parent) : ModalScreen(parent), env_(env) {
    Game& g = env_.g;
    setObjectName("dlgMainSwitchboard");
    setIgnoresWindowSystemClose();  // no close of its own: a close from the window system changes nothing
    setWindowTitle("MAIN MENU");
    resize(1024, 768);

    // Each label is bold, white, top-centred and word-wrapped at fixed coordinates of the 1024 x
    // 768 layout.
    auto label = [this](const QString& text, int l, int t, int w, int h, double pt, const QString& fam) {
        auto* lab = new QLabel(text, this);
        widgets::place(lab, l, t, w, h);
        widgets::styleLabel(lab, Qt::white, fonts::font(fam, pt, true), Qt::AlignHCenter | Qt::AlignTop);
        lab->setWordWrap(true);
        return lab;
    };
    label("HALCYON", 124, 26, 776, 45, 36, fonts::kTitle);
    label("CORVANE", 124, 69, 776, 36, 20.25, fonts::kTitle);
    label("Version 1.0", 385, 100, 254, 17, 9, fonts::kText);
    label("A turn-based tactical battle between warships on a hex map", 262, 650, 500, 17, 8.25, fonts::kText);
    label("Play against the computer, with friends at one screen, or watch the computer play.\n"
          "Design your own ships and scenarios with the builders.",
          262, 672, 500, 44, 8.25, fonts::kText);

    imgMain = new StartupPicture(this);
    widgets::place(imgMain, 32, 114, 960, 540);
    // Lowered so the labels and buttons stay on top where the picture's area meets them.
    imgMain->lower();

    const QFont buttonFont = fonts::font(fonts::kTitle, 12, true);
    // All buttons share the row at y = 730; the colour is given as a BGR number for colourFromBgr.
    auto button = [&](const QString& caption, int l, int w, int32_t bgr) {
        auto* b = new QPushButton(caption, this);
        widgets::place(b, l, 730, w, 31);
        widgets::styleButton(b, colourFromBgr(bgr), buttonFont);
        return b;
    };
    cmdOpenShipBuilder = button("CREATE/EDIT SHIPS", 22, 290, 0xECC0BD);
    cmdOpenScenarioBuilder = button("CREATE/EDIT SCENARIOS", 312, 290, 0xECC0BD);
    cmdOptions = button("OPTIONS", 602, 100, 0x47A0D6);
    cmdExit = button("EXIT", 702, 100, 0x47A0D6);
    cmdBeginGame = button("BEGIN GAME", 802, 200, 0x47A0D6);

    // The builder hooks are optional; with none set the button only plays its sound.
    connect(cmdOpenShipBuilder, &QPushButton::clicked, this, [this] {
        modMainModule::subPlayDefaultButtonSound(env_.g);
        if (env_.hooks.openShipBuilder) env_.hooks.openShipBuilder();
    });
    connect(cmdOpenScenarioBuilder, &QPushButton::clicked, this, [this] {
        modMainModule::subPlayDefaultButtonSound(env_.g);
        if (env_.hooks.openScenarioBuilder) env_.hooks.openScenarioBuilder();
    });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { env_.g.screens().Options(); });
    connect(cmdExit, &QPushButton::clicked, this, &MainMenu::onExit);
    connect(cmdBeginGame, &QPushButton::clicked, this, &MainMenu::onBeginGame);

    centreOn(g.iScreenWidthPx, g.iScreenHeightPx);

    // A start-up picture chosen at random.
    const QDir dir(widgets::qpath(g.sBmpsPath / "Startup"));
    File1 = dir.entryList({"*.jpg*"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // With n pictures fnRandom is given n - 1 and its result truncated to an index; the check
    // below uses it only if it lies inside File1, so with no pictures nothing is loaded and
    // StartupPicture draws its own scene.
    const int k = static_cast<int>(g.fnRandom(static_cast<double>(File1.size()) - 1.0));
    if (k >= 0 && k < File1.size()) {
        chosenPicture = File1[k];
        imgMain->setPicture(QPixmap(dir.filePath(chosenPicture)));
    }
}

void MainMenu::onBeginGame() {
    Game& g = env_.g;
    modMainModule::subPlayDefaultButtonSound(g);
    // Reset before the chooser runs; the end-game screen sets it again when the player asks to
    // return to the menu.
    g.bReturnToMenu = false;
    {
        // The chooser runs its own modal loop inside this block and is destroyed before the menu
        // can finish.
        ScenarioChooser chooser(env_);
        chooser.exec();
    }
    // Without a scenario file name in the game the menu simply stays up.
    if (!g.sScenarioFileName.empty()) finish(kBeginGame);
}

// The outer loop ends the process when the menu returns kExit.
void MainMenu::onExit() {
    modMainModule::subPlayDefaultButtonSound(env_.g);
    finish(kExit);
}

// A close request ends the menu like EXIT, only without the button sound.
void MainMenu::closeRequested() { finish(kExit); }
