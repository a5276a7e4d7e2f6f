/*
 * Builds the box shown when no human-controlled ship remains, offering END GAME or OBSERVE. Each
 * button records a NoHumansChoice, read later through choice(), and finishes the box: END GAME
 * with 0, OBSERVE with 1 after setting the game mode and running the options screen over the box.
 * finishing plays the button sound on every finish, and the empty closeRequested leaves the two
 * buttons as the only way out. The buttons are clickable labels over button pictures, or over
 * painted gold gradients when those pictures are missing.
 */
#include "app/shell/no_humans_box.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/kit/fonts.h"
#include "game/game.h"
#include "app/kit/window_hints.h"

NoHumansBox::NoHumansBox(ShellEnv& env, QWidget* parent) : ModalScreen(parent), env_(env) {
    Game& g = env_.g;
    setObjectName("dlgNoHumansLeft");
    windowhints::keepOutOfTaskBar(this);
    resize(472, 280);
    setBackgroundPicture(widgets::screenPicture(g, "NoHumansLeft"));
    buttonPicture_ = widgets::screenPicture(g, "NoHumansButton");

    const QFont big = fonts::font(fonts::kTitle, 18, true);
    const QColor gold(242, 184, 62);
    Label1[0] = new QLabel("All human controllers are destroyed!", this);
    widgets::place(Label1[0], 8, 60, 455, 59);
    widgets::styleLabel(Label1[0], Qt::white, big, Qt::AlignCenter);
    labVictor = new QLabel("Would you like to end the simulation or observe", this);
    widgets::place(labVictor, 8, 122, 455, 56);
    widgets::styleLabel(labVictor, gold, big, Qt::AlignCenter);
    Label1[1] = new QLabel("the remainder of the battle?", this);
    widgets::place(Label1[1], 7, 177, 455, 45);
    widgets::styleLabel(Label1[1], gold, big, Qt::AlignCenter);
    // The heading line is shrunk to fit on its own, apart from the two gold lines.
    widgets::shrinkToFit(Label1[0]);
    widgets::shrinkToFitTogether({labVictor, Label1[1]});  // one sentence, one size

    const QFont buttonFont = fonts::font(fonts::kTitle, 14.25, true);
    cmdNegative = new LabelButton("END GAME", this);
    widgets::place(cmdNegative, 11, 228, 220, 40);
    cmdAffirm = new LabelButton("OBSERVE", this);
    widgets::place(cmdAffirm, 237, 228, 221, 40);
    for (LabelButton* b : {cmdNegative, cmdAffirm}) {
        widgets::styleLabel(b, Qt::black, buttonFont, Qt::AlignCenter);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(cmdNegative, &LabelButton::clicked, this, [this] {
        choice_ = NoHumansChoice::EndGame;
        finish(0);
    });
    // byGameMode is set to 1 before the options open; the options screen shows its status-bar
    // check only when byGameMode is non-zero.
    connect(cmdAffirm, &LabelButton::clicked, this, [this] {
        choice_ = NoHumansChoice::Observe;
        env_.g.byGameMode = 1;
        env_.g.screens().Options();  // over the box, which closes afterwards
        finish(1);
    });

    centreOn(g.iScreenWidthPx, g.iScreenHeightPx);
}

// A black fill, then a dark red-to-blue-to-black band inset by 3 px, framed by a 3 px grey line.
void NoHumansBox::paintBackdrop(QPainter& p) {
    p.fillRect(rect(), Qt::black);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0.0, QColor(30, 8, 8));
    band.setColorAt(0.5, QColor(4, 4, 16));
    band.setColorAt(1.0, Qt::black);
    p.fillRect(rect().adjusted(3, 3, -3, -3), band);
    p.setPen(QPen(QColor(128, 128, 128), 3));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void NoHumansBox::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Image2 and Image1: the button pictures under the two labels.
    for (const QRect r : {QRect(13, 228, 220, 40), QRect(239, 228, 220, 40)}) {
        if (!buttonPicture_.isNull()) {
            p.drawPixmap(r, buttonPicture_);
            continue;
        }
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0.0, QColor(250, 214, 130));
        fill.setColorAt(0.5, QColor(214, 160, 71));
        fill.setColorAt(1.0, QColor(150, 100, 30));
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(fill);
        // The half-pixel inset keeps the 1 px antialiased outline inside r rather than spread
        // across its edge.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

// Plays the sound for either button, whatever the result.
void NoHumansBox::finishing(int /*result*/) { modMainModule::subPlayDefaultButtonSound(env_.g); }
