/*
 * Builds the modal scenario chooser: the list of scenario files, a preview of the selected file
 * (name, description, ship table, small map), and the game-mode buttons. Selecting a row reads the
 * file into a fresh ScenarioRecord, and showPreview copies it into g.ScenarioData. The map view
 * holds a reference to g.ScenarioData, so each preview repaints from the data the chooser hands
 * back. LOAD SELECTED and BROWSE set sScenarioFileName and sScenarioFolder and finish with 1.
 * CANCEL, Esc and a close request clear both and finish with 0 or kClosed. finishing then stores
 * the checked mode in byGameMode.
 */
#include "app/kit/window_hints.h"
#include "app/shell/scenario_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_codes.h"
#include "app/kit/widgets.h"
#include "app/builders/builder_text.h"
#include "files/paths.h"
#include "files/scenario_file.h"
#include "game/game.h"

namespace {

const QColor kPanel(0, 4, 81);
const QColor kGrey(128, 128, 128);
const QColor kButton(214, 160, 71);

// Bold white caption label placed at (l, t) in the chooser's own coordinates.
QLabel* heading(QWidget* parent, const QString& text, int l, int t) {
    return widgets::textLabel(parent, text, Qt::white, fonts::font(fonts::kText, 8.25, true), l, t);
}

}  // namespace

// ---- map ---------------------------------------------------------------------

ScenarioMapView::ScenarioMapView(const ScenarioRecord& rec, QWidget* parent) : QWidget(parent), rec_(rec) {
    // The paint fills the whole rectangle with the panel colour, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Also used by the ship table, where a side outside 1..4 comes out white.
QColor ScenarioMapView::sideColour(int sideNumber) {
    switch (sideNumber) {
    case 1: return QColor(150, 150, 255);
    case 2: return QColor(255, 0, 0);
    case 3: return QColor(0, 255, 0);
    case 4: return QColor(255, 0, 255);
    default: return Qt::white;
    }
}

void ScenarioMapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPanel);
    // Hex dots: one pixel per hex of the map.
    p.setPen(QColor(150, 150, 150));
    // Each map unit is 7 pixels, and a hex centre lies at (7x+9, 7y+10). Even columns take even
    // rows 0..66, and the columns in between take odd rows 1..65, which staggers the dots into a
    // hex grid. For example, x=4, y=2 gives the dot (37, 24).
    for (int x = 0; x <= 52; x += 4)
        for (int y = 0; y <= 66; y += 2) p.drawPoint(7 * x + 9, 7 * y + 10);
    for (int x = 2; x <= 50; x += 4)
        for (int y = 1; y <= 65; y += 2) p.drawPoint(7 * x + 9, 7 * y + 10);

    QFont f = fonts::font(fonts::kSansSerif, 8.25, false);
    p.setFont(f);
    const QFontMetrics fm(f);
    // Only the 20 ship slots are read; the number drawn is the slot index counted from 1.
    for (int i = 0; i < 20; ++i) {
        const auto& s = rec_.ShipSlots[i];
        // Slots without a side 1..4 are not drawn on the map.
        if (s.SideNumber < 1 || s.SideNumber > 4) continue;
        p.setPen(sideColour(s.SideNumber));
        // The number's top-left corner sits 6 pixels left of and 6 pixels above the hex dot.
        p.drawText(QPoint(7 * s.Xpos + 3, 7 * s.Ypos + 4 + fm.ascent()), QString::number(i + 1));
    }
    for (const auto& m : rec_.MapElementSlots) {
        // An element slot with no file name is unused.
        if (m.FileName.empty()) continue;
        p.setPen(Qt::white);
        // The X marks a feature that blocks movement, drawn 3 pixels right of the ship-number spot
        // inside the same circle.
        if (m.BlocksMovementFlag) p.drawText(QPoint(7 * m.Xpos + 6, 7 * m.Ypos + 4 + fm.ascent()), "X");
        p.setBrush(Qt::NoBrush);
        // A radius-6 circle centred on the hex dot marks every used feature slot.
        p.drawEllipse(QPointF(7 * m.Xpos + 9, 7 * m.Ypos + 10), 6, 6);
    }
}

// ---- chooser -----------------------------------------------------------------

ScenarioChooser::ScenarioChooser(ShellEnv& env, QWidget* parent) : ModalScreen(parent), env_(env) {
    Game& g = env_.g;
    setObjectName("dlgChooseScenario");
    setIgnoresWindowSystemClose();  // no close of its own: a close from the window system changes nothing
    setWindowTitle("CHOOSE A SCENARIO");
    resize(1024, 768);
    windowhints::fixedSingleBorder(this);
    setBackgroundPicture(widgets::screenPicture(g, "ScenarioChooser"));

    labHeader = new QLabel("CHOOSE A SCENARIO", this);
    widgets::place(labHeader, 484, -2, 506, 42);
    widgets::styleLabel(labHeader, Qt::white, fonts::font(fonts::kTitle, 27.75, true), Qt::AlignCenter);

    labScenarioName = new QLabel("Scenario Name", this);
    widgets::place(labScenarioName, 33, 56, 665, 25);
    widgets::styleLabel(labScenarioName, Qt::white, fonts::font(fonts::kTitle, 14.25, true), Qt::AlignCenter);

    txtDescription = new QTextEdit(this);
    widgets::place(txtDescription, 34, 90, 666, 135);
    txtDescription->setReadOnly(true);
    txtDescription->setPlainText("description");
    txtDescription->setFrameStyle(QFrame::NoFrame);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescription->setFont(fonts::font(fonts::kText, 9, true));
    txtDescription->setStyleSheet("QTextEdit { color: rgb(242,184,62); background: rgb(0,4,81); }");

    heading(this, "MAP", 26, 241);
    // The view keeps a reference to g.ScenarioData and never a copy, so showPreview's assignment
    // is what it redraws.
    Picture1 = new ScenarioMapView(g.ScenarioData, this);
    widgets::place(Picture1, 26, 256, 390, 489);
    heading(this, "SHIPS", 427, 241);
    heading(this, "GAME MODE", 424, 643);
    heading(this, "SCENARIO LIST", 717, 46);

    const QFont modeFont = fonts::font(fonts::kTitle, 12, true);
    // The button index is the value stored in byGameMode: 0 PLAY, 1 OBSERVE, 2 Breeding.
    const char* modes[3] = {"PLAY", "OBSERVE", "Breeding"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(modes[i], this);
        Option1[i]->setFont(modeFont);
        Option1[i]->setStyleSheet(
            "QRadioButton { color: rgb(168,176,255); background: transparent; spacing: 8px; }"
            "QRadioButton::indicator { width: 12px; height: 12px; border: 2px solid rgb(168,176,255); border-radius: 8px;"
            " background: black; }"
            "QRadioButton::indicator:checked { background: rgb(168,176,255); }");
        Option1[i]->adjustSize();
        // The buttons are stacked 24 pixels apart, at y 673, 697 and 721.
        Option1[i]->move(478, 673 + 24 * i);
    }
    Option1[0]->setChecked(true);
    // The Breeding button is hidden, so from this screen only PLAY or OBSERVE can be picked.
    Option1[2]->hide();

    lbxScenarioFileList = new QListWidget(this);
    widgets::place(lbxScenarioFileList, 717, 65, 280, 531);
    lbxScenarioFileList->setFont(fonts::font(fonts::kText, 9, true));
    lbxScenarioFileList->setStyleSheet(
        "QListWidget { color: white; background: rgb(0,4,81); border: 2px solid rgb(128,128,128); }"
        "QListWidget::item:selected { color: black; background: rgb(214,160,71); }");

    const QFont buttonFont = fonts::font(fonts::kTitle, 12, true);
    cmdLoadSelected = new QPushButton(" LOAD SELECTED SCENARIO ", this);
    widgets::place(cmdLoadSelected, 717, 611, 280, 72);
    cmdBrowse = new QPushButton("BROWSE", this);
    widgets::place(cmdBrowse, 717, 684, 280, 31);
    cmdCancel = new QPushButton("CANCEL", this);
    widgets::place(cmdCancel, 717, 716, 280, 31);
    for (QPushButton* b : {cmdLoadSelected, cmdBrowse, cmdCancel}) widgets::styleButton(b, kButton, buttonFont);

    connect(cmdLoadSelected, &QPushButton::clicked, this, &ScenarioChooser::onLoadSelected);
    connect(cmdBrowse, &QPushButton::clicked, this, &ScenarioChooser::onBrowse);
    connect(cmdCancel, &QPushButton::clicked, this, &ScenarioChooser::onCancel);
    // This also fires when fillFileList selects row 0, so the first file is previewed (with a
    // button sound) as the chooser opens.
    connect(lbxScenarioFileList, &QListWidget::currentRowChanged, this, [this](int) {
        modMainModule::subPlayDefaultButtonSound(env_.g);
        subShowScenarioPreview();
    });

    // Placed centrally on the screen size that Load read from the primary screen.
    centreOn(g.iScreenWidthPx, g.iScreenHeightPx);
    // This is done last, because selecting row 0 triggers a preview that needs every label and the
    // map view in place.
    fillFileList();
}

void ScenarioChooser::fillFileList() {
    const QDir dir(widgets::qpath(env_.g.sScenariosPath));
    // "*.scn*" matches any extension starting with scn. Only readable files are listed, sorted by
    // name without regard to case.
    QStringList names = dir.entryList({"*.scn*"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) lbxScenarioFileList->addItem(n);
    // With an empty folder nothing is selected, so the labels keep their placeholder text and
    // g.ScenarioData is left unchanged.
    if (lbxScenarioFileList->count() > 0) lbxScenarioFileList->setCurrentRow(0);
}

void ScenarioChooser::subShowScenarioPreview() {
    Game& g = env_.g;
    const QListWidgetItem* item = lbxScenarioFileList->currentItem();
    // With no current item the previous preview stays.
    if (!item) return;
    ScenarioRecord rec;
    recio::ReadStatus read;
    // A file that cannot be read previews as an empty scenario.
    if (const auto path = paths::safeJoin(g.sScenariosPath, item->text().toStdString()))
        read = readScenarioFile(*path, rec);
    showPreview(rec, damageNote(item->text(), read));
}

// For a damaged file, what the preview says instead of its contents; "" otherwise.
QString ScenarioChooser::damageNote(const QString& name, const recio::ReadStatus& read) {
    if (!read.damaged()) return {};
    // The sentence from damageSentence is followed by a note that the file cannot be played.
    return buildertext::damageSentence("scenario file", name, read) + " It cannot be played.";
}

void ScenarioChooser::showPreview(const ScenarioRecord& rec, const QString& damage) {
    Game& g = env_.g;
    // The record is copied even for a damaged file, so the map shows whatever was read while the
    // text shows the damage note.
    g.ScenarioData = rec;

    shipLines_.clear();
    labScenarioName->setText(damage.isEmpty() ? QString::fromStdString(g.ScenarioData.ScenarioName) : "DAMAGED FILE");
    txtDescription->setPlainText(damage.isEmpty() ? QString::fromStdString(g.ScenarioData.ScenarioDescription) : damage);
    // A damage note leaves the table empty, showing only its column headings.
    for (int i = 0; i < 20 && damage.isEmpty(); ++i) {
        const auto& s = g.ScenarioData.ShipSlots[i];
        // "NONE" marks an empty ship slot. Class names are cut to 22 characters to fit the CLASS
        // column.
        if (s.ShipFileName == "NONE") continue;
        shipLines_.push_back({QString::number(i + 1), QString::fromStdString(s.ShipFileName).left(22),
                              QString::number(s.Facing), ScenarioMapView::sideColour(s.SideNumber)});
    }
    // update() redraws the ship table, which this widget paints itself; the map view needs its own
    // update.
    update();
    Picture1->update();
}

void ScenarioChooser::paintEvent(QPaintEvent* e) {
    // The base paint runs first, so the frames and the table are drawn over what it paints.
    ModalScreen::paintEvent(e);
    QPainter p(this);
    // Frames of the scenario panel, the ship table and the game mode.
    p.fillRect(QRect(26, 51, 681, 184), kPanel);
    p.setPen(QPen(kGrey, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(27, 52, 679, 182));
    // The box is inset by 1 pixel on every side: {425,260,283,368} becomes left 426, top 261, 281
    // by 366. The alpha of 150 lets the background show through.
    p.fillRect(kShipsBox.adjusted(1, 1, -1, -1), QColor(0, 0, 0, 150));
    p.drawRect(kShipsBox.adjusted(1, 1, -1, -1));
    p.fillRect(QRect(425, 663, 280, 81), QColor(0, 0, 0, 150));
    p.drawRect(QRect(425, 663, 280, 81));

    // The ship table.
    const QFont f = fonts::font(fonts::kText, 8.25, true);
    p.setFont(f);
    const QFontMetrics fm(f);
    // Columns: "#" at x0, CLASS 27 pixels right of it, Heading 187 pixels right.
    const int x0 = kShipsBox.left() + 2;
    // The first baseline is 2 pixels below the box top plus the ascent, and each ship line is one
    // font height lower.
    int y = kShipsBox.top() + 2 + fm.ascent();
    p.setPen(Qt::white);
    p.drawText(x0, y, "#");
    p.drawText(x0 + 27, y, "CLASS");
    p.drawText(x0 + 187, y, "Heading");
    for (const auto& line : shipLines_) {
        y += fm.height();
        p.setPen(line.colour);
        // Numbers start 3 pixels left of the "#" heading.
        p.drawText(x0 - 3, y, line.number);
        p.drawText(x0 + 27, y, line.className);
        p.drawText(x0 + 187, y, line.facing);
    }
}

void ScenarioChooser::onLoadSelected() {
    modMainModule::subPlayDefaultButtonSound(env_.g);
    const QListWidgetItem* item = lbxScenarioFileList->currentItem();
    // With no item selected the name is empty, and the chooser still finishes with 1.
    env_.g.sScenarioFileName = item ? item->text().toStdString() : std::string();
    // A cleared folder marks the name as one from the scenarios folder; only BROWSE sets a folder
    // of its own.
    env_.g.sScenarioFolder.clear();
    finish(1);
}

void ScenarioChooser::onBrowse() {
    Game& g = env_.g;
    modMainModule::subPlayDefaultButtonSound(g);
    ICommonDialog::FileRequest r;
    r.title = "Browse for scenario file";
    r.folder = widgets::qpath(g.sScenariosPath);
    // The filter is a description and a pattern separated by "|", as ICommonDialog takes it.
    r.filter = "Scenarios (*.scn*)|*.scn";
    const auto chosen = env_.dialogs.openFile(r);
    // A cancelled or empty choice leaves the chooser open.
    if (!chosen || chosen->isEmpty()) return;
    const QFileInfo info(*chosen);
    const QString name = info.fileName();
    if (name.isEmpty()) return;
    // The chosen file itself is previewed and handed to set-up, wherever it lies.
    const std::filesystem::path folder =
        info.isAbsolute() ? std::filesystem::path(info.absolutePath().toStdU16String()) : g.sScenariosPath;
    ScenarioRecord rec;
    recio::ReadStatus read;
    if (const auto path = paths::safeJoin(folder, name.toStdString())) read = readScenarioFile(*path, rec);
    // Previewing before finishing is what leaves g.ScenarioData holding the browsed file.
    showPreview(rec, damageNote(name, read));
    g.sScenarioFileName = name.toStdString();
    g.sScenarioFolder = folder;
    finish(1);
}

void ScenarioChooser::onCancel() {
    modMainModule::subPlayDefaultButtonSound(env_.g);
    env_.g.sScenarioFileName.clear();
    env_.g.sScenarioFolder.clear();
    finish(0);
}

void ScenarioChooser::keyDown(int keyCode, int /*shiftMask*/) {
    // The chooser does not preview its controls' keys.
    if (keyCode == keys::kEscape && screenHoldsFocus()) {
        env_.g.sScenarioFileName.clear();
        env_.g.sScenarioFolder.clear();
        finish(0);
    }
}

void ScenarioChooser::closeRequested() {
    env_.g.sScenarioFileName.clear();
    env_.g.sScenarioFolder.clear();
    // A close request clears the choice like CANCEL but finishes with kClosed.
    finish(ModalScreen::kClosed);
}

void ScenarioChooser::finishing(int /*result*/) {
    // This runs on every finish, cancel included. byGameMode takes the index of the checked
    // button, and one is checked from construction.
    for (uint8_t i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) env_.g.byGameMode = i;
}
