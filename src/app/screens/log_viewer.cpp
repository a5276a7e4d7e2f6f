/*
 * Shows one ship's log in a fixed 1024 x 768 modal screen, newest entry first. LogArea only paints
 * the coloured lines it is handed, top down on black. LogViewerScreen picks the ship by
 * dlgLog_LogShipID, builds those lines in subDrawLog and shares iTopEntry, the entry at the top of
 * the view, between the scroll bar, the mouse wheel and the drawing. setUpBar resets the view to
 * the newest entry each time the screen activates or the ship changes. run shows the current ship
 * only; runBrowsing adds the ship-stepping and status buttons for one call, then puts the layout
 * back.
 */
#include "app/screens/log_viewer.h"

#include <QPainter>
#include <algorithm>
#include <string_view>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_preview.h"
#include "app/kit/window_hints.h"
#include "app/screens/status_painters.h"
#include "app/kit/widgets.h"
#include "rules/log_line.h"
#include "game/game.h"
#include "shell/sounds.h"

using modFormsShared::makeLabel;

namespace {

constexpr const char* kLogFont = "Abadi MT Condensed Light";
const QColor kButtonFace(189, 192, 236);
// DONE fills the bottom row alone; while browsing it starts just right of NEXT (422 + 134 + 1 =
// 557) and keeps the same right edge (25 + 973 = 557 + 441 = 998).
constexpr int kDoneLeft = 25, kDoneWidth = 973, kBrowsingDoneLeft = 557, kBrowsingDoneWidth = 441;

QFont mbe(double points) { return fonts::font(fonts::kTitle, points, true); }

}  // namespace

// ---- LogArea -----------------------------------------------------------------------

LogArea::LogArea(QWidget* parent) : QWidget(parent) {
    setFont(fonts::font(kLogFont, 12, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
}

void LogArea::setLines(std::vector<Line> lines) {
    lines_ = std::move(lines);
    update();
}

int LogArea::lineHeight() const { return fontMetrics().height(); }

// Lines that fall below the area are not drawn; scrolling happens by which entries subDrawLog
// hands in, not inside this widget.
void LogArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const int h = lineHeight(), ascent = fontMetrics().ascent();
    int y = 0;
    for (const Line& l : lines_) {
        if (y >= height()) break;
        p.setPen(l.colour);
        p.drawText(QPoint(0, y + ascent), l.text);
        y += h;
    }
}

// ---- LogViewerScreen ---------------------------------------------------------------

LogViewerScreen::LogViewerScreen(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    setObjectName("dlgLog");
    setFixedSize(1024, 768);
    windowhints::fixedSingleBorder(this);
    const QColor pale(255, 255, 192);

    new ShapeBox(this, QRect(26, 118, 961, 593), QColor(), QColor(128, 128, 128), 3);
    Label6 = makeLabel(this, "SHIP'S LOG", QRect(725, -2, 265, 34), Qt::white, mbe(27.75), Qt::AlignCenter, true);
    ShipNameLabel = makeLabel(this, QString(), QRect(24, 35, 755, 30), pale, mbe(24), Qt::AlignLeft | Qt::AlignVCenter, true);
    ShipClassLabel = makeLabel(this, QString(), QRect(24, 63, 740, 25), pale, mbe(15.75), Qt::AlignLeft | Qt::AlignVCenter);
    labCaptainAndCrew = makeLabel(this, QString(), QRect(24, 85, 725, 25), pale, mbe(14.25), Qt::AlignLeft | Qt::AlignVCenter);

    picOutputWindow = new LogArea(this);
    widgets::place(picOutputWindow, 35, 127, 945, 577);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    widgets::place(VScroll1, 986, 117, 12, 595);
    // One bar position is one log entry, so a page moves three entries.
    VScroll1->setPageStep(3);
    VScroll1->setSingleStep(1);
    VScroll1->setStyleSheet("QScrollBar:vertical { background: #101018; width: 12px; margin: 12px 0 12px 0; }"
                            "QScrollBar::handle:vertical { background: #8080a0; min-height: 20px; border-radius: 3px; }"
                            "QScrollBar::add-line:vertical { background: #404058; height: 12px; subcontrol-position: bottom; subcontrol-origin: margin; }"
                            "QScrollBar::sub-line:vertical { background: #404058; height: 12px; subcontrol-position: top; subcontrol-origin: margin; }"
                            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
    connect(VScroll1, &QScrollBar::valueChanged, this, &LogViewerScreen::onBar);

    const QFont buttonFont = mbe(12);
    cmdDone = new QPushButton("DONE", this);
    widgets::place(cmdDone, kDoneLeft, 718, kDoneWidth, 31);
    cmdViewShipStatus = new QPushButton("VIEW SHIP STATUS", this);
    widgets::place(cmdViewShipStatus, 26, 718, 260, 31);
    cmdPreviousShip = new QPushButton("PREVIOUS", this);
    widgets::place(cmdPreviousShip, 287, 718, 134, 31);
    cmdNextShip = new QPushButton("NEXT", this);
    widgets::place(cmdNextShip, 422, 718, 134, 31);
    for (QPushButton* b : {cmdDone, cmdViewShipStatus, cmdPreviousShip, cmdNextShip})
        widgets::styleButton(b, kButtonFace, buttonFont);
    // These three show only during runBrowsing.
    for (QPushButton* b : {cmdViewShipStatus, cmdPreviousShip, cmdNextShip}) b->hide();
    setDefaultButton(cmdDone);

    connect(cmdDone, &QPushButton::clicked, this, &LogViewerScreen::onDone);
    connect(cmdNextShip, &QPushButton::clicked, this, &LogViewerScreen::onNext);
    connect(cmdPreviousShip, &QPushButton::clicked, this, &LogViewerScreen::onPrevious);
    connect(cmdViewShipStatus, &QPushButton::clicked, this, &LogViewerScreen::onViewShipStatus);

    preview_ = new KeyPreview(this, [this](int keyCode, int) { return previewKey(keyCode); });
}

// Unhooks only if the wheel is still this screen's, so another screen's hook is left in place.
LogViewerScreen::~LogViewerScreen() {
    if (modMouseWheel::hookedForm() == this) modMouseWheel::subUnhookMouseWheel();
}

// Activate hooks the wheel and resets the bar before exec blocks until the screen finishes.
void LogViewerScreen::run() {
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
    Activate();
    exec();
}

void LogViewerScreen::runBrowsing() {
    for (QPushButton* b : {cmdViewShipStatus, cmdPreviousShip, cmdNextShip}) b->show();
    cmdDone->setGeometry(kBrowsingDoneLeft, 718, kBrowsingDoneWidth, 31);
    run();
    for (QPushButton* b : {cmdViewShipStatus, cmdPreviousShip, cmdNextShip}) b->hide();
    cmdDone->setGeometry(kDoneLeft, 718, kDoneWidth, 31);
}

void LogViewerScreen::Activate() {
    modMouseWheel::subHookMouseWheel(this, this);
    setUpBar();
}

void LogViewerScreen::Deactivate() {
    if (modMouseWheel::hookedForm() == this) modMouseWheel::subUnhookMouseWheel();
}

void LogViewerScreen::finishing(int) { Deactivate(); }

// Only the first five characters of the tag count; an unknown or empty tag is drawn green.
QColor LogViewerScreen::tagColour(const QString& tag) {
    const QString t = tag.left(5);
    if (t == "[DAMA") return QColor(255, 150, 150);
    if (t == "[SHLD") return QColor(255, 255, 150);
    if (t == "[SENS") return QColor(255, 150, 255);
    if (t == "[FIRE") return QColor(255, 255, 255);
    if (t == "[OFCR") return QColor(150, 255, 150);
    if (t == "[REPR") return QColor(150, 150, 255);
    if (t == "[POWR") return QColor(150, 255, 255);
    return QColor(0, 255, 0);
}

// Without a turn prefix the entry keeps characters 0 to 9 and everything from 16 on: a
// 20-character entry shows 14 characters, one of 16 or fewer shows only its first 10.
QString LogViewerScreen::shownText(const std::string& entry) {
    // The six characters of the tag's place are dropped, whether they hold a tag or not.
    constexpr size_t kTagLength = 6;
    const LogLineParts parts = SplitLogLine(std::string_view(entry));
    std::string shown;
    if (parts.prefix.empty() && parts.tag.empty()) {
        // No turn prefix to go by: characters 11 to 16 are the tag's place.
        shown = entry.substr(0, 10) + (entry.size() > 16 ? entry.substr(16) : std::string());
    } else {
        std::string_view text = parts.text;
        // With a prefix but no tag split off, the first six characters of the text are dropped;
        // when a tag was split off the text is kept whole.
        if (parts.tag.empty()) text.remove_prefix(std::min(kTagLength, text.size()));
        shown = std::string(parts.prefix) + "  " + std::string(text);
    }
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

void LogViewerScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    modFormsShared::paintScreenFrame(p, rect());
}

int16_t LogViewerScreen::newestEntry() const {
    const uint8_t id = g_.dlgLog_LogShipID;
    // An unknown ship yields 1, which gives the bar a single position.
    if (id >= g_.Ships.size()) return 1;
    // std::stol throws if the bound is not a number; the clamp keeps the result in int16_t, from
    // -1 up to 32767.
    const long n = std::stol(g_.Ships[id].GetLogEntryUpperBound());
    return static_cast<int16_t>(std::clamp<long>(n, -1, 32767));
}

void LogViewerScreen::setUpBar() {
    const int16_t n = newestEntry();
    iTopEntry = n;
    // Position 0 is the top of the bar (the newest entry); the bottom is entry 2.
    // An empty log has a single position.
    const QSignalBlocker block(VScroll1);
    VScroll1->setRange(0, std::max(0, n - 2));
    VScroll1->setValue(0);
    VScroll1->setEnabled(n > 2);
    subDrawLog();
}

void LogViewerScreen::onBar(int value) {
    // Position v puts entry newestEntry() - v at the top, so position 0 is always the newest
    // entry.
    iTopEntry = static_cast<int16_t>(newestEntry() - value);
    subDrawLog();
}

void LogViewerScreen::subDrawLog() {
    const uint8_t id = g_.dlgLog_LogShipID;
    if (id >= g_.Ships.size()) {
        picOutputWindow->setLines({});
        return;
    }
    const ShipClass& s = g_.Ships[id];
    const auto size = static_cast<int>(s.LogLines().size());
    std::vector<LogArea::Line> lines;
    // A top past the stored lines starts from the last stored one; the walk runs down to entry 0
    // and skips empty entries without leaving a gap.
    for (int i = std::min<int>(iTopEntry, size - 1); i >= 0; --i) {
        const std::string entry = s.GetLogEntry(static_cast<int16_t>(i));
        if (entry.empty()) continue;
        const LogLineParts parts = SplitLogLine(std::string_view(entry));
        lines.push_back({shownText(entry), tagColour(QString::fromUtf8(parts.tag.data(), static_cast<qsizetype>(parts.tag.size())))});
    }
    picOutputWindow->setLines(std::move(lines));

    ShipNameLabel->setText(QString::fromStdString(s.ShipName).toUpper());
    ShipClassLabel->setText(QString::fromStdString(s.ClassName) + " Class " +
                            QString::fromStdString(s.sClassRomanNumeral) + " " + QString::fromStdString(s.sClassType));
    labCaptainAndCrew->setText("Captain Rating: " + QString::number(s.CaptSkill) +
                               "     Crew Efficiency: " + QString::number(s.CrewEfficiency));
}

void LogViewerScreen::MouseWheel(int32_t, int32_t Rotation, int32_t, int32_t) {
    const int value = VScroll1->value();
    // Wheel away from the user moves one entry toward older ones through the bar, whose
    // valueChanged redraws the log; at either end of the range it falls through and only redraws.
    if (Rotation > 0 && iTopEntry > 0) {
        if (value + 1 <= VScroll1->maximum()) {
            VScroll1->setValue(value + 1);
            return;
        }
    } else if (Rotation <= 0 && newestEntry() > iTopEntry) {
        if (value - 1 >= VScroll1->minimum()) {
            VScroll1->setValue(value - 1);
            return;
        }
    }
    subDrawLog();
}

void LogViewerScreen::onDone() {
    modMainModule::subPlayButtonSound(g_, g_.dlgLog_LogShipID);
    finish(0);
}

void LogViewerScreen::onNext() {
    modMainModule::subPlayButtonSound(g_, g_.dlgLog_LogShipID);
    const int last = std::min<int>(g_.byNumShips, static_cast<int>(g_.Ships.size())) - 1;
    // Steps forward through the ships in play, wrapping from the last to 0; byNumShips is capped
    // by the size of Ships.
    g_.dlgLog_LogShipID = static_cast<uint8_t>(g_.dlgLog_LogShipID + 1 > last ? 0 : g_.dlgLog_LogShipID + 1);
    setUpBar();
}

void LogViewerScreen::onPrevious() {
    modMainModule::subPlayButtonSound(g_, g_.dlgLog_LogShipID);
    const int last = std::min<int>(g_.byNumShips, static_cast<int>(g_.Ships.size())) - 1;
    const int id = g_.dlgLog_LogShipID;
    // From ship 0, or from an id beyond the last ship, it wraps to the last ship, or to 0 when no
    // ship exists.
    g_.dlgLog_LogShipID = static_cast<uint8_t>(id == 0 || id > last ? std::max(last, 0) : id - 1);
    setUpBar();
}

void LogViewerScreen::onViewShipStatus() {
    g_.byStatusReportShip = g_.dlgLog_LogShipID;
    // The wheel is released while the status report runs and hooked again only if the log is still
    // running when the report returns.
    Deactivate();
    g_.screens().StatusReport();
    if (isRunning()) Activate();
}

bool LogViewerScreen::previewKey(int keyCode) {
    // While the screen is not running or not visible, keys pass on without a sound; otherwise
    // every key plays the button sound.
    if (!isRunning() || !isVisible()) return false;
    modMainModule::subPlayButtonSound(g_, g_.dlgLog_LogShipID);
    // Key code 114 closes the screen like DONE and is consumed; every other key passes on to the
    // buttons.
    if (keyCode == 114) {
        finish(0);
        return true;
    }
    return false;
}
