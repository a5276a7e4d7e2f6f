/*
 * Builds and runs the ship editor screen. buildScreen lays out every box, list, arc compass,
 * swatch and button and connects them to the handlers, and showDefaults fills in a blank ship.
 * LOAD reads a ship record file, and showRecord puts each field into its control; kept_ records
 * the exact text, code byte, float bits and arc byte that were read, together with what the
 * control then shows. SAVE runs readControls, which turns every control back into a record through
 * ControlReader. Wherever a control still shows what LOAD put there, the kept value is used, and
 * reading stops at the first unreadable box before a file name is asked for. The pickers fill the
 * sound, image and colour fields, and EXIT or closing the window asks before finishing.
 */
#include "app/builders/ship_builder.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/kit/window_hints.h"
#include "app/builders/builder_text.h"
#include "app/display/picture_store.h"
#include "app/kit/colour.h"
#include "app/kit/common_dialog.h"
#include "app/kit/fonts.h"
#include "files/paths.h"
#include "rules/main_module.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace {

// Font families for captions and for the letters on the arc boxes; buildScreen passes them to
// fonts::font with its own sizes.
constexpr const char* kCaptionFont = "Abadi MT Condensed Light";
constexpr const char* kArcFont = "Arial Narrow";
// Colours are written as BGR integers, the same form the swatches store and readControls writes
// into the record, and colourFromBgr turns them into QColor.
const QColor kRuleCaption = colourFromBgr(0x3EB8F2);
const QColor kDescCaption = colourFromBgr(0xC0C0C0);
const QColor kMainButton = colourFromBgr(0x47A0D6);
const QColor kPickButton = colourFromBgr(0xD3A3A0);
const QColor kSoundBox = colourFromBgr(0xC0C0C0);
const QColor kDefaultBeam = colourFromBgr(0x0000FF);
const QColor kDefaultTorp = colourFromBgr(0x00FFFF);

// These filters are handed to the file dialogs: ship files for LOAD and SAVE, waves for the five
// sound pickers, and facing-2 images for the image picker.
const QString kShipFilter = "Ship Files (*.shp*)|*.shp";
const QString kSoundFilter = "Waves (*.wav*)|*.wav";
const QString kImageFilter = "Ship images (*_2.bmp*)|*_2.bmp";
// The names offered in the editable Origin Race list. buildScreen sorts them, and a name typed
// that is not in the list is saved as typed.
const QStringList kOriginRaces = {"Concord of Free Worlds", "Independent Merchant", "Quessan Twin Realm",
                                  "Saurid Pact",            "Tessaly Holdings",     "Vorthan Hegemony"};

// Qt reads the bytes as UTF-8, so file text that is not valid UTF-8 need not come back unchanged
// through toStdString. ControlReader::text therefore prefers the bytes kept by LOAD.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// What a row's kept arc byte is remembered as; the boxes themselves show no text.
const QString kArcsShown = "arcs";

// Packs a compass into a byte: port 1, fore 2, starboard 4, aft 8. Fore and starboard checked give
// 2 + 4 = 6. Only values 0 to 15 can come from here; higher bits survive only through the kept
// byte.
uint8_t arcBits(const QCheckBox* f, const QCheckBox* p, const QCheckBox* s, const QCheckBox* a) {
    uint8_t arc = 0;
    if (f->isChecked()) arc += 2;
    if (p->isChecked()) arc += 1;
    if (s->isChecked()) arc += 4;
    if (a->isChecked()) arc += 8;
    return arc;
}

// Reads the controls into a record in field order; the first failure sticks.
// A box that still shows what LOAD put there gives back the value read.
struct ControlReader {
    // kept holds what LOAD read. error stays empty until the first failing box; after that every
    // call returns without writing its field, so the message names the earliest bad box in field
    // order.
    const buildertext::LoadedValues& kept;
    QString error;
    bool ok() const { return error.isEmpty(); }

    // Uses the kept bytes only while the control still shows exactly the text LOAD remembered for
    // it. Any edit makes the lookup fail, and the text now shown is converted instead.
    void text(const QObject* box, const QString& now, std::string& out) {
        if (!ok()) return;
        const auto v = kept.text(box, now);
        out = v ? *v : now.toStdString();
    }
    void text(const QLineEdit* box, std::string& out) { text(box, box->text(), out); }
    void text(const QComboBox* list, std::string& out) { text(list, list->currentText(), out); }
    // Parses the text, rounds it to a whole number with num::roundToInt and checks it against T's
    // range before storing. For a uint8_t field the text 300 fails with "(0 to 255)", and the
    // record field keeps whatever it held.
    template <class T> void number(const QString& text, const QString& what, T& out) {
        if (!ok()) return;
        const auto v = buildertext::parseNumber(text);
        if (!v) {
            error = QString("The box \"%1\" does not hold a number.").arg(what);
            return;
        }
        const int64_t r = num::roundToInt(*v);
        constexpr int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
        if (r < lo || r > hi) {
            error = QString("The number %1 in \"%2\" does not fit (%3 to %4).").arg(text.trimmed(), what).arg(lo).arg(hi);
            return;
        }
        out = static_cast<T>(r);
    }
    template <class T> void number(const QLineEdit* box, const QString& what, T& out) { number(box->text(), what, out); }
    // A factor still showing the text LOAD gave it is written back with the exact float bits read,
    // so the saved value is bit for bit the one read. New text is first checked with parseNumber,
    // so that a non-number gets the "does not hold a number" message; a number that parseFloat
    // then refuses is reported as too large.
    void factor(const QLineEdit* box, const QString& what, float& out) {
        if (!ok()) return;
        if (const auto bits = kept.code(box, box->text())) {
            std::memcpy(&out, &*bits, sizeof out);
            return;
        }
        if (!buildertext::parseNumber(box->text())) {
            error = QString("The box \"%1\" does not hold a number.").arg(what);
            return;
        }
        const auto v = buildertext::parseFloat(box->text());
        if (!v) {
            error = QString("The number in \"%1\" is too large.").arg(what);
            return;
        }
        out = *v;
    }
    // Letter boxes (damage and stress charts) and FC boxes both go through code, each with its own
    // converter: letterCode or firingChart.
    void letter(const QLineEdit* box, const QString& what, uint8_t& out) {
        code(box, what, buildertext::letterCode, out);
    }
    void chart(const QLineEdit* box, const QString& what, uint8_t& out) {
        code(box, what, buildertext::firingChart, out);
    }
    // A row whose four boxes were not touched since LOAD gives the byte read, its
    // bits above 15 too (kept under the row's F box); a touched row what its boxes show.
    uint8_t arcs(const QCheckBox* f, const QCheckBox* p, const QCheckBox* s, const QCheckBox* a) const {
        // The byte is kept under the row's F box with kArcsShown as its text, so it is found until
        // watchArcs forgets it on the first toggle.
        if (const auto read = kept.code(f, kArcsShown)) return static_cast<uint8_t>(*read);
        return arcBits(f, p, s, a);
    }

private:
    // An unchanged box gives back the byte LOAD read, whatever letterText showed for it. Otherwise
    // the converter runs, and any text it refuses is reported with the "is empty" message.
    void code(const QLineEdit* box, const QString& what, std::optional<uint8_t> (*convert)(const QString&),
              uint8_t& out) {
        if (!ok()) return;
        if (const auto read = kept.code(box, box->text())) {
            out = static_cast<uint8_t>(*read);
            return;
        }
        const auto c = convert(box->text());
        if (!c) error = QString("The box \"%1\" is empty.").arg(what);
        else out = *c;
    }
};

// Clears all four boxes, then checks each one whose bit is set, the inverse of arcBits. Bits of
// value 16 and up appear on no box. Each change of state emits toggled, which watchArcs ties to
// forgetting the row's kept byte.
void showArcs(uint8_t arc, QCheckBox* f, QCheckBox* p, QCheckBox* s, QCheckBox* a) {
    for (QCheckBox* c : {f, p, s, a}) c->setChecked(false);
    if (arc & 1) p->setChecked(true);
    if (arc & 2) f->setChecked(true);
    if (arc & 4) s->setChecked(true);
    if (arc & 8) a->setChecked(true);
}

}  // namespace

// ---- small widgets ---------------------------------------------------------------

void SoundNameBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt's own handling runs first, so the usual double-click selection still happens. Only a
    // left-button double click emits doubleClicked, which buildScreen connects to onPlaySound.
    QLineEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

// ---- the screen --------------------------------------------------------------------

ShipBuilder::ShipBuilder(Game& g, ICommonDialog& dialogs, QWidget* parent)
    : ModalScreen(parent), g_(g), dialogs_(dialogs) {
    setObjectName("frmShipBuilder");
    windowhints::keepOutOfTaskBar(this);
    setWindowTitle("SHIP BUILDER");
    // Every position in buildScreen is an absolute pixel within this 1024 by 768 screen.
    resize(1024, 768);
    setBackgroundPicture(widgets::screenPicture(g_, "ShipBuilder"));
    buildScreen();
    // A box holds as much as a string of the file: 65535 characters.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setMaxLength(65535);
    // Runs after buildScreen and the length limit, so every control it fills already exists.
    showDefaults();
    // Centres the screen on the game's screen size in pixels.
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
}

void ShipBuilder::buildScreen() {
    const QFont headFont = fonts::font(fonts::kTitle, 10, true);
    const QFont captionFont = fonts::font(kCaptionFont, 8.25, false);
    const QFont boxFont = fonts::font(kCaptionFont, 9.75, true);
    const QFont arcFont = fonts::font(kArcFont, 6.75, true);
    // Boxes and lists share a dark translucent fill that lightens while they have focus.
    const QString boxStyle = "QLineEdit { color: white; background: rgba(10, 26, 52, 225); border: none; }"
                             "QLineEdit:focus { background: rgba(30, 60, 105, 235); }";
    const QString listStyle =
        "QComboBox { color: white; background: rgba(10, 26, 52, 225); border: none; padding-left: 3px; }"
        "QComboBox:focus { background: rgba(30, 60, 105, 235); }"
        "QComboBox QAbstractItemView { color: white; background: rgb(10, 26, 52); "
        "selection-background-color: rgb(40, 80, 140); }";

    auto heading = [&](const QString& text, int x, int y) {
        return widgets::textLabel(this, text, Qt::white, headFont, x, y);
    };
    // Each caption is 20 high like the box beside it; widgets::shrinkToFit is applied so a long
    // text suits its width.
    auto caption = [&](const QString& text, int x, int y, int w, const QColor& c,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, this);
        widgets::styleLabel(l, c, captionFont, align);
        widgets::place(l, x, y, w, 20);
        widgets::shrinkToFit(l, 10);
        return l;
    };
    auto box = [&](int x, int y, int w) {
        auto* e = new QLineEdit(this);
        widgets::place(e, x, y, w, 20);
        e->setFont(boxFont);
        e->setAlignment(Qt::AlignCenter);
        e->setFrame(false);
        e->setStyleSheet(boxStyle);
        return e;
    };
    // The caption fills the gap from x to 4 pixels before the box. With x 24 and box 192 it is 192
    // - 24 - 4 = 164 wide.
    auto captionedBox = [&](const QString& text, const QColor& c, int x, int boxX, int y, int w) {
        caption(text, x, y, boxX - x - 4, c);
        return box(boxX, y, w);
    };
    // An arc box of a mount row's compass: 8 high, the compass 20 high, so
    // that the compasses of rows 28 pixels apart stand clearly apart.
    auto arcBox = [&](const QString& letter, int x, int y) {
        auto* c = new QCheckBox(letter, this);
        widgets::place(c, x, y, 18, 8);
        c->setFont(arcFont);
        // The indicator is hidden, so a box shows its state only by its colours. The callers place
        // the P, F, S and A boxes in a cross.
        c->setStyleSheet("QCheckBox { color: rgb(150, 170, 200); background: rgba(10, 26, 52, 200); spacing: 0px; "
                         "padding-left: 5px; }"
                         "QCheckBox::indicator { width: 0px; height: 0px; image: none; border: none; background: transparent; }"
                         "QCheckBox:checked { color: black; background: rgb(242, 184, 62); }"
                         "QCheckBox:focus { color: white; }");
        return c;
    };
    // An editable list shows its text centred, and NoInsert keeps typed text out of its items. A
    // fixed list only offers its items.
    auto list = [&](const QStringList& items, bool editable, int x, int y, int w) {
        auto* c = new QComboBox(this);
        c->setEditable(editable);
        c->addItems(items);
        widgets::place(c, x, y, w, 20);
        c->setFont(boxFont);
        c->setStyleSheet(listStyle);
        if (editable) {
            c->lineEdit()->setAlignment(Qt::AlignCenter);
            c->setInsertPolicy(QComboBox::NoInsert);
        }
        return c;
    };

    // Title and identity.
    auto* title = new QLabel("SHIP BUILDER", this);
    widgets::styleLabel(title, Qt::white, fonts::font(fonts::kTitle, 20, true));
    widgets::place(title, 24, 0, 320, 44);
    TextName = captionedBox("Name", Qt::white, 24, 92, 49, 236);
    tbClassNum = captionedBox("Class", Qt::white, 24, 92, 77, 60);
    tbClassType = captionedBox("Type", Qt::white, 160, 196, 77, 132);
    caption("Origin Race", 24, 105, 64, Qt::white);
    tbOriginRace = list({}, true, 92, 105, 236);
    tbOriginRace->addItems(kOriginRaces);
    // Sorting the model puts the offered names in alphabetical order, whatever order kOriginRaces
    // holds.
    tbOriginRace->model()->sort(0);
    // Left alignment replaces the centring that list() gave the editable text.
    tbOriginRace->lineEdit()->setAlignment(Qt::AlignLeft);

    // Picture.
    picShip = new FramedPicture(QColor(120, 150, 190), this);
    widgets::place(picShip, 342, 42, 124, 126);
    cmdImageFile = new WrapButton("Change Image File", this);
    widgets::place(cmdImageFile, 470, 42, 53, 126);
    widgets::styleButton(cmdImageFile, kPickButton, fonts::font(kCaptionFont, 9, true));
    ImageNameTB = box(342, 168, 181);
    // Placed again at 16 high instead of box()'s 20, just under the picture. It is read-only and
    // takes no focus, so only showDefaults, showRecord and the image picker change it.
    ImageNameTB->setGeometry(342, 168, 181, 16);
    ImageNameTB->setReadOnly(true);
    ImageNameTB->setFocusPolicy(Qt::NoFocus);

    // Hull.
    heading("HULL DATA", 24, 148);
    // y moves on 24 with each call, so the hull rows stand 24 apart from 170, all boxes starting
    // at hx.
    int y = 170;
    const int hx = 192;
    TextHull = captionedBox("Superstructure", kRuleCaption, 24, hx, y, 80);
    txtDamageChart = captionedBox("Damage Chart", kRuleCaption, 24, hx, y += 24, 80);
    tbLength = captionedBox("Length", kDescCaption, 24, hx, y += 24, 80);
    tbWidth = captionedBox("Width", kDescCaption, 24, hx, y += 24, 80);
    tbHeight = captionedBox("Height", kDescCaption, 24, hx, y += 24, 80);
    tbWeight = captionedBox("Weight", kDescCaption, 24, hx, y += 24, 80);
    tbCargoUnits = captionedBox("Cargo Units", kDescCaption, 24, hx, y += 24, 80);
    tbCargoCapacity = captionedBox("Cargo Capacity", kDescCaption, 24, hx, y += 24, 80);
    caption("Landing Capacity", 24, y += 24, 160, kDescCaption);
    chkLandingCapacity = new QCheckBox(this);
    widgets::place(chkLandingCapacity, hx, y, 80, 20);
    chkLandingCapacity->setStyleSheet(
        "QCheckBox { background: transparent; }"
        "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid rgb(192,192,192); background: black; }"
        "QCheckBox::indicator:checked { background: rgb(192,192,192); }");

    // Equipment.
    heading("EQUIPMENT DATA", 24, 404);
    y = 426;
    tbControlComputer = captionedBox("Control Computer", kDescCaption, 24, hx, y, 130);
    // Each transporter row has its Cap box at hx and its Num box 42 further right, both 38 wide.
    tbTransStdCap = captionedBox("Transporter - Std Cap/Num", kDescCaption, 24, hx, y += 24, 38);
    tbTransStdNum = box(hx + 42, y, 38);
    tbTransCmbtCap = captionedBox("Transporter - Cmbt Cap/Num", kDescCaption, 24, hx, y += 24, 38);
    tbTransCmbtNum = box(hx + 42, y, 38);
    tbTransEmerCap = captionedBox("Transporter - Emer Cap/Num", kDescCaption, 24, hx, y += 24, 38);
    tbTransEmerNum = box(hx + 42, y, 38);
    tbTransLrgCargo = captionedBox("Transporter - Cargo", kDescCaption, 24, hx, y += 24, 80);
    tbCloakingType = captionedBox("Cloaking Device Type", kDescCaption, 24, hx, y += 24, 130);
    txtCloakPwrReq = captionedBox("Cloaking Device  PR", kDescCaption, 24, hx, y += 24, 80);

    // Other.
    heading("OTHER DATA", 24, 616);
    y = 638;
    tbCrew = captionedBox("Crew", kDescCaption, 24, hx, y, 80);
    tbPassengers = captionedBox("Passengers", kDescCaption, 24, hx, y += 24, 80);
    tbTroops = captionedBox("Troops", kDescCaption, 24, hx, y += 24, 80);
    tbShuttlecraft = captionedBox("Shuttlecraft", kDescCaption, 24, hx, y += 24, 80);

    // Engines.
    const int mx = 342, bx = 443;
    heading("ENGINE DATA", mx, 189);
    y = 211;
    TextMaxPower = captionedBox("Total Power", kRuleCaption, mx, bx, y, 90);
    // A ratio row has two 38-wide boxes with a slash caption between them at bx + 38.
    TextMvRatPwr = captionedBox("MPR (Pwr/Moves)", kRuleCaption, mx, bx, y += 24, 38);
    caption("/", bx + 38, y, 14, kRuleCaption, Qt::AlignCenter);
    TextMvRatMv = box(bx + 52, y, 38);
    tbWarpEngineType = captionedBox("Warp Engine Type", kDescCaption, mx, bx, y += 24, 90);
    tbWarpEngineNum = captionedBox("Warp Engine Number", kDescCaption, mx, bx, y += 24, 90);
    tbWarpEnginePower = captionedBox("Warp Engine Power", kDescCaption, mx, bx, y += 24, 90);
    txtStressChart1 = captionedBox("Stress Charts", kDescCaption, mx, bx, y += 24, 38);
    caption("/", bx + 38, y, 14, kDescCaption, Qt::AlignCenter);
    txtStressChart2 = box(bx + 52, y, 38);
    tbMaxWarpCruising = captionedBox("Max Warp (Cruising)", kDescCaption, mx, bx, y += 24, 90);
    tbMaxWarpEmergency = captionedBox("Max Warp (Emergency)", kDescCaption, mx, bx, y += 24, 90);
    tbImpulseEngineType = captionedBox("Impulse Engine Type", kDescCaption, mx, bx, y += 24, 90);
    tbImpulseEnginePower = captionedBox("Impulse Engine Power", kDescCaption, mx, bx, y += 24, 90);

    // Shields.
    heading("SHIELD DATA", mx, 479);
    y = 501;
    tbDeflectorShieldType = captionedBox("Deflector Shield Type", kDescCaption, mx, bx, y, 90);
    TextShldRatPwr = captionedBox("SPR (Pwr/Pts)", kRuleCaption, mx, bx, y += 24, 38);
    caption("/", bx + 38, y, 14, kRuleCaption, Qt::AlignCenter);
    TextShldRatPts = box(bx + 52, y, 38);
    TextShieldMaxPwr = captionedBox("Maximum Shield Power", kRuleCaption, mx, bx, y += 24, 90);

    // Sounds.
    heading("SOUNDS", mx, 596);
    const QFont soundButtonFont = fonts::font(kCaptionFont, 9, true);
    // Rows stand 23 apart from 618, so the fifth ends at 618 + 23 * 4 + 20 = 730, just above the
    // hint at 733. The button and name are written through the reference parameters, which sets
    // the members.
    auto soundRow = [&](const QString& text, int row, QPushButton*& button, SoundNameBox*& name) {
        const int ry = 618 + 23 * row;
        button = new QPushButton(text, this);
        widgets::place(button, mx, ry, 92, 20);
        widgets::styleButton(button, kPickButton, soundButtonFont);
        name = new SoundNameBox(this);
        widgets::place(name, mx + 96, ry, 104, 20);
        name->setFont(boxFont);
        name->setAlignment(Qt::AlignCenter);
        name->setFrame(false);
        name->setStyleSheet(QString("QLineEdit { color: black; background: %1; border: none; }").arg(kSoundBox.name()));
    };
    soundRow("BEAM", 0, cmdBeamSound, txtBeamSound);
    soundRow("TORPEDO", 1, cmdTorpSound, txtTorpSound);
    soundRow("BUTTONS", 2, cmdButtonSound, txtButtonMain);
    soundRow("DAMAGED", 3, cmdDamagedSound, txtDamaged);
    soundRow("DESTROYED", 4, cmdDestroyedSound, txtDestroyed);
    caption("(Double-click a sound name to play it)", mx, 733, 200, kDescCaption);

    // Weapon panels.
    auto panel = [&](const QString& text, int x, int y0, int w, int h) {
        auto* f = new QLabel(this);
        widgets::place(f, x, y0, w, h);
        f->setStyleSheet("QLabel { background: rgba(0, 8, 24, 170); border: 1px solid rgb(70, 110, 160); }");
        heading(text, x + 6, y0 + 3);
        return f;
    };
    auto swatch = [&](int x, int y0, int w, int h) {
        auto* s = new LabelButton(this);
        widgets::place(s, x, y0, w, h);
        s->setCursor(Qt::PointingHandCursor);
        return s;
    };
    auto rowNumber = [&](int n, int x, int y0) {
        caption(QString::number(n), x, y0, 18, kRuleCaption, Qt::AlignRight | Qt::AlignVCenter)
            ->setFont(fonts::font(fonts::kTitle, 7.5, true));
    };

    // Beams.
    panel("BEAMS", 548, 44, 238, 565);
    {
        const int tx = 552;
        // Column heads line up by x and width with the boxes of the two beam type rows below.
        const struct { const char* head; int x, w; } cols[] = {{"Type", tx, 22},  {"Name", tx + 24, 70},
                                                               {"FC", tx + 96, 18}, {"Max", tx + 116, 22},
                                                               {"+3", tx + 140, 20}, {"+2", tx + 162, 20},
                                                               {"+1", tx + 184, 20}, {"Color", tx + 206, 28}};
        for (const auto& c : cols) caption(c.head, c.x, 64, c.w, kRuleCaption, Qt::AlignCenter);
        for (int t = 0; t < 2; ++t) {
            const int ry = 84 + 22 * t;
            caption(QString::number(t + 1), tx, ry, 22, kRuleCaption, Qt::AlignCenter);
            tbBeamType[t] = box(tx + 24, ry, 70);
            tbBeamAcc[t] = box(tx + 96, ry, 18);
            tbBeamMaxPwr[t] = box(tx + 116, ry, 22);
            tbBeamPlus3[t] = box(tx + 140, ry, 20);
            tbBeamPlus2[t] = box(tx + 162, ry, 20);
            tbBeamOptRng[t] = box(tx + 184, ry, 20);
        }
        // One swatch, 42 high, spans both type rows, which stand 22 apart from 84.
        labBeamColor = swatch(tx + 207, 84, 26, 42);
        caption("Type", 572, 128, 40, kRuleCaption, Qt::AlignCenter);
        caption("Bank", 616, 128, 30, kRuleCaption, Qt::AlignCenter);
        caption("Fore", 682, 128, 18, kRuleCaption, Qt::AlignCenter);
        // The 16 mount rows stand 28 apart from 148. The last compass spans 572 to 592, inside the
        // panel that ends at 44 + 565 = 609.
        for (int i = 0; i < 16; ++i) {
            const int ry = 148 + 28 * i;
            rowNumber(i + 1, 550, ry + 4);
            cmbBeamType[i] = list({"0", "1", "2"}, false, 572, ry + 4, 40);
            tbBeam_Bank[i] = box(616, ry + 4, 30);
            CheckForwardArc[i] = arcBox("F", 682, ry + 4);
            CheckPortArc[i] = arcBox("P", 662, ry + 10);
            CheckStarbArc[i] = arcBox("S", 702, ry + 10);
            CheckAftArc[i] = arcBox("A", 682, ry + 16);
            // The F box is the key under which the row's arc byte is kept.
            watchArcs(CheckForwardArc[i], {CheckForwardArc[i], CheckPortArc[i], CheckStarbArc[i], CheckAftArc[i]});
            // Only the fixed beam-type lists are filtered; eventFilter re-weights them when they
            // lose focus.
            cmbBeamType[i]->installEventFilter(this);
        }
    }

    // Efficiency.
    heading("EFFICIENCY", 556, 666);
    tbDefenseFactor = captionedBox("Defense Factor", kDescCaption, 556, 700, 688, 60);
    tbWDF = captionedBox("Weapon Damage Factor", kDescCaption, 556, 700, 712, 60);

    // Torpedoes.
    panel("TORPEDOES", 800, 44, 197, 565);
    {
        const int tx = 804;
        const struct { const char* head; int x, w; } cols[] = {{"Type", tx, 22},      {"Name", tx + 24, 70},
                                                               {"FC", tx + 96, 18},   {"PR", tx + 116, 20},
                                                               {"Dam", tx + 138, 22}};
        for (const auto& c : cols) caption(c.head, c.x, 64, c.w, kRuleCaption, Qt::AlignCenter);
        for (int t = 0; t < 2; ++t) {
            const int ry = 84 + 22 * t;
            caption(QString::number(t + 1), tx, ry, 22, kRuleCaption, Qt::AlignCenter);
            tbTorp_Type[t] = box(tx + 24, ry, 70);
            tbTorp_Acc[t] = box(tx + 96, ry, 18);
            tbTorp_PwrReq[t] = box(tx + 116, ry, 20);
            tbTorp_Dam[t] = box(tx + 138, ry, 22);
        }
        labTorpColor = swatch(tx + 164, 84, 26, 42);
        caption("Type", 826, 128, 44, kRuleCaption, Qt::AlignCenter);
        caption("Fore", 902, 128, 18, kRuleCaption, Qt::AlignCenter);
        for (int i = 0; i < 16; ++i) {
            const int ry = 148 + 28 * i;
            rowNumber(i + 1, 802, ry + 4);
            // Torpedo mount types are editable, so any typed number can be saved.
            cmbType[i] = list({"0", "1", "2"}, true, 826, ry + 4, 44);
            CheckTorpForwardArc[i] = arcBox("F", 902, ry + 4);
            CheckTorpPortArc[i] = arcBox("P", 882, ry + 10);
            CheckTorpStarbArc[i] = arcBox("S", 922, ry + 10);
            CheckTorpAftArc[i] = arcBox("A", 902, ry + 16);
            watchArcs(CheckTorpForwardArc[i],
                      {CheckTorpForwardArc[i], CheckTorpPortArc[i], CheckTorpStarbArc[i], CheckTorpAftArc[i]});
            QComboBox* c = cmbType[i];
            // Torpedo lists are re-weighted on every change of text.
            connect(c, &QComboBox::currentTextChanged, this, [this, c] { emphasiseType(c); });
        }
    }

    // Main buttons.
    const QFont mainFont = fonts::font(fonts::kTitle, 12, true);
    cmdSaveShip = new QPushButton("SAVE", this);
    widgets::place(cmdSaveShip, 798, 622, 200, 31);
    cmdLoadShip = new QPushButton("LOAD", this);
    widgets::place(cmdLoadShip, 798, 657, 200, 31);
    cmdExit = new QPushButton("EXIT", this);
    widgets::place(cmdExit, 798, 692, 200, 63);
    for (QPushButton* b : {cmdSaveShip, cmdLoadShip, cmdExit}) widgets::styleButton(b, kMainButton, mainFont);

    connect(cmdSaveShip, &QPushButton::clicked, this, &ShipBuilder::onSave);
    connect(cmdLoadShip, &QPushButton::clicked, this, &ShipBuilder::onLoad);
    connect(cmdExit, &QPushButton::clicked, this, &ShipBuilder::onExit);
    connect(cmdImageFile, &QPushButton::clicked, this, &ShipBuilder::onPickImage);
    const struct { QPushButton* button; SoundNameBox* box; const char* title; } sounds[] = {
        {cmdBeamSound, txtBeamSound, "Choose a wave file"},
        {cmdTorpSound, txtTorpSound, "Choose an wave file"},
        {cmdButtonSound, txtButtonMain, "Choose an wave file"},
        {cmdDamagedSound, txtDamaged, "Choose an wave file"},
        {cmdDestroyedSound, txtDestroyed, "Choose an wave file"}};
    for (const auto& s : sounds) {
        SoundNameBox* b = s.box;
        const QString t = s.title;
        // b and t are captured by value, so each button opens its own picker with its own title,
        // and each name box plays its own sound.
        connect(s.button, &QPushButton::clicked, this, [this, b, t] { onPickSound(b, t); });
        connect(b, &SoundNameBox::doubleClicked, this, [this, b] { onPlaySound(b); });
    }
    connect(labBeamColor, &LabelButton::clicked, this, [this] { onPickColour(labBeamColor); });
    connect(labTorpColor, &LabelButton::clicked, this, [this] { onPickColour(labTorpColor); });
}

// Touching any of a row's four arc boxes drops the byte LOAD kept for the row.
void ShipBuilder::watchArcs(const QCheckBox* key, std::initializer_list<QCheckBox*> row) {
    // key is the row's F box, under which showRecord keeps the arc byte. Toggling any of the four
    // boxes, F included, forgets it, and from then on arcs reads the boxes.
    for (QCheckBox* c : row) connect(c, &QCheckBox::toggled, this, [this, key] { kept_.forget(key); });
}

// Fills in a blank ship; boxes not named here keep their text, which is empty on a new screen.
// kept_ is empty at this point, so SAVE converts every box.
void ShipBuilder::showDefaults() {
    tbOriginRace->setCurrentText("Concord of Free Worlds");
    ImageNameTB->setText("generic");
    tbCloakingType->setText("(none)");
    txtCloakPwrReq->setText("0");
    tbWarpEngineNum->setText("2");
    txtBeamSound->setText("Beam_Default");
    txtTorpSound->setText("Torp_Default");
    txtButtonMain->setText("Button_Default");
    txtDamaged->setText("Damaged_Default");
    txtDestroyed->setText("Destroyed_Default");
    for (int t = 0; t < 2; ++t) {
        tbBeamAcc[t]->setText("_");
        for (QLineEdit* e : {tbBeamMaxPwr[t], tbBeamPlus3[t], tbBeamPlus2[t], tbBeamOptRng[t]}) e->setText("0");
        tbTorp_Acc[t]->setText("_");
        tbTorp_PwrReq[t]->setText("0");
        tbTorp_Dam[t]->setText("0");
    }
    for (int i = 0; i < 16; ++i) {
        cmbBeamType[i]->setCurrentIndex(0);
        tbBeam_Bank[i]->setText("0");
        cmbType[i]->setEditText("0");
        // The type texts change here without any focus loss, so both kinds of list are re-weighted
        // by hand.
        emphasiseType(cmbBeamType[i]);
        emphasiseType(cmbType[i]);
    }
    setSwatch(labBeamColor, kDefaultBeam);
    setSwatch(labTorpColor, kDefaultTorp);
    showShipPicture("generic");
}

// Swatches carry their value in the "bgr" property set by setSwatch; an unset property reads as 0
// through QVariant::toInt.
QColor ShipBuilder::swatchColour(const QLabel* swatch) { return colourFromBgr(swatchValue(swatch)); }

int32_t ShipBuilder::swatchValue(const QLabel* swatch) { return swatch->property("bgr").toInt(); }

void ShipBuilder::setSwatch(QLabel* swatch, const QColor& c) { setSwatch(swatch, bgrFromColour(c)); }

// The stored value is kept whole, its top byte too; the swatch shows its colour.
void ShipBuilder::setSwatch(QLabel* swatch, int32_t bgr) {
    swatch->setProperty("bgr", bgr);
    // Only the colour goes into the style sheet. The property keeps all 32 bits for readControls,
    // whatever part of them colourFromBgr uses for display.
    swatch->setStyleSheet(
        QString("QLabel { background: %1; border: 1px solid white; }").arg(colourFromBgr(bgr).name()));
}

// A type whose text parses to a number above zero, such as "2", is shown in bold. "0", an empty
// text or a non-number is shown plain.
void ShipBuilder::emphasiseType(QComboBox* list) {
    const auto v = buildertext::parseNumber(list->currentText());
    QFont f = list->font();
    f.setBold(v && *v > 0);
    list->setFont(f);
}

// Fixed beam-type lists have no text-change connection, so they are re-weighted on focus loss.
// Every event still goes on to ModalScreen's filter; nothing is consumed here.
bool ShipBuilder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        for (QComboBox* c : cmbBeamType)
            if (watched == c) emphasiseType(c);
    return ModalScreen::eventFilter(watched, event);
}

// ---- SAVE ----------------------------------------------------------------------------

bool ShipBuilder::readControls(ShipFileRecord& r, QString& error) const {
    // Fields are read in the record's order. After a failure each later call leaves its field
    // untouched, so r is only partly filled whenever this returns false.
    ControlReader in{kept_, {}};
    in.text(TextName, r.ClassName);
    in.text(tbClassNum, r.sClassRomanNumeral);
    in.text(tbClassType, r.sClassType);
    in.text(tbOriginRace, r.OriginRace);
    in.number(TextHull, "Superstructure", r.MaxHull);
    in.letter(txtDamageChart, "Damage Chart", r.DamageChart);
    in.number(tbLength, "Length", r.ShipLength);
    in.number(tbWidth, "Width", r.ShipWidth);
    in.number(tbHeight, "Height", r.ShipHeight);
    in.number(tbWeight, "Weight", r.ShipWeight);
    in.number(tbCargoUnits, "Cargo Units", r.CargoUnits);
    in.number(tbCargoCapacity, "Cargo Capacity", r.CargoCapacity);
    // Direct assignments are guarded by in.ok() like the reader's own calls, so nothing more is
    // written after a failure.
    if (in.ok()) r.LandingCapacity = chkLandingCapacity->isChecked();
    in.text(tbControlComputer, r.ControlComputer);
    in.number(tbTransStdCap, "Transporter - Std Cap", r.TransStdCap);
    in.number(tbTransStdNum, "Transporter - Std Num", r.TransStdNum);
    in.number(tbTransCmbtCap, "Transporter - Cmbt Cap", r.TransCmbtCap);
    in.number(tbTransCmbtNum, "Transporter - Cmbt Num", r.TransCmbtNum);
    in.number(tbTransEmerCap, "Transporter - Emer Cap", r.TransEmerCap);
    in.number(tbTransEmerNum, "Transporter - Emer Num", r.TransEmerNum);
    in.number(tbTransLrgCargo, "Transporter - Cargo", r.TransLrgCargo);
    in.text(tbCloakingType, r.CloakingType);
    in.number(txtCloakPwrReq, "Cloaking Device PR", r.CloakingPowerRequirement);
    in.number(tbCrew, "Crew", r.CrewCount);
    in.number(tbPassengers, "Passengers", r.Passengers);
    in.number(tbTroops, "Troops", r.Troops);
    in.number(tbShuttlecraft, "Shuttlecraft", r.Shuttlecraft);
    in.number(TextMaxPower, "Total Power", r.MaxPower);
    in.number(TextMvRatPwr, "MPR (Pwr/Moves)", r.MoveRatioPwr);
    // Both halves of a ratio share one name, so a message does not say which half failed.
    in.number(TextMvRatMv, "MPR (Pwr/Moves)", r.MoveRatioMove);
    in.text(tbWarpEngineType, r.WarpEngineType);
    in.number(tbWarpEngineNum, "Warp Engine Number", r.WarpEngineNum);
    in.number(tbWarpEnginePower, "Warp Engine Power", r.WarpEnginePower);
    in.letter(txtStressChart1, "Stress Charts", r.StressChart1);
    in.letter(txtStressChart2, "Stress Charts", r.StressChart2);
    in.number(tbMaxWarpCruising, "Max Warp (Cruising)", r.MaxWarpCruising);
    in.number(tbMaxWarpEmergency, "Max Warp (Emergency)", r.MaxWarpEmergency);
    in.text(tbImpulseEngineType, r.ImpulseEngineType);
    in.number(tbImpulseEnginePower, "Impulse Engine Power", r.ImpulseEnginePower);
    for (int t = 0; t < 2; ++t) {
        BeamTypeData& b = t == 0 ? r.BeamType1 : r.BeamType2;
        const QString row = QString("Beam type %1 ").arg(t + 1);
        in.text(tbBeamType[t], b.Name);
        in.chart(tbBeamAcc[t], row + "FC", b.FiringChart);
        in.number(tbBeamMaxPwr[t], row + "Max", b.MaxPower);
        // The +1 range comes from tbBeamOptRng, the box under the "+1" head.
        in.number(tbBeamOptRng[t], row + "+1", b.BeamPlus1Range);
        in.number(tbBeamPlus2[t], row + "+2", b.BeamPlus2Range);
        in.number(tbBeamPlus3[t], row + "+3", b.BeamPlus3Range);
    }
    for (int i = 0; i < 16; ++i)
        if (in.ok()) r.BeamArc[i] = in.arcs(CheckForwardArc[i], CheckPortArc[i], CheckStarbArc[i], CheckAftArc[i]);
    for (int i = 0; i < 16; ++i)
        in.number(cmbBeamType[i]->currentText(), QString("Beam mount %1 Type").arg(i + 1), r.BeamMountType[i]);
    for (int i = 0; i < 16; ++i) in.number(tbBeam_Bank[i], QString("Beam mount %1 Bank").arg(i + 1), r.BeamBank[i]);
    for (int t = 0; t < 2; ++t) {
        TorpTypeData& tt = t == 0 ? r.TorpType1 : r.TorpType2;
        const QString row = QString("Torpedo type %1 ").arg(t + 1);
        in.text(tbTorp_Type[t], tt.Name);
        in.chart(tbTorp_Acc[t], row + "FC", tt.FiringChart);
        in.number(tbTorp_PwrReq[t], row + "PR", tt.ArmPower);
        in.number(tbTorp_Dam[t], row + "Dam", tt.Damage);
    }
    for (int i = 0; i < 16; ++i)
        if (in.ok())
            r.TorpArc[i] = in.arcs(CheckTorpForwardArc[i], CheckTorpPortArc[i], CheckTorpStarbArc[i], CheckTorpAftArc[i]);
    for (int i = 0; i < 16; ++i)
        in.number(cmbType[i]->currentText(), QString("Torpedo tube %1 Type").arg(i + 1), r.TorpMountType[i]);
    in.text(tbDeflectorShieldType, r.DeflectorShieldType);
    in.number(TextShldRatPwr, "SPR (Pwr/Pts)", r.ShieldRatioPwr);
    in.number(TextShldRatPts, "SPR (Pwr/Pts)", r.ShieldRatioPts);
    in.number(TextShieldMaxPwr, "Maximum Shield Power", r.MaxShieldPwr);
    in.factor(tbDefenseFactor, "Defense Factor", r.sngDefenseFactor);
    in.factor(tbWDF, "Weapon Damage Factor", r.sngWeaponDamageFactor);
    in.text(ImageNameTB, r.IconName);
    in.text(txtBeamSound, r.BeamSound);
    in.text(txtTorpSound, r.TorpSound);
    in.text(txtButtonMain, r.ButtonMainSound);
    in.text(txtDamaged, r.PainSound);
    in.text(txtDestroyed, r.DeathSound);
    if (in.ok()) {
        r.BeamColor = swatchValue(labBeamColor);
        r.TorpColor = swatchValue(labTorpColor);
    }
    // error is copied even on success, when it is empty.
    error = in.error;
    return in.ok();
}

void ShipBuilder::onSave() {
    // Every failure, including a cancelled dialog, is reported as a message with the same prefix.
    auto fail = [this](const QString& why) { dialogs_.message("caught error: " + why, buildertext::kAppTitle); };
    ShipFileRecord rec;
    QString error;
    if (!readControls(rec, error)) {
        fail(error);
        return;
    }
    // A name left by the sound or image pickers is not offered as the ship's file name.
    if (dialogFileName_.endsWith(".bmp", Qt::CaseInsensitive) || dialogFileName_.endsWith(".wav", Qt::CaseInsensitive))
        dialogFileName_.clear();
    // The dialog proposes the last ship name. Each chosen name is passed through withExtension
    // with ".shp" before use.
    const auto name = buildertext::askSaveName(
        dialogs_, {"Save ship", widgets::qpath(g_.sShipsPath), kShipFilter, dialogFileName_},
        [](const QString& chosen) { return buildertext::withExtension(chosen, ".shp"); },
        g_.sShipsPath);
    if (!name) {
        fail("Cancel was selected.");
        return;
    }
    // The name is kept before it is checked, so the next SAVE or LOAD proposes it even if the path
    // is refused or writing fails.
    dialogFileName_ = *name;
    // The name is resolved against the ships folder; a name dialogPath refuses is reported and
    // nothing is written.
    const auto path = buildertext::dialogPath(*name, g_.sShipsPath);
    if (!path) {
        fail("The file name \"" + *name + "\" cannot be used.");
        return;
    }
    std::string why;
    // Only a failed write shows a message, with the reason writeRecordFile gives. A successful
    // save says nothing.
    if (!recio::writeRecordFile(*path, rec, &why)) fail(qs(why));
}

// ---- LOAD ----------------------------------------------------------------------------

void ShipBuilder::onLoad() {
    const auto chosen =
        dialogs_.openFile({"Choose a ship", widgets::qpath(g_.sShipsPath), kShipFilter, dialogFileName_});
    // A cancelled or empty choice leaves the screen and the proposed name as they were.
    if (!chosen || chosen->isEmpty()) return;
    const auto path = buildertext::dialogPath(*chosen, g_.sShipsPath);
    ShipFileRecord rec;
    recio::ReadStatus read;
    // With no usable path the file is not read, and read keeps its default status for the checks
    // below.
    if (path) read = recio::readRecordFile(*path, rec);
    // A damaged file is refused whole, so no control on the screen changes.
    if (read.damaged()) {
        dialogs_.message("caught error: " +
                             buildertext::damageSentence("ship file", buildertext::fileTitle(*chosen), read) +
                             " Nothing was loaded.",
                         buildertext::kAppTitle);
        return;
    }
    if (!read) {
        dialogs_.message("caught error: " + buildertext::unreadableSentence("ship file", *chosen), buildertext::kAppTitle);
        return;
    }
    // Only a file that loaded becomes the name SAVE proposes: a refused one leaves the screen as it was.
    dialogFileName_ = *chosen;
    showRecord(rec);
}

void ShipBuilder::showRecord(const ShipFileRecord& r) {
    auto n = [](int64_t v) { return QString::number(v); };
    // Each text, code and factor is remembered with the text shown for it.
    kept_.clear();
    auto text = [this](QLineEdit* box, const std::string& v) {
        box->setText(qs(v));
        // The box's own text is remembered, not the string given, because the box may hold less:
        // setMaxLength cuts anything beyond 65535 characters.
        kept_.remember(box, box->text(), v);
    };
    auto code = [this](QLineEdit* box, uint8_t c) {
        box->setText(buildertext::letterText(c));
        // The byte is remembered widened to 32 bits, the form kept_.code gives back and
        // ControlReader narrows again.
        kept_.remember(box, box->text(), uint32_t{c});
    };
    auto factor = [this](QLineEdit* box, float v) {
        box->setText(buildertext::floatText(v));
        // The float's raw bits are stored, and ControlReader::factor copies them back with memcpy.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        kept_.remember(box, box->text(), bits);
    };
    text(TextName, r.ClassName);
    text(tbClassNum, r.sClassRomanNumeral);
    text(tbClassType, r.sClassType);
    // On the editable list, setCurrentText puts any name into its edit text, offered or not, and
    // the text it then shows is remembered.
    tbOriginRace->setCurrentText(qs(r.OriginRace));
    kept_.remember(tbOriginRace, tbOriginRace->currentText(), r.OriginRace);
    // Numbers are shown as plain decimal text and are not remembered; readControls parses them
    // again.
    TextHull->setText(n(r.MaxHull));
    code(txtDamageChart, r.DamageChart);
    tbLength->setText(n(r.ShipLength));
    tbWidth->setText(n(r.ShipWidth));
    tbHeight->setText(n(r.ShipHeight));
    tbWeight->setText(n(r.ShipWeight));
    tbCargoUnits->setText(n(r.CargoUnits));
    tbCargoCapacity->setText(n(r.CargoCapacity));
    chkLandingCapacity->setChecked(r.LandingCapacity);
    text(tbControlComputer, r.ControlComputer);
    tbTransStdCap->setText(n(r.TransStdCap));
    tbTransStdNum->setText(n(r.TransStdNum));
    tbTransCmbtCap->setText(n(r.TransCmbtCap));
    tbTransCmbtNum->setText(n(r.TransCmbtNum));
    tbTransEmerCap->setText(n(r.TransEmerCap));
    tbTransEmerNum->setText(n(r.TransEmerNum));
    tbTransLrgCargo->setText(n(r.TransLrgCargo));
    text(tbCloakingType, r.CloakingType);
    txtCloakPwrReq->setText(n(r.CloakingPowerRequirement));
    tbCrew->setText(n(r.CrewCount));
    tbPassengers->setText(n(r.Passengers));
    tbTroops->setText(n(r.Troops));
    tbShuttlecraft->setText(n(r.Shuttlecraft));
    TextMaxPower->setText(n(r.MaxPower));
    TextMvRatPwr->setText(n(r.MoveRatioPwr));
    TextMvRatMv->setText(n(r.MoveRatioMove));
    text(tbWarpEngineType, r.WarpEngineType);
    tbWarpEngineNum->setText(n(r.WarpEngineNum));
    tbWarpEnginePower->setText(n(r.WarpEnginePower));
    code(txtStressChart1, r.StressChart1);
    code(txtStressChart2, r.StressChart2);
    tbMaxWarpCruising->setText(n(r.MaxWarpCruising));
    tbMaxWarpEmergency->setText(n(r.MaxWarpEmergency));
    text(tbImpulseEngineType, r.ImpulseEngineType);
    tbImpulseEnginePower->setText(n(r.ImpulseEnginePower));
    for (int t = 0; t < 2; ++t) {
        const BeamTypeData& b = t == 0 ? r.BeamType1 : r.BeamType2;
        text(tbBeamType[t], b.Name);
        code(tbBeamAcc[t], b.FiringChart);
        tbBeamMaxPwr[t]->setText(n(b.MaxPower));
        tbBeamOptRng[t]->setText(n(b.BeamPlus1Range));
        tbBeamPlus2[t]->setText(n(b.BeamPlus2Range));
        tbBeamPlus3[t]->setText(n(b.BeamPlus3Range));
        const TorpTypeData& tt = t == 0 ? r.TorpType1 : r.TorpType2;
        text(tbTorp_Type[t], tt.Name);
        code(tbTorp_Acc[t], tt.FiringChart);
        tbTorp_PwrReq[t]->setText(n(tt.ArmPower));
        tbTorp_Dam[t]->setText(n(tt.Damage));
    }
    for (int i = 0; i < 16; ++i) {
        // A mount type the list does not offer is added to it for this ship only, so it shows and saves as read.
        while (cmbBeamType[i]->count() > 3) cmbBeamType[i]->removeItem(3);
        const QString type = n(r.BeamMountType[i]);
        if (cmbBeamType[i]->findText(type) < 0) cmbBeamType[i]->addItem(type);
        cmbBeamType[i]->setCurrentText(type);
        tbBeam_Bank[i]->setText(n(r.BeamBank[i]));
        // showArcs runs before remember because its toggles call kept_.forget; a byte remembered
        // first would be dropped at once.
        showArcs(r.BeamArc[i], CheckForwardArc[i], CheckPortArc[i], CheckStarbArc[i], CheckAftArc[i]);
        kept_.remember(CheckForwardArc[i], kArcsShown, uint32_t{r.BeamArc[i]});
        // The editable torpedo list takes any number as edit text without adding it to its items.
        cmbType[i]->setEditText(n(r.TorpMountType[i]));
        showArcs(r.TorpArc[i], CheckTorpForwardArc[i], CheckTorpPortArc[i], CheckTorpStarbArc[i], CheckTorpAftArc[i]);
        kept_.remember(CheckTorpForwardArc[i], kArcsShown, uint32_t{r.TorpArc[i]});
    }
    text(tbDeflectorShieldType, r.DeflectorShieldType);
    TextShldRatPwr->setText(n(r.ShieldRatioPwr));
    TextShldRatPts->setText(n(r.ShieldRatioPts));
    TextShieldMaxPwr->setText(n(r.MaxShieldPwr));
    factor(tbDefenseFactor, r.sngDefenseFactor);
    factor(tbWDF, r.sngWeaponDamageFactor);
    text(ImageNameTB, r.IconName);
    text(txtBeamSound, r.BeamSound);
    text(txtTorpSound, r.TorpSound);
    text(txtButtonMain, r.ButtonMainSound);
    text(txtDamaged, r.PainSound);
    text(txtDestroyed, r.DeathSound);
    setSwatch(labBeamColor, r.BeamColor);
    setSwatch(labTorpColor, r.TorpColor);
    showShipPicture(r.IconName);
    // Long texts show from their start.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setCursorPosition(0);
}

// The facing-2 picture of `iconName`, else the generic one, else a drawn stand-in.
void ShipBuilder::showShipPicture(const std::string& iconName) {
    // Pictures come from the ShipBmps folder under the game's bitmap path.
    const auto folder = subFolder(g_.sBmpsPath, "ShipBmps");
    QImage img;
    // safeJoin may refuse a name that leads out of the folder. Then, as with a missing file, the
    // generic picture is loaded.
    const auto own = paths::safeJoin(folder, iconName + "_2.bmp");
    if (own && modMainModule::fnFileExists(*own)) img = loadPicture(folder, iconName + "_2.bmp");
    else img = loadPicture(folder, "generic_2.bmp");
    // If even the generic picture fails to load, placeholderSprite(2) is shown.
    if (img.isNull()) img = placeholderSprite(2);
    picShip->setImage(img);
}

// ---- pickers ---------------------------------------------------------------------

void ShipBuilder::onPickSound(QLineEdit* box, const QString& title) {
    // Cleared first, so a cancelled pick leaves no earlier name behind. A chosen .wav name is
    // later refused by SAVE as a ship name.
    dialogFileName_.clear();
    const auto chosen = dialogs_.openFile({title, widgets::qpath(g_.sSoundsPath), kSoundFilter, QString()});
    if (!chosen || chosen->isEmpty()) return;
    dialogFileName_ = *chosen;
    // Drops the last four characters of the chosen title, so "Laser.wav" shows as "Laser", the
    // name onPlaySound adds ".wav" back to.
    box->setText(buildertext::dropLast(buildertext::fileTitle(*chosen), 4));
}

// Plays the named sound from the sounds folder; a name that leads elsewhere or names no file plays nothing.
void ShipBuilder::onPlaySound(const QLineEdit* box) {
    const auto path = paths::safeJoin(g_.sSoundsPath, (box->text() + ".wav").toStdString());
    // The sound plays through the game's sound player only when the joined path exists.
    if (path && modMainModule::fnFileExists(*path)) g_.sound().Play(path->string());
}

void ShipBuilder::onPickImage() {
    dialogFileName_.clear();
    const auto folder = subFolder(g_.sBmpsPath, "ShipBmps");
    const auto chosen = dialogs_.openFile({"Choose an image file", widgets::qpath(folder), kImageFilter, QString()});
    if (!chosen || chosen->isEmpty()) return;
    dialogFileName_ = *chosen;
    QImage img;
    // A path dialogPath refuses leaves img null, and placeholderSprite(2) is shown instead.
    if (const auto path = buildertext::dialogPath(*chosen, folder))
        img = loadPicture(path->parent_path(), path->filename().string());
    picShip->setImage(img.isNull() ? placeholderSprite(2) : img);
    // Drops the last six characters, so "Cruiser_2.bmp" becomes "Cruiser", the name
    // showShipPicture adds "_2.bmp" back to. The name is set even when the picture failed to load.
    ImageNameTB->setText(buildertext::dropLast(buildertext::fileTitle(*chosen), 6));
}

void ShipBuilder::onPickColour(QLabel* swatch) {
    // The dialog starts from the last colour chosen on this screen, black at first.
    const auto c = dialogs_.chooseColour(dialogColour_, QString());
    // A cancelled dialog or an invalid colour leaves the swatch and the remembered colour
    // unchanged.
    if (!c || !c->isValid()) return;
    dialogColour_ = *c;
    setSwatch(swatch, *c);
}

// ---- EXIT ----------------------------------------------------------------------------

void ShipBuilder::onExit() {
    // The screen finishes with result 0 only on OK; Cancel keeps it open with every control as it
    // was.
    if (dialogs_.confirmOkCancel("Are you sure you want to exit the Ship Builder?", buildertext::kAppTitle)) finish(0);
}

// Closing the window goes through the same confirmation as the EXIT button.
void ShipBuilder::closeRequested() { onExit(); }
