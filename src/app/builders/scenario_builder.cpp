/*
 * Builds a modal screen for editing one scenario: a title, a description, four side colours, ten
 * map features and twenty ship rows, with a hex-map preview and per-side totals. Edits to the ship
 * rows go straight into the ship slots of g_.ScenarioData, while feature edits go into
 * EditMapElements and reach the record only when fillRecordFromScreen runs before SAVE. LOAD and
 * CLEAR read a file into g_.ScenarioData, and showScenario then pushes it into the widgets. Texts
 * shown by LOAD are remembered in kept_ so that an untouched box is written back exactly as read.
 * buildScreen must run before open, which fills lists that only exist after the widgets do.
 */
#include "app/builders/scenario_builder.h"

#include <QDir>
#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "app/builders/builder_text.h"
#include "app/display/picture_store.h"
#include "app/kit/colour.h"
#include "app/kit/common_dialog.h"
#include "app/kit/fonts.h"
#include "files/paths.h"
#include "files/ship_file.h"
#include "rules/main_module.h"
#include "rules/numeric.h"
#include "shell/options.h"
#include "shell/setup.h"

namespace {

constexpr const char* kRowFont = "Abadi MT Condensed Light";
const QColor kRowGrey(192, 192, 192);
const QColor kFactorGrey(64, 64, 64);
const QColor kButtonFace(189, 192, 236);
const QColor kButtonHover(222, 224, 245);
const QString kScenarioFilter = "Scenario Files (*.scn*)|*.scn";
const QString kColourTip =
    "Click the colored area to set a side's color (click on the heading to reset to default)";
// Packed in the file's colour order and converted with colourFromBgr for display. Side s (0..3)
// uses entry s, both here and in lDefaultSideColor.
constexpr int32_t kDefaultSideColours[4] = {0xFF9696, 0x9696FF, 0x96FF96, 0xFF96FF};  // &H00BBGGRR
// Window geometry is saved in twips: 15 twips per pixel, so a 1020-pixel width is stored as 15300.
constexpr int kTwipsPerPixel = 15;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// "##0.0": one decimal, at least one digit before the point.
QString factorText(double v) { return QString::number(v, 'f', 1); }

// A row's whole column or row number: the text's leading number, rounded.
int wholeOf(const QString& text) { return static_cast<int>(num::roundToInt(buildertext::leadingValue(text))); }

// The empty scenario, for a program folder that lacks its own.
ScenarioRecord builtInBlank() {
    // A default record with each ship slot set to "NONE", heading 1, and the four default side
    // colours. onClear falls back to it when Blank.scn cannot be read.
    ScenarioRecord r;
    for (auto& s : r.ShipSlots) {
        s.ShipFileName = "NONE";
        s.Facing = 1;
    }
    for (int i = 0; i < 4; ++i) r.SideColor[i] = kDefaultSideColours[i];
    return r;
}

// Keying the rule on the widget's own class name keeps it from reaching child widgets of other
// classes. The second rule keeps a combo box's popup list black on white whatever the row colour
// is.
void setBackground(QWidget* w, const QColor& bg, const QColor& fg = Qt::black) {
    const QString cls = w->metaObject()->className();
    w->setStyleSheet(QString("%1 { background: %2; color: %3; border: none; }"
                             "QComboBox QAbstractItemView { background: white; color: black; }")
                         .arg(cls, bg.name(), fg.name()));
}

}  // namespace

// ---- map preview -------------------------------------------------------------------

ScenarioPreview::ScenarioPreview(const ScenarioRecord& rec, const std::array<MapElementClass, 10>& features,
                                 QWidget* parent)
    : QWidget(parent), rec_(rec), features_(features) {
    // The paint handler fills every pixel with black first, so Qt does not need to clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kMapWidth + kMarginWidth, kHeight);
}

// X positions are doubled columns and Y positions are rows, so every position maps to pixel
// 7*pos+10. For example, column 3 (Xpos 6) and row 5 give the point (52, 45).
void ScenarioPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(rect(), Qt::black);
    // One dot per hex of columns 0..26 (X is the doubled column).
    p.setPen(QColor(150, 150, 150));
    // Even columns (x a multiple of 4) carry dots on even rows. The second loop puts dots for odd
    // columns (x = 2 mod 4) on odd rows, which gives the hex layout that fnValidateScenario's
    // parity rule matches.
    for (int x = 0; x <= 52; x += 4)
        for (int y = 0; y <= 66; y += 2) p.drawPoint(7 * x + 10, 7 * y + 10);
    for (int x = 2; x <= 50; x += 4)
        for (int y = 1; y <= 65; y += 2) p.drawPoint(7 * x + 10, 7 * y + 10);

    // Narrow digits: a ship number in column 27 ends inside the map field.
    QFont f = fonts::font("Arial Narrow", 8.25, false);
    // The box's left edge is clamped to 0, and TextDontClip lets a label spill past the 40x20 box
    // instead of being cut off.
    auto text = [&](int x, int y, const QString& s) {
        p.drawText(QRect(std::max(0, x), y, 40, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    };
    p.setFont(f);
    p.setPen(Qt::white);
    // Labels appear on even columns only (x/2 = 0, 2, ..., 26). From column 10 on (x >= 20),
    // two-digit labels start 3 pixels further left so they stay centred under their dot.
    for (int x = 0; x <= 52; x += 4) text(x >= 20 ? 7 * x + 1 : 7 * x + 4, 482, QString::number(x / 2));
    // The row numbers stand in the margin right of the map field, clear of
    // anything drawn in the last column.
    for (int y = 0; y <= 66; y += 2) text(kRowNumberX, 7 * y + 3, QString::number(y));

    QFont bold = f;
    bold.setBold(true);
    p.setFont(bold);
    // Ship numbers are drawn in bold and in their side's colour. A slot with no file name or a
    // side outside 1..4 is left off the map.
    for (int i = 0; i < 20; ++i) {
        const auto& s = rec_.ShipSlots[i];
        if (s.ShipFileName.empty() || s.SideNumber < 1 || s.SideNumber > 4) continue;
        p.setPen(colourFromBgr(rec_.SideColor[s.SideNumber - 1]));
        const int n = i + 1;
        // Two-digit numbers start 5 pixels further left than single digits. Ship 12 at Xpos 6,
        // Ypos 5, for example, is drawn from (40, 39).
        text(n < 10 ? 7 * s.Xpos + 3 : 7 * s.Xpos - 2, 7 * s.Ypos + 4, QString::number(n));
    }

    p.setFont(f);
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    // A feature with no picture file is skipped. Every other feature gets its number and a circle
    // of radius 7 centred on its hex, and the number 10 is shifted left because it is wider.
    for (int i = 0; i < 10; ++i) {
        const auto& m = features_[i];
        if (m.FileName.empty()) continue;
        const int n = i + 1;
        text(n == 10 ? 7 * m.Xpos + 1 : 7 * m.Xpos + 4, 7 * m.Ypos + 4, QString::number(n));
        p.drawEllipse(QPoint(7 * m.Xpos + 10, 7 * m.Ypos + 10), 7, 7);
    }
}

// ---- the screen --------------------------------------------------------------------

ScenarioBuilder::ScenarioBuilder(Game& g, ICommonDialog& dialogs, QWidget* parent)
    : ModalScreen(parent), g_(g), dialogs_(dialogs) {
    setObjectName("frmScenarioBuilder");
    setWindowTitle("SCENARIO BUILDER");
    resize(1020, 768);
    setBackgroundPicture(widgets::screenPicture(g_, "ScenarioBuilder"));
    // The length limit is applied after buildScreen, so it reaches every line edit the screen
    // creates, including the read-only factor and total boxes.
    buildScreen();
    // A box holds as much as a string of the file: 65535 characters.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setMaxLength(65535);
    // open fills the lists and pushes the defaults into the ship slots. It needs every widget from
    // buildScreen to exist already.
    open();
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
}

// Creates every control at a fixed pixel position on the 1020x768 screen and wires its signals.
// The lambdas below share the fonts and styling, and each widget is parented to this screen.
void ScenarioBuilder::buildScreen() {
    const QFont labelFont = fonts::font(fonts::kTitle, 8, true);
    const QFont rowFont = fonts::font(kRowFont, 9, true);
    auto label = [&](const QString& text, int x, int y, int w = 0, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
        auto* l = new QLabel(text, this);
        widgets::styleLabel(l, Qt::white, labelFont, align);
        l->adjustSize();
        if (w > 0) l->resize(w, l->height());
        l->move(x, y);
        return l;
    };
    auto frame = [&](const QString& heading, int x, int y, int w, int h) {
        auto* f = new QLabel(this);
        widgets::place(f, x, y, w, h);
        f->setStyleSheet("QLabel { background: rgba(0, 6, 24, 190); border: 1px solid rgb(90, 110, 160); }");
        widgets::textLabel(this, heading, Qt::white, fonts::font(fonts::kTitle, 6.75, true), x + 5, y + 1);
    };
    auto lineBox = [&](int x, int y, int w, int h) {
        auto* e = new QLineEdit(this);
        widgets::place(e, x, y, w, h);
        e->setFont(rowFont);
        e->setFrame(false);
        return e;
    };
    auto list = [&](const QStringList& items, bool editable, int x, int y, int w, int h) {
        auto* c = new QComboBox(this);
        c->setEditable(editable);
        // With NoInsert, text typed into the class box never becomes a new list entry. It stays
        // only as the box's current text, and LOAD also uses it to show class names the list
        // lacks.
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(items);
        widgets::place(c, x, y, w, h);
        c->setFont(rowFont);
        return c;
    };

    auto* heading = new QLabel("SCENARIO BUILDER", this);
    widgets::styleLabel(heading, Qt::white, fonts::font(fonts::kTitle, 36, true), Qt::AlignHCenter | Qt::AlignTop);
    widgets::place(heading, 401, -7, 594, 62);
    widgets::shrinkToFit(heading);

    // Title and description.
    label("TITLE", 30, 37);
    txtScenName = new QLineEdit("Scenario Title", this);
    widgets::place(txtScenName, 31, 57, 561, 28);
    txtScenName->setFont(fonts::font(fonts::kText, 11, true));
    label("DESCRIPTION", 31, 91);
    txtScenDescription = new QPlainTextEdit("Scenario description", this);
    widgets::place(txtScenDescription, 31, 111, 561, 43);
    txtScenDescription->setFont(fonts::font(fonts::kText, 9, false));
    txtScenDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtScenDescription->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtScenDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QWidget* w : std::initializer_list<QWidget*>{txtScenName, txtScenDescription})
        w->setStyleSheet(QString("%1 { color: white; background: rgba(8, 16, 48, 230); border: 1px solid rgb(90, 110, 160); }")
                             .arg(w->metaObject()->className()));

    // Side colours.
    frame("SIDE COLORS", 33, 173, 184, 54);
    // Side s has its heading at headX[s] and its colour box at boxX[s]. Clicking the box picks a
    // new colour, and clicking the heading restores the default.
    const int headX[4] = {37, 81, 124, 164}, boxX[4] = {40, 83, 126, 169};
    for (int s = 0; s < 4; ++s) {
        labSideHead[s] = new LabelButton(QString("Side %1").arg(s + 1), this);
        widgets::styleLabel(labSideHead[s], Qt::white, fonts::font(kRowFont, 8, true));
        widgets::place(labSideHead[s], headX[s], 184, 44, 14);
        labSideHead[s]->setCursor(Qt::PointingHandCursor);
        labSideColor[s] = new LabelButton(this);
        widgets::place(labSideColor[s], boxX[s], 199, 40, 20);
        labSideColor[s]->setToolTip(kColourTip);
        labSideHead[s]->setToolTip(kColourTip);
        labSideColor[s]->setCursor(Qt::PointingHandCursor);
        connect(labSideColor[s], &LabelButton::clicked, this, [this, s] { onSideColourClicked(s); });
        connect(labSideHead[s], &LabelButton::clicked, this, [this, s] { onSideHeadClicked(s); });
    }

    // Map features.
    frame("MAP FEATURES", 235, 173, 356, 54);
    const QFont smallFont = fonts::font(kRowFont, 7.5, true);
    auto small = [&](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        widgets::styleLabel(l, Qt::white, smallFont, Qt::AlignHCenter | Qt::AlignTop);
        widgets::place(l, x, y, w, 12);
    };
    small("NUM", 243, 184, 34);
    small("File Name", 278, 184, 152);
    small("X", 430, 184, 24);
    small("Y", 454, 184, 24);
    small("Block", 482, 183, 30);
    small("Move", 482, 193, 30);
    small("Block", 514, 183, 30);
    small("Wpns", 514, 193, 30);
    QStringList numbers;
    for (int i = 1; i <= 10; ++i) numbers << QString::number(i);
    cmbMapElementID = list(numbers, false, 243, 196, 34, 24);
    cmbMapElementFilename = list({"NONE"}, false, 278, 196, 152, 24);
    txbMapElementXPos = lineBox(430, 195, 26, 24);
    txbMapElementYPos = lineBox(454, 195, 26, 24);
    // The event filter lets eventFilter run onMapXLeft or onMapYLeft when focus leaves these
    // boxes, so a typed position is checked and stored only on leaving.
    for (QLineEdit* e : {txbMapElementXPos, txbMapElementYPos}) {
        e->setAlignment(Qt::AlignCenter);
        setBackground(e, Qt::white);
        e->installEventFilter(this);
    }
    for (QComboBox* c : {cmbMapElementID, cmbMapElementFilename}) setBackground(c, Qt::white);
    // Focus leaving the feature number list reloads that feature into the controls through
    // eventFilter, in addition to the activated signal below.
    cmbMapElementID->installEventFilter(this);
    chkMapElementBlockMove = new QCheckBox(this);
    widgets::place(chkMapElementBlockMove, 491, 205, 16, 16);
    chkMapElementBlockWpns = new QCheckBox(this);
    widgets::place(chkMapElementBlockWpns, 523, 205, 16, 16);
    for (QCheckBox* c : {chkMapElementBlockMove, chkMapElementBlockWpns})
        c->setStyleSheet("QCheckBox { background: transparent; }"
                         "QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid white; background: black; }"
                         "QCheckBox::indicator:checked { background: white; }");
    imgMapElementThumbnail = new FramedPicture(QColor(160, 160, 160), this);
    widgets::place(imgMapElementThumbnail, 547, 184, 39, 39);

    connect(cmbMapElementID, &QComboBox::activated, this, [this] { subShowMapElement(); });
    connect(cmbMapElementFilename, &QComboBox::activated, this, [this] { onMapFileChosen(); });
    // Both flags are written to the feature the number list shows at the moment of the toggle.
    // subShowMapElement's setChecked calls pass through here too, writing back the value they just
    // read.
    connect(chkMapElementBlockMove, &QCheckBox::toggled, this, [this](bool on) {
        EditMapElements[cmbMapElementID->currentIndex()].BlocksMovementFlag = on;
    });
    connect(chkMapElementBlockWpns, &QCheckBox::toggled, this, [this](bool on) {
        EditMapElements[cmbMapElementID->currentIndex()].BlocksWeaponsFlag = on;
    });

    // Ship table.
    const struct { const char* head; int x, w; } cols[] = {
        {"#", 15, 26},           {"SIDE", 43, 35},  {"SHIP CLASS", 79, 140}, {"SHIP NAME", 219, 100},
        {"CAPTAIN NAME", 318, 85}, {"X", 402, 26},  {"Y", 427, 26},          {"HEAD", 453, 35},
        {"WDF", 490, 35},        {"D", 524, 35},    {"CE/100", 557, 37}};
    for (const auto& c : cols) {
        auto* l = new QLabel(c.head, this);
        widgets::styleLabel(l, Qt::white, smallFont, Qt::AlignHCenter | Qt::AlignBottom);
        widgets::place(l, c.x, 240, c.w, 15);
    }
    // Twenty rows, 24 pixels apart, starting at y=256, so row 20 sits at y=712. Each row holds
    // side, class, ship name, captain, X, Y, heading, and three read-only factor boxes.
    for (int i = 0; i < 20; ++i) {
        const int y = 256 + 24 * i, h = 23;
        labRow[i] = new QLabel(QString::number(i + 1), this);
        widgets::styleLabel(labRow[i], Qt::white, rowFont, Qt::AlignRight | Qt::AlignVCenter);
        widgets::place(labRow[i], 12, y, 28, h);
        cmbSide[i] = list({"0", "1", "2", "3", "4"}, false, 43, y, 35, h);
        cmbShipFileName[i] = list({"NONE"}, true, 79, y, 140, h);
        ShipNameText[i] = lineBox(219, y, 100, h);
        CaptNameText[i] = lineBox(318, y, 85, h);
        Text3[i] = lineBox(402, y, 26, h);
        Text4[i] = lineBox(427, y, 26, h);
        cmbFacing[i] = list({"1", "2", "3", "4", "5", "6"}, false, 453, y, 35, h);
        txbWDF[i] = lineBox(490, y, 35, h);
        txbDefense[i] = lineBox(524, y, 35, h);
        txbCE[i] = lineBox(557, y, 37, h);
        for (QLineEdit* e : {Text3[i], Text4[i], txbWDF[i], txbDefense[i], txbCE[i]}) e->setAlignment(Qt::AlignCenter);
        // WDF, D and CE/100 are only ever set by the code (subUpdateShipFactors), so they accept
        // neither focus nor typing.
        for (QLineEdit* e : {txbWDF[i], txbDefense[i], txbCE[i]}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            setBackground(e, kFactorGrey, Qt::white);
            e->setText("0");
        }
        ShipNameText[i]->setText(QString("Ship %1").arg(i + 1));
        CaptNameText[i]->setText(QString("Captain %1").arg(i + 1));
        Text3[i]->setText("0");
        Text4[i]->setText("0");
        connect(Text3[i], &QLineEdit::textChanged, this, [this, i] { onRowXChanged(i); });
        connect(Text4[i], &QLineEdit::textChanged, this, [this, i] { onRowYChanged(i); });
        // Forgetting the kept side means a side picked by hand replaces any out-of-range side
        // number that LOAD remembered for this row.
        connect(cmbSide[i], &QComboBox::activated, this, [this, i] {
            kept_.forget(cmbSide[i]);
            onSideChanged(i);
            reportDamagedShips();
        });
        connect(cmbShipFileName[i], &QComboBox::activated, this, [this, i] {
            onClassChosen(i);
            reportDamagedShips();
        });
        // Each edit of the class text, typed or chosen, checks whether the row still holds the
        // ship whose objective flags were loaded.
        connect(cmbShipFileName[i], &QComboBox::editTextChanged, this, [this, i] { keepFlagsWithTheirShip(i); });
    }

    // Map preview.
    Picture1 = new ScenarioPreview(g_.ScenarioData, EditMapElements, this);
    widgets::place(Picture1, 600, 57, ScenarioPreview::kMapWidth + ScenarioPreview::kMarginWidth,
                   ScenarioPreview::kHeight);

    // Totals.
    frame("TOTALS", 603, 576, 233, 159);
    const int totX[3] = {649, 709, 769};
    const char* totHead[3] = {"WDF", "D", "CE"};
    for (int c = 0; c < 3; ++c) {
        auto* l = new QLabel(totHead[c], this);
        widgets::styleLabel(l, Qt::white, labelFont, Qt::AlignHCenter | Qt::AlignBottom);
        widgets::place(l, totX[c], 596, 60, 18);
    }
    // Four total rows, one per side, 24 pixels apart from y=616. They start grey, and
    // subColorShipRow repaints a side's row once a ship row takes that side.
    for (int s = 0; s < 4; ++s) {
        const int y = 616 + 24 * s;
        label(QString("SIDE %1").arg(s + 1), 610, y + 5);
        txbTotalWDF_Side[s] = lineBox(totX[0], y, 60, 24);
        txbTotalD_Side[s] = lineBox(totX[1], y, 60, 24);
        txbTotalCE_Side[s] = lineBox(totX[2], y, 60, 24);
        for (QLineEdit* e : {txbTotalWDF_Side[s], txbTotalD_Side[s], txbTotalCE_Side[s]}) {
            e->setAlignment(Qt::AlignCenter);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            setBackground(e, kRowGrey);
        }
        totalsColour_[s] = kRowGrey;
    }

    // Buttons.
    const QFont buttonFont = fonts::font(fonts::kTitle, 14.25, true);
    // Every button sits in the right-hand column at x=852. Pressed buttons draw a darker face, and
    // a focused one gets a white border.
    auto button = [&](const QString& caption, int y, int h) {
        auto* b = new QPushButton(caption, this);
        widgets::place(b, 852, y, 150, h);
        b->setFont(buttonFont);
        b->setStyleSheet(QString("QPushButton { background: %1; color: black; border: 1px solid %3; border-radius: 3px; }"
                                 "QPushButton:hover { background: %2; }"
                                 "QPushButton:pressed { background: %3; }"
                                 "QPushButton:focus { border: 1px solid white; }")
                             .arg(kButtonFace.name(), kButtonHover.name(), kButtonFace.darker(140).name()));
        return b;
    };
    cmdClear = button("CLEAR", 565, 27);
    cmdSave = button("SAVE", 593, 27);
    cmdLoad = button("LOAD", 621, 27);
    cmdExit = button("EXIT", 649, 87);
    connect(cmdClear, &QPushButton::clicked, this, &ScenarioBuilder::onClear);
    connect(cmdSave, &QPushButton::clicked, this, &ScenarioBuilder::onSave);
    connect(cmdLoad, &QPushButton::clicked, this, &ScenarioBuilder::onLoad);
    connect(cmdExit, &QPushButton::clicked, this, &ScenarioBuilder::onExit);
}

// Opening: default colours, the offered classes and pictures, empty features, every row without a side.
void ScenarioBuilder::open() {
    // The default colours go to lDefaultSideColor for later resets, to the record, and to
    // boxColour_ for sideBoxColour.
    for (int s = 0; s < 4; ++s) {
        lDefaultSideColor[s] = kDefaultSideColours[s];
        g_.ScenarioData.SideColor[s] = kDefaultSideColours[s];
        boxColour_[s] = colourFromBgr(kDefaultSideColours[s]);
    }
    const QDir ships(widgets::qpath(g_.sShipsPath));
    // Class names are the readable .shp files of the ships folder, sorted by name without regard
    // to case, with the four-character ".shp" removed.
    for (const QString& f : ships.entryList({"*.shp"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        shipClasses << buildertext::dropLast(f, 4);
    const QDir pictures(widgets::qpath(subFolder(g_.sBmpsPath, "MapElements")));
    mapPictures = pictures.entryList({"*.bmp"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);

    // The features start blank, each holding its own index 0..9 as its ID.
    for (int k = 0; k < 10; ++k) {
        EditMapElements[k] = MapElementClass{};
        EditMapElements[k].ID = static_cast<uint8_t>(k);
    }
    // The classes are appended after "NONE", so index 0 always means no ship.
    for (int i = 0; i < 20; ++i) {
        cmbShipFileName[i]->addItems(shipClasses);
        cmbShipFileName[i]->setCurrentIndex(0);
        cmbSide[i]->setCurrentIndex(0);
        // With side index 0, onSideChanged paints the row grey and zeroes its factors. The two
        // calls below store position 0 in the slot, matching the "0" the boxes show.
        onSideChanged(i);
        cmbFacing[i]->setCurrentIndex(0);
        // The row's position boxes read "0": the slot starts there too.
        onRowXChanged(i);
        onRowYChanged(i);
    }
    cmbMapElementFilename->addItems(mapPictures);
    cmbMapElementID->setCurrentIndex(0);
    subShowMapElement();
    subDrawMap();
}

// Returns the colour last set for side 0..3 by open or subDrawMap. side is not range-checked.
QColor ScenarioBuilder::sideBoxColour(int side) const { return boxColour_[side]; }

// ---- the ship table ----------------------------------------------------------------

void ScenarioBuilder::setRowText(QLineEdit* box, const QString& text) {
    // Blocking signals keeps setText from starting onRowXChanged or onRowYChanged, so the caller
    // decides when the slot is updated.
    const QSignalBlocker block(box);
    box->setText(text);
}

// Reads the leading number of the X box as a column 0..27 and stores twice it in the slot. An
// out-of-range value resets the box, and since setText emits textChanged, this method runs again
// with the new text. For example, "30" becomes "27" and then Xpos 54, while "13.6" stores 28.
void ScenarioBuilder::onRowXChanged(int row) {
    auto& slot = g_.ScenarioData.ShipSlots[row];
    const double v = buildertext::leadingValue(Text3[row]->text());
    if (v < 0) Text3[row]->setText("0");
    else if (v > 27) Text3[row]->setText("27");
    else slot.Xpos = static_cast<uint8_t>(2 * num::roundToInt(v));  // a whole column: stays on a hex
    // The slot's side is refreshed from the side list at the same time, so the preview colours the
    // ship correctly.
    slot.SideNumber = num::satU8(wholeOf(cmbSide[row]->currentText()));
    subDrawMap();
}

// Same as onRowXChanged for the row number 0..66, stored undoubled. For example, "70" resets the
// box to "66" and the re-entry stores Ypos 66.
void ScenarioBuilder::onRowYChanged(int row) {
    auto& slot = g_.ScenarioData.ShipSlots[row];
    const double v = buildertext::leadingValue(Text4[row]->text());
    if (v < 0) Text4[row]->setText("0");
    else if (v > 66) Text4[row]->setText("66");
    else slot.Ypos = static_cast<uint8_t>(num::roundToInt(v));
    slot.SideNumber = num::satU8(wholeOf(cmbSide[row]->currentText()));
    subDrawMap();
}

// The builder has no control for the objective flags: they belong to the ship
// LOAD put in the row. A new class or side drops them for good; names,
// position and heading keep them.
void ScenarioBuilder::keepFlagsWithTheirShip(int row) {
    // flagClass_ and flagSide_ hold the class text and side index that showScenario recorded for
    // the row. While showScenario is filling rows (showing_), nothing is cleared. After that, any
    // difference clears all three flags, and choosing the old class or side again does not bring
    // them back.
    auto& slot = g_.ScenarioData.ShipSlots[row];
    const bool sameShip =
        cmbShipFileName[row]->currentText() == flagClass_[row] && cmbSide[row]->currentIndex() == flagSide_[row];
    if (showing_ || sameShip) return;
    slot.PrimaryFlag = 0;
    slot.UniqueFlag = 0;
    slot.EscapeFlag = 0;
}

// The row is recoloured before the side is stored, and the flags are checked before the class is
// written, so a new side drops the flags loaded with the row.
void ScenarioBuilder::onSideChanged(int row) {
    subColorShipRow(row);
    auto& slot = g_.ScenarioData.ShipSlots[row];
    // An index of -1 (nothing selected) is stored as side 0.
    slot.SideNumber = static_cast<uint8_t>(std::max(0, cmbSide[row]->currentIndex()));
    keepFlagsWithTheirShip(row);
    const QString cls = cmbShipFileName[row]->currentText();
    // Only a row with a class and a side takes a file name and factors; otherwise its factors
    // count 0. This path sets sngShipWDF and sngShipDF without rewriting the factor boxes or the
    // totals, which only subUpdateShipFactors does.
    if (!cls.isEmpty() && slot.SideNumber != 0) {
        slot.ShipFileName = cls.toStdString();
        sngShipWDF[row] = fnGetShipWDF(row);
        sngShipDF[row] = fnGetShipDefenseFactor(row);
    } else {
        sngShipWDF[row] = 0;
        sngShipDF[row] = 0;
    }
    subDrawMap();
}

// A chosen class stores the file name and refreshes the row's factors and all totals, but only
// once the row has a side; with side 0 the factors drop to 0.
void ScenarioBuilder::onClassChosen(int row) {
    keepFlagsWithTheirShip(row);
    auto& slot = g_.ScenarioData.ShipSlots[row];
    const QString cls = cmbShipFileName[row]->currentText();
    if (!cls.isEmpty() && slot.SideNumber != 0) {
        slot.ShipFileName = cls.toStdString();
        subUpdateShipFactors(row);
    } else {
        sngShipWDF[row] = 0;
        sngShipDF[row] = 0;
    }
    subDrawMap();
}

// The ship file of the row's slot; `found` false when the slot has no ship or the file cannot be read.
ShipFileRecord ScenarioBuilder::readShipFile(int row, bool& found) const {
    // Slots named "NONE" or empty have no file. A name that paths::safeJoin refuses, or a file
    // that does not exist, returns a default record with found false.
    ShipFileRecord rec;
    found = false;
    const std::string& name = g_.ScenarioData.ShipSlots[row].ShipFileName;
    if (name.empty() || name == "NONE") return rec;
    const auto path = paths::safeJoin(g_.sShipsPath, name + ".shp");
    if (!path || !modMainModule::fnFileExists(*path)) return rec;
    const recio::ReadStatus read = recio::readRecordFile(*path, rec);
    // found follows the read status. A damaged file is noted once per file name in damagedShips_,
    // and its note is queued in damageNotes_ until reportDamagedShips shows it.
    found = bool(read);
    const QString file = qs(name) + ".shp";
    if (read.damaged() && !damagedShips_.contains(file)) {
        damagedShips_.insert(file);
        damageNotes_ << buildertext::damageSentence("ship file", file, read);
    }
    return rec;
}

// Each damaged ship file met since the last report, said once per opening; its factors count 0.
void ScenarioBuilder::reportDamagedShips() {
    // The notes are joined one per line and the queue is emptied before the message box opens, so
    // each note is shown only once.
    if (damageNotes_.isEmpty()) return;
    const QString notes = damageNotes_.join("\n");
    damageNotes_.clear();
    dialogs_.message(notes + "\nIts factors count as 0.", buildertext::kAppTitle);
}

// Each call reads the ship file again, and a file that cannot be read gives 0.
float ScenarioBuilder::fnGetShipWDF(int row) const {
    bool found = false;
    const ShipFileRecord rec = readShipFile(row, found);
    return found ? rec.sngWeaponDamageFactor : 0.0f;
}

float ScenarioBuilder::fnGetShipDefenseFactor(int row) const {
    bool found = false;
    const ShipFileRecord rec = readShipFile(row, found);
    return found ? rec.sngDefenseFactor : 0.0f;
}

// The row shows WDF, D and WDF*D/100. For example, 12.5 and 40.0 give CE/100 of 5.0. Then every
// side's totals are rebuilt from all twenty rows.
void ScenarioBuilder::subUpdateShipFactors(int row) {
    sngShipWDF[row] = fnGetShipWDF(row);
    sngShipDF[row] = fnGetShipDefenseFactor(row);
    txbWDF[row]->setText(factorText(sngShipWDF[row]));
    txbDefense[row]->setText(factorText(sngShipDF[row]));
    txbCE[row]->setText(factorText(sngShipDF[row] * sngShipWDF[row] / 100.0f));
    for (int s = 1; s <= 4; ++s) {
        float wdf = 0, d = 0;
        for (int i = 0; i < 20; ++i) {
            const QString side = cmbSide[i]->currentText();
            // Only rows whose side text equals s count toward side s, so rows without a side never
            // count.
            if (side == "0" || side != QString::number(s)) continue;
            wdf += sngShipWDF[i];
            d += sngShipDF[i];
        }
        txbTotalWDF_Side[s - 1]->setText(factorText(wdf));
        txbTotalD_Side[s - 1]->setText(factorText(d));
        // The total CE is the plain product of the side totals, not divided by 100. For example,
        // two rows with WDF 10 and 5 and D 20 and 30 give 15, 50 and 750.
        txbTotalCE_Side[s - 1]->setText(factorText(wdf * d));
    }
}

// Paints the row's editable widgets in the side's colour, or grey when the side is outside 1..4,
// and remembers that colour in rowColour_. The side's totals boxes take the same colour, while a
// row without a side leaves every total unchanged.
void ScenarioBuilder::subColorShipRow(int row) {
    const int side = wholeOf(cmbSide[row]->currentText());
    const QColor c = side >= 1 && side <= 4 ? colourFromBgr(g_.ScenarioData.SideColor[side - 1]) : kRowGrey;
    rowColour_[row] = c;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbSide[row], cmbShipFileName[row], ShipNameText[row],
                                                      CaptNameText[row], Text3[row], Text4[row], cmbFacing[row]})
        setBackground(w, c);
    if (side >= 1 && side <= 4) {
        totalsColour_[side - 1] = c;
        for (QLineEdit* e : {txbTotalWDF_Side[side - 1], txbTotalD_Side[side - 1], txbTotalCE_Side[side - 1]})
            setBackground(e, c);
    }
}

// Refreshes the four colour boxes and boxColour_ from the record's SideColor, then asks the
// preview to repaint with the current slots and features.
void ScenarioBuilder::subDrawMap() {
    for (int s = 0; s < 4; ++s) {
        boxColour_[s] = colourFromBgr(g_.ScenarioData.SideColor[s]);
        labSideColor[s]->setStyleSheet(
            QString("QLabel { background: %1; border: 1px solid white; }").arg(boxColour_[s].name()));
    }
    Picture1->update();
}

// ---- side colours ------------------------------------------------------------------

void ScenarioBuilder::onSideColourClicked(int side) {
    // The dialog opens on the last colour chosen here, not on this side's colour. Cancelling, or a
    // colour that is not valid, changes nothing.
    const auto c = dialogs_.chooseColour(dialogColour_, QString());
    if (!c || !c->isValid()) return;
    dialogColour_ = *c;
    g_.ScenarioData.SideColor[side] = bgrFromColour(*c);
    subDrawMap();
    // Every row is recoloured, because any of them may belong to the side that changed.
    for (int i = 0; i < 20; ++i) subColorShipRow(i);
}

// Restores the side's colour from lDefaultSideColor. subDrawMap refreshes the colour box and the
// preview, and rows that are already painted keep their colour until they are recoloured.
void ScenarioBuilder::onSideHeadClicked(int side) {
    g_.ScenarioData.SideColor[side] = lDefaultSideColor[side];
    subDrawMap();
}

// ---- map features ------------------------------------------------------------------

void ScenarioBuilder::subShowMapElement() {
    // Loads feature k into the controls. Its picture name is matched against the list without
    // regard to case, and when several entries match, the last one wins. Index 0, "NONE", stands
    // for no picture.
    const int k = std::max(0, cmbMapElementID->currentIndex());
    const MapElementClass& e = EditMapElements[k];
    int index = 0;
    const QString file = qs(e.FileName);
    if (!file.isEmpty()) {
        for (int j = 1; j < cmbMapElementFilename->count(); ++j)
            if (cmbMapElementFilename->itemText(j).compare(file, Qt::CaseInsensitive) == 0) index = j;
        // A picture the folder lacks stays the feature's own: it is offered too, so showing it loses nothing.
        if (index == 0) {
            cmbMapElementFilename->addItem(file);
            index = cmbMapElementFilename->count() - 1;
        }
    }
    {
        // The blocker keeps the list from emitting signals during this programmatic change.
        // onMapFileChosen is then called directly, so it also runs when the index stays the same.
        const QSignalBlocker block(cmbMapElementFilename);
        cmbMapElementFilename->setCurrentIndex(index);
    }
    // This re-stores the feature's FileName from the list text, so a match found without regard to
    // case takes the list's spelling.
    onMapFileChosen();
    // The stored X is a doubled column, so it is shown halved. Xpos 26 shows "13", and an odd Xpos
    // shows a half column such as "6.5".
    txbMapElementXPos->setText(QString::number(e.Xpos / 2.0));
    txbMapElementYPos->setText(QString::number(e.Ypos));
    chkMapElementBlockMove->setChecked(e.BlocksMovementFlag);
    chkMapElementBlockWpns->setChecked(e.BlocksWeaponsFlag);
}

void ScenarioBuilder::onMapFileChosen() {
    MapElementClass& e = EditMapElements[std::max(0, cmbMapElementID->currentIndex())];
    // Index 0 ("NONE") clears the feature's picture and thumbnail. Any other entry stores its text
    // as the file name and loads the thumbnail from the MapElements picture folder.
    if (cmbMapElementFilename->currentIndex() <= 0) {
        e.FileName.clear();
        imgMapElementThumbnail->setImage(QImage());
    } else {
        const QString file = cmbMapElementFilename->currentText();
        e.FileName = file.toStdString();
        imgMapElementThumbnail->setImage(loadPicture(subFolder(g_.sBmpsPath, "MapElements"), e.FileName));
    }
    subDrawMap();
}

void ScenarioBuilder::onMapXLeft() {
    const auto w = buildertext::wholeNumber(txbMapElementXPos->text());
    if (!w || *w < 0 || *w > 27) {
        dialogs_.message("Entry out of bounds!", buildertext::kAppTitle);
        txbMapElementXPos->setText("0");
    }
    if (txbMapElementXPos->text().isEmpty()) return;
    EditMapElements[std::max(0, cmbMapElementID->currentIndex())].Xpos =
        static_cast<int16_t>(2 * buildertext::wholeNumber(txbMapElementXPos->text()).value_or(0));
    subDrawMap();
}

// Same check as onMapXLeft for rows 0..66. The row is stored as entered, with no doubling.
void ScenarioBuilder::onMapYLeft() {
    const auto w = buildertext::wholeNumber(txbMapElementYPos->text());
    if (!w || *w < 0 || *w > 66) {
        dialogs_.message("Entry out of bounds!", buildertext::kAppTitle);
        txbMapElementYPos->setText("0");
    }
    if (txbMapElementYPos->text().isEmpty()) return;
    EditMapElements[std::max(0, cmbMapElementID->currentIndex())].Ypos =
        buildertext::wholeNumber(txbMapElementYPos->text()).value_or(0);
    subDrawMap();
}

bool ScenarioBuilder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving a box; a window losing the keyboard or a list opening its popup is not leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup is ignored, so opening the number list or
        // switching windows does not validate or reload anything.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txbMapElementXPos) onMapXLeft();
            else if (watched == txbMapElementYPos) onMapYLeft();
            else if (watched == cmbMapElementID) subShowMapElement();
        }
    }
    // The event is always passed on, so every watched widget still gets its normal focus handling.
    return ModalScreen::eventFilter(watched, event);
}

// ---- SAVE, LOAD, CLEAR, EXIT -------------------------------------------------------

bool ScenarioBuilder::fnValidateScenario() {
    // Checks every row, including empty ones, using the screen texts. As a side effect, a row
    // without a class has its side reset to 0. The first problem found shows a message and makes
    // SAVE stop.
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i + 1);
        const int x = wholeOf(Text3[i]->text()), y = wholeOf(Text4[i]->text());
        // Column and row must have the same parity, which matches the dot layout the preview
        // draws. For example, column 3 and row 5 pass, while column 3 and row 4 fail.
        if (modMainModule::fnIsEven(num::wrapI16(x)) != modMainModule::fnIsEven(num::wrapI16(y))) {
            dialogs_.message("You have entered illegal X and Y values for ship #" + n +
                                 ". Please make sure that both X and Y are even, or that both X and Y are odd.",
                             buildertext::kAppTitle);
            return false;
        }
        const QString cls = cmbShipFileName[i]->currentText();
        if (cls.isEmpty() || cls == "NONE") {
            if (cmbSide[i]->currentIndex() != 0) {
                cmbSide[i]->setCurrentIndex(0);
                onSideChanged(i);
            }
            continue;
        }
        if (wholeOf(cmbSide[i]->currentText()) == 0) {
            dialogs_.message("Ship #" + n + " has a ship class selected, but it does not have a side. Please select a side.",
                             buildertext::kAppTitle);
            return false;
        }
        // LOAD can show a heading outside 1..6, and a row that has a ship is refused here until a
        // heading from the list is chosen.
        const int facing = wholeOf(cmbFacing[i]->currentText());
        if (facing < 1 || facing > 6) {
            dialogs_.message("Ship #" + n +
                                 " has a ship class selected, but it does not have a heading. Please select a heading.",
                             buildertext::kAppTitle);
            return false;
        }
    }
    // Game set-up takes the ships from the first slot on without gaps.
    int firstEmpty = -1;
    // Finds the first row without a ship. Any ship after it fails the check: with ships in rows
    // 1-3 and 5, the message names rows 4 and 5.
    for (int i = 0; i < 20; ++i) {
        const QString cls = cmbShipFileName[i]->currentText();
        const bool ship = !cls.isEmpty() && cls != "NONE";
        if (!ship && firstEmpty < 0) firstEmpty = i;
        if (ship && firstEmpty >= 0) {
            dialogs_.message("Ship #" + QString::number(firstEmpty + 1) + " has no ship class, but ship #" +
                                 QString::number(i + 1) +
                                 " below it has one. Please fill the rows from the first one without empty rows.",
                             buildertext::kAppTitle);
            return false;
        }
    }
    return true;
}

// Copies every widget into g_.ScenarioData ahead of writing. Text boxes and the side list that
// still show what LOAD put there yield the bytes that were read.
void ScenarioBuilder::fillRecordFromScreen() {
    ScenarioRecord& r = g_.ScenarioData;
    // A text the screen still shows as LOAD put it there is kept exactly as read.
    auto text = [this](const QObject* box, const QString& now) {
        const auto v = kept_.text(box, now);
        return v ? *v : now.toStdString();
    };
    r.ScenarioName = text(txtScenName, txtScenName->text());
    const QString description = txtScenDescription->toPlainText();
    if (const auto v = kept_.text(txtScenDescription, description)) {
        r.ScenarioDescription = *v;
    } else {
        // A description that has been edited is written with CRLF line ends, the reverse of the
        // conversion in showScenario.
        QString lines = description;
        lines.replace("\n", "\r\n");
        r.ScenarioDescription = lines.toStdString();
    }
    for (int i = 0; i < 20; ++i) {
        auto& s = r.ShipSlots[i];
        s.ShipFileName = text(cmbShipFileName[i], cmbShipFileName[i]->currentText());
        s.ShipName = text(ShipNameText[i], ShipNameText[i]->text());
        // A side the list does not hold is written back while the row still shows what LOAD showed for it.
        const auto keptSide = kept_.code(cmbSide[i], cmbSide[i]->currentText());
        s.SideNumber = keptSide ? static_cast<uint8_t>(*keptSide)
                                : static_cast<uint8_t>(std::max(0, cmbSide[i]->currentIndex()));
        // Positions are clamped to their ranges before storing, and X is doubled. "30" in the X
        // box is stored as 54.
        s.Xpos = num::satU8(2 * std::clamp(wholeOf(Text3[i]->text()), 0, 27));
        s.Ypos = num::satU8(std::clamp(wholeOf(Text4[i]->text()), 0, 66));
        s.Facing = num::satU8(wholeOf(cmbFacing[i]->currentText()));
        s.CaptName = text(CaptNameText[i], CaptNameText[i]->text());
        // Runs with showing_ false, so a row whose class or side differs from what showScenario
        // recorded loses its objective flags before writing.
        keepFlagsWithTheirShip(i);
    }
    // Each feature is copied field by field into its slot with ID k.
    for (int k = 0; k < 10; ++k) {
        auto& m = r.MapElementSlots[k];
        const MapElementClass& e = EditMapElements[k];
        m.ID = static_cast<uint8_t>(k);
        m.Xpos = e.Xpos;
        m.Ypos = e.Ypos;
        m.BlocksMovementFlag = e.BlocksMovementFlag;
        m.BlocksWeaponsFlag = e.BlocksWeaponsFlag;
        m.FileName = e.FileName;
    }
    // SideColor already holds what the colour boxes show, each with its top byte as read.
    r.ReservedByte = 0;
}

// Nothing is asked or written unless every row passes validation. A successful write returns
// without a message, while a refused name or a failed write reports the reason.
void ScenarioBuilder::onSave() {
    if (!fnValidateScenario()) return;
    // A name without the scenario extension gets it, so the chooser lists the file.
    const auto name = buildertext::askSaveName(
        dialogs_, {"Save", widgets::qpath(g_.sScenariosPath), kScenarioFilter, dialogFileName_},
        [](const QString& chosen) { return buildertext::withExtension(chosen, ".scn"); },
        g_.sScenariosPath);
    if (!name) return;
    // The chosen name is kept for the next SAVE or LOAD dialog, even if the write then fails.
    dialogFileName_ = *name;
    fillRecordFromScreen();
    const auto path = buildertext::dialogPath(*name, g_.sScenariosPath);
    std::string why;
    if (!path) why = "The file name \"" + name->toStdString() + "\" cannot be used.";
    else if (writeScenarioFile(*path, g_.ScenarioData, &why)) return;
    dialogs_.message("The scenario was not saved. " + qs(why), buildertext::kAppTitle);
}

// Fills every widget from g_.ScenarioData and remembers what LOAD showed in kept_. While showing_
// is set, flag clearing is suppressed. refresh also recolours the rows and recomputes all factors
// and totals.
void ScenarioBuilder::showScenario(bool refresh) {
    const ScenarioRecord& r = g_.ScenarioData;
    showing_ = true;
    // The side colours are the file's: the colour boxes and the rows show them.
    // Entries added to the shared lists for the previous file are dropped.
    kept_.clear();
    // The feature picture list is rebuilt as "NONE" plus the folder's pictures, dropping entries
    // added by subShowMapElement for an earlier file.
    cmbMapElementFilename->clear();
    cmbMapElementFilename->addItem("NONE");
    cmbMapElementFilename->addItems(mapPictures);
    txtScenName->setText(qs(r.ScenarioName));
    kept_.remember(txtScenName, txtScenName->text(), r.ScenarioName);
    QString description = qs(r.ScenarioDescription);
    // The file's CRLF line ends are shown as plain newlines. kept_ compares against the widget's
    // text after this, so an untouched description is written back with its original bytes.
    description.replace("\r\n", "\n");
    txtScenDescription->setPlainText(description);
    kept_.remember(txtScenDescription, txtScenDescription->toPlainText(), r.ScenarioDescription);
    for (int i = 0; i < 20; ++i) {
        const auto& s = r.ShipSlots[i];
        // setEditText shows any class name, even one the list lacks, because the box is editable.
        cmbShipFileName[i]->setEditText(qs(s.ShipFileName));
        kept_.remember(cmbShipFileName[i], cmbShipFileName[i]->currentText(), s.ShipFileName);
        ShipNameText[i]->setText(qs(s.ShipName));
        kept_.remember(ShipNameText[i], ShipNameText[i]->text(), s.ShipName);
        // A side the list does not hold leaves the row without a side.
        cmbSide[i]->setCurrentIndex(s.SideNumber <= 4 ? s.SideNumber : 0);
        // The slot's own side number is remembered, not the index shown, so a side above 4
        // survives SAVE while the row shows index 0.
        kept_.remember(cmbSide[i], cmbSide[i]->currentText(), uint32_t{s.SideNumber});
        onSideChanged(i);
        // Only LOAD passes true. CLEAR leaves the rows' colours and factors to onSideChanged.
        if (refresh) {
            subColorShipRow(i);
            subUpdateShipFactors(i);
        }
        // The position and heading are copied first, because onRowXChanged and onRowYChanged
        // rewrite the slot from the shown text. Xpos 13, for example, shows "6.5" and is then
        // stored again from that text.
        const uint8_t xpos = s.Xpos, ypos = s.Ypos, facing = s.Facing;
        setRowText(Text3[i], QString::number(xpos / 2.0));
        onRowXChanged(i);
        setRowText(Text4[i], QString::number(ypos));
        onRowYChanged(i);
        // A heading the list does not hold is shown as it stands, for this file only; SAVE refuses it for a ship.
        const QString heading = QString::number(facing);
        while (cmbFacing[i]->count() > 6) cmbFacing[i]->removeItem(6);
        // Only one extra heading is kept: extras beyond the six standard ones are removed before a
        // heading the list lacks is added.
        if (cmbFacing[i]->findText(heading) < 0) cmbFacing[i]->addItem(heading);
        cmbFacing[i]->setCurrentText(heading);
        CaptNameText[i]->setText(qs(r.ShipSlots[i].CaptName));
        kept_.remember(CaptNameText[i], CaptNameText[i]->text(), r.ShipSlots[i].CaptName);
        // Records the class and side the row shows now. keepFlagsWithTheirShip compares against
        // these to decide whether the loaded flags still belong to the row.
        flagClass_[i] = cmbShipFileName[i]->currentText();
        flagSide_[i] = cmbSide[i]->currentIndex();
    }
    // From here on, changes of class or side clear the row's objective flags again.
    showing_ = false;
    // The features are rebuilt from the record's map slots, each with its index.
    for (int k = 0; k < 10; ++k)
        EditMapElements[k] = modGameSequence::fnMapElementFromSlot(r.MapElementSlots[k], static_cast<uint8_t>(k));
    subDrawMap();
    subShowMapElement();
    // Every line edit is scrolled to its start, so long loaded texts show their beginning.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setCursorPosition(0);
}

// A damaged or unreadable file shows a message and stops, leaving the screen and dialogFileName_
// unchanged. Only a good read reaches showScenario.
void ScenarioBuilder::onLoad() {
    const auto chosen =
        dialogs_.openFile({"Open", widgets::qpath(g_.sScenariosPath), kScenarioFilter, dialogFileName_});
    if (!chosen || chosen->isEmpty()) return;
    const auto path = buildertext::dialogPath(*chosen, g_.sScenariosPath);
    recio::ReadStatus read;
    // When dialogPath refuses the name, read keeps its default value and the unreadable-file
    // message follows.
    if (path) read = readScenarioFile(*path, g_.ScenarioData);
    if (read.damaged()) {
        dialogs_.message(buildertext::damageSentence("scenario file", buildertext::fileTitle(*chosen), read) +
                             " Nothing was loaded.",
                         buildertext::kAppTitle);
        return;
    }
    if (!read) {
        dialogs_.message(buildertext::unreadableSentence("scenario file", *chosen), buildertext::kAppTitle);
        return;
    }
    // Only a file that loaded becomes the name SAVE proposes: a refused one leaves the screen as it was.
    dialogFileName_ = *chosen;
    // After the screen is filled, damaged ship files met while computing the factors are reported
    // together.
    showScenario(true);
    reportDamagedShips();
}

void ScenarioBuilder::onClear() {
    if (!dialogs_.confirmOkCancel("Are you sure you want to clear the scenario?", buildertext::kAppTitle)) return;
    // Blank.scn from the system folder is the preferred empty scenario. A damaged copy is
    // reported, and the built-in blank record is used whenever the read fails.
    const auto blank = paths::safeJoin(g_.sSystemPath, "Blank.scn");
    recio::ReadStatus read;
    if (blank) read = readScenarioFile(*blank, g_.ScenarioData);
    if (read.damaged())
        dialogs_.message(buildertext::damageSentence("empty scenario file", "Blank.scn", read) +
                             " The screen is cleared without it.",
                         buildertext::kAppTitle);
    if (!read) g_.ScenarioData = builtInBlank();
    // A cleared scenario starts without objectives.
    for (auto& slot : g_.ScenarioData.ShipSlots) slot.PrimaryFlag = slot.UniqueFlag = 0, slot.EscapeFlag = 0;
    // The rows take their colours and zero factors through onSideChanged, without re-reading any
    // ship file's factors.
    showScenario(false);
    reportDamagedShips();
}

// finish(0) closes the screen only after the user confirms. Cancelling keeps it open.
void ScenarioBuilder::onExit() {
    if (dialogs_.confirmOkCancel("Are you sure you want to exit the scenario builder?", buildertext::kAppTitle))
        finish(0);
}

// Closing the window goes through the same confirmation as EXIT.
void ScenarioBuilder::closeRequested() { onExit(); }

// Closing: the window's place and size in twips, unless it is minimised.
void ScenarioBuilder::finishing(int) {
    // A minimised window does not overwrite the last saved geometry. Each value is stored under
    // its key in twips.
    if (!isMinimized()) {
        ISettingsStore& s = g_.settings();
        const QRect r = frameGeometry();
        const struct { const char* key; int px; } values[] = {
            {"MainLeft", r.left()}, {"MainTop", r.top()}, {"MainWidth", r.width()}, {"MainHeight", r.height()}};
        for (const auto& v : values)
            s.SaveSetting(modOptions::kSettingsApp, "Settings", v.key, std::to_string(v.px * kTwipsPerPixel));
    }
    // The features are reset so that nothing edited here remains after the screen closes.
    for (auto& e : EditMapElements) e = MapElementClass{};
}
