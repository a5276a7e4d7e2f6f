/*
 * Builds the options screen and moves option values between the game object and its controls.
 * subShowOptions copies the game's values into the controls at construction and after RESET
 * DEFAULTS; subApplyOptions copies them back, taking each number only when it parses in range and
 * collecting a message for each one refused. APPLY CHANGES applies, reports refusals, saves and
 * finishes with 1; CANCEL and a close request load the stored options again and finish with 0.
 * CHANGE BACKDROP writes the game's backdrop name at once, and EXIT GAME tears the program down
 * after a confirmation.
 */
#include "app/shell/options_screen.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "app/kit/colour.h"
#include "app/display/picture_store.h"
#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "app/shell/unload_all_forms.h"
#include "game/game.h"
#include "shell/teardown.h"

namespace {

// Colour of option captions, value labels and check-box text, given as a BGR value.
const QColor kOptionText = colourFromBgr(0x47A0D6);

// A whole number in [lo, hi], read as a load reads the stored text, or nothing.
std::optional<int> wholeNumber(const QString& text, long long lo, long long hi) {
    const auto v = modOptions::fnParseWholeNumber(text.toStdString(), lo, hi);
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

QCheckBox* makeCheck(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* c = new QCheckBox(caption, parent);
    widgets::place(c, l, t, w, h);
    c->setFont(fonts::font(fonts::kText, 11.25, false));
    // %1 becomes the option colour for the caption, the indicator border and the checked fill;
    // focus turns the caption white so the focused box stands out.
    c->setStyleSheet(QString("QCheckBox { color: %1; background: transparent; spacing: 8px; }"
                             "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %1; background: black; }"
                             "QCheckBox::indicator:checked { background: %1; image: none; }"
                             "QCheckBox:focus { color: white; }")
                         .arg(kOptionText.name()));
    return c;
}

QLineEdit* makeField(QWidget* parent, int l, int t, int w, int h) {
    auto* e = new QLineEdit(parent);
    widgets::place(e, l, t, w, h);
    e->setAlignment(Qt::AlignCenter);
    e->setFont(fonts::font(fonts::kText, 10, false));
    e->setStyleSheet("QLineEdit { color: black; background: white; border: 1px solid #808080; }");
    return e;
}

QLabel* makeLabel(QWidget* parent, const QString& text, int l, int t, double points, const QColor& colour,
                  const QString& family = fonts::kText, bool bold = false) {
    return widgets::textLabel(parent, text, colour, fonts::font(family, points, bold), l, t);
}

}  // namespace

OptionsScreen::OptionsScreen(ShellEnv& env, QWidget* parent) : ModalScreen(parent), env_(env) {
    Game& g = env_.g;
    setObjectName("dlgOptions");
    setIgnoresWindowSystemClose();  // no close of its own: a close from the window system changes nothing
    setWindowTitle("OPTIONS");
    resize(1024, 768);
    setBackgroundPicture(widgets::screenPicture(g, "Options"));

    makeLabel(this, "OPTIONS", 12, 4, 27.75, Qt::white, fonts::kTitle, true);

    const QFont heading = fonts::font(fonts::kTitle, 14.25, true);
    auto addHeading = [&](const QString& t, int l, int top) { widgets::textLabel(this, t, Qt::white, heading, l, top); };

    addHeading("RULES", 139, 101);
    chkStackingAllowed = makeCheck(this, "Stacking Allowed", 139, 137, 260, 35);
    chkEnableSkillPhase = makeCheck(this, "Enable Skill Phase", 139, 168, 260, 35);
    chkProportionalCasualties = makeCheck(this, "Proportional Casualties", 139, 198, 260, 35);
    chkThreePhases = makeCheck(this, "3 Phases Instead of 5", 139, 229, 260, 35);

    addHeading("SPEED", 138, 295);
    txtStandardPause = makeField(this, 140, 332, 49, 24);
    auto* labPause = makeLabel(this, "Standard Pause (msec)", 197, 335, 11.25, kOptionText);
    txtSlideSpeed = makeField(this, 140, 362, 49, 24);
    auto* labSlide = makeLabel(this, "Slide Speed (1-5)", 197, 366, 11.25, kOptionText);

    addHeading("VISUAL", 519, 100);
    chkBackdropEnabled = makeCheck(this, "Backdrop Enabled", 519, 137, 300, 35);
    cmdBackdrop = new QPushButton("CHANGE BACKDROP", this);
    widgets::place(cmdBackdrop, 518, 179, 200, 22);
    widgets::styleButton(cmdBackdrop, colourFromBgr(0xECC0BD), fonts::font(fonts::kTitle, 9, true));
    labBackdropFileName = new QLabel(this);
    widgets::place(labBackdropFileName, 725, 181, 234, 22);
    widgets::styleLabel(labBackdropFileName, kOptionText, fonts::font(fonts::kText, 9.75, false),
                        Qt::AlignLeft | Qt::AlignVCenter);
    chkPieceSlide = makeCheck(this, "Piece Slides", 519, 205, 300, 35);
    chkShowHexes = makeCheck(this, "Show Hexes", 519, 238, 300, 35);
    chkShowShipNames = makeCheck(this, "Show Ship Names", 519, 269, 300, 35);
    chkShowMoves = makeCheck(this, "Show Moves per Phase", 519, 300, 300, 35);
    chkShowWeaponAnimations = makeCheck(this, "Show Weapon Animations", 519, 332, 300, 35);
    chkShowFireOutput = makeCheck(this, "Show Weapons Fire Result Dialog", 519, 364, 300, 35);
    chkShowStatus = makeCheck(this, "Show Status Bars", 519, 396, 300, 35);

    const QFont buttonFont = fonts::font(fonts::kTitle, 12, true);
    auto makeButton = [&](const QString& caption, int l, int t, int32_t bgr) {
        auto* b = new QPushButton(caption, this);
        widgets::place(b, l, t, 210, 31);
        widgets::styleButton(b, colourFromBgr(bgr), buttonFont);
        return b;
    };
    cmdResetDefaults = makeButton("RESET DEFAULTS", 797, 656, 0x47A0D6);
    cmdDone = makeButton("APPLY CHANGES", 797, 688, 0x47A0D6);
    Command1 = makeButton("CANCEL", 797, 720, 0x47A0D6);
    cmdExitGame = makeButton("EXIT GAME", 16, 720, 0x8080FF);

    chkAttackerSpeed = makeCheck(this, "TH Mod: Attacker's Speed X -1%", 139, 430, 300, 35);
    chkDefenderSpeed = makeCheck(this, "TH Mod: Target's Speed X -2%", 139, 460, 300, 35);
    chkVerboseDamage = makeCheck(this, "Verbose Damage Output", 139, 490, 300, 35);
    txtDamageOutputPause = makeField(this, 140, 392, 49, 24);
    // These four stay hidden; the two speed checks and the damage pause are still filled by
    // subShowOptions and read back by subApplyOptions, so the damage pause can still be refused on
    // APPLY CHANGES.
    for (QWidget* w : std::initializer_list<QWidget*>{chkAttackerSpeed, chkDefenderSpeed, chkVerboseDamage,
                                                      txtDamageOutputPause})
        w->hide();

    chkThreePhases->setToolTip(
        "If this setting is enabled, each turn has 3 move/fire/repair phases instead of 5. Note that this setting "
        "greatly reduces performance in scenarios with many computer-controlled ships.");
    chkProportionalCasualties->setToolTip(
        "If enabled, the number of casualties incurred when taking superstructure damage is increased on ships with "
        "a lower superstructure value.");
    chkEnableSkillPhase->setToolTip(
        "The Skill Phase occurs each turn before Power Allocation. If enabled, ships last longer because of bonuses "
        "that might be gained, but an additional element of luck is added to the game.");
    chkStackingAllowed->setToolTip(
        "If enabled, ships are able to pass through each other's hex as well as exist in the same hex with another "
        "ship. This can be disbaled for aesthic purposes or to encourage more coordinated movement in a multi-ship "
        "team.");
    labSlide->setToolTip(
        "This is the number of pixels that a ship will slide in one redraw of the screen. The default value is 2, "
        "but you can increase this value to increase the slide speed (at the cost of smoothness).");
    labPause->setToolTip(
        "This is the length of the pause between each move (in milliseconds). Alter the default vale of 750 to "
        "either slow or speed play.");

    // Lets the slide speed be clamped as soon as its field loses focus; see eventFilter.
    txtSlideSpeed->installEventFilter(this);

    connect(cmdDone, &QPushButton::clicked, this, &OptionsScreen::onApply);
    connect(Command1, &QPushButton::clicked, this, &OptionsScreen::onCancel);
    connect(cmdResetDefaults, &QPushButton::clicked, this, &OptionsScreen::onResetDefaults);
    connect(cmdBackdrop, &QPushButton::clicked, this, &OptionsScreen::onChangeBackdrop);
    connect(cmdExitGame, &QPushButton::clicked, this, &OptionsScreen::onExitGame);

    // Must come after every control exists, since subShowOptions writes to all of the shown ones.
    centreOn(g.iScreenWidthPx, g.iScreenHeightPx);
    subShowOptions();
}

// Reads the game only. The status-bar check is visible just when byGameMode is non-zero, though
// its value is copied either way.
void OptionsScreen::subShowOptions() {
    const Game& g = env_.g;
    chkAttackerSpeed->setChecked(g.optTHModAttackerSpeed);
    chkDefenderSpeed->setChecked(g.optTHModTargetSpeed);
    txtSlideSpeed->setText(QString::number(g.optSlideSpeed));
    chkThreePhases->setChecked(!g.optFivePhases);
    chkProportionalCasualties->setChecked(g.optCasualtiesProportionalToSuperstructure);
    chkPieceSlide->setChecked(g.optPieceSlide);
    chkEnableSkillPhase->setChecked(g.optEnableSkillPhase);
    chkStackingAllowed->setChecked(g.optStackingAllowed);
    chkShowStatus->setChecked(g.ShowStatusBarsFlag);
    chkShowStatus->setVisible(g.byGameMode != 0);
    chkBackdropEnabled->setChecked(g.optBackdropEnabled);
    chkShowHexes->setChecked(g.ShowHexesOnMapFlag);
    chkShowShipNames->setChecked(g.ShowShipNamesFlag);
    chkShowMoves->setChecked(g.ShowMovesFlag);
    chkShowWeaponAnimations->setChecked(g.optShowWeaponAnimations);
    chkShowFireOutput->setChecked(g.optShowWeaponFireOutputDialog);
    txtDamageOutputPause->setText(QString::number(g.optDamageOutputSpeedMilSec));
    txtStandardPause->setText(QString::number(g.optStandardPauseMSec));
    labBackdropFileName->setText(QString::fromStdString(g.optBackdropFileName));
}

// Parsed over the full 64-bit range so that any number, however large, is clamped instead of
// treated as not a number: text below kSlideSpeedMin becomes that minimum, text above
// kSlideSpeedMax that maximum, and text inside the range stays as typed.
void OptionsScreen::validateSlideSpeed() {
    const auto v = modOptions::fnParseWholeNumber(txtSlideSpeed->text().toStdString(), INT64_MIN, INT64_MAX);
    if (!v) return;  // not a number: APPLY CHANGES names it
    if (*v < modOptions::kSlideSpeedMin) txtSlideSpeed->setText(QString::number(modOptions::kSlideSpeedMin));
    else if (*v > modOptions::kSlideSpeedMax) txtSlideSpeed->setText(QString::number(modOptions::kSlideSpeedMax));
}

QStringList OptionsScreen::subApplyOptions() {
    Game& g = env_.g;
    QStringList refused;
    // The number in `field` if it is a whole number of [lo, hi]; else the field is named.
    const auto number = [&](QLineEdit* field, const QString& name, long long lo, long long hi) {
        const auto v = wholeNumber(field->text(), lo, hi);
        // A refused field leaves the game's value as it was, e.g. text "abc" for Standard Pause
        // adds one sentence with the bounds filled in.
        if (!v) refused << QString("%1 must be a whole number from %2 to %3.").arg(name).arg(lo).arg(hi);
        return v;
    };
    // After this clamp the slide speed can be refused only when it is not a number at all.
    validateSlideSpeed();
    // Check boxes are always taken; only the three numbers can be refused.
    g.optTHModAttackerSpeed = chkAttackerSpeed->isChecked();
    g.optTHModTargetSpeed = chkDefenderSpeed->isChecked();
    if (auto v = number(txtSlideSpeed, "Slide Speed", modOptions::kSlideSpeedMin, modOptions::kSlideSpeedMax))
        g.optSlideSpeed = static_cast<uint8_t>(*v);
    // The check box asks for three phases, so the stored flag is its inverse.
    g.optFivePhases = !chkThreePhases->isChecked();
    g.optCasualtiesProportionalToSuperstructure = chkProportionalCasualties->isChecked();
    g.optPieceSlide = chkPieceSlide->isChecked();
    g.optEnableSkillPhase = chkEnableSkillPhase->isChecked();
    g.optVerboseDamageOutput = chkVerboseDamage->isChecked();
    g.optStackingAllowed = chkStackingAllowed->isChecked();
    g.ShowStatusBarsFlag = chkShowStatus->isChecked();
    g.optBackdropEnabled = chkBackdropEnabled->isChecked();
    g.ShowHexesOnMapFlag = chkShowHexes->isChecked();
    g.ShowShipNamesFlag = chkShowShipNames->isChecked();
    g.ShowMovesFlag = chkShowMoves->isChecked();
    g.optShowWeaponAnimations = chkShowWeaponAnimations->isChecked();
    g.optShowWeaponFireOutputDialog = chkShowFireOutput->isChecked();
    // The pauses keep the range a load keeps.
    if (auto v = number(txtDamageOutputPause, "Damage Output Pause", modOptions::kPauseMin, modOptions::kPauseMax))
        g.optDamageOutputSpeedMilSec = static_cast<int16_t>(*v);
    if (auto v = number(txtStandardPause, "Standard Pause", modOptions::kPauseMin, modOptions::kPauseMax))
        g.optStandardPauseMSec = static_cast<int16_t>(*v);
    // The label holds the name that subShowOptions or CHANGE BACKDROP last put there.
    g.optBackdropFileName = labBackdropFileName->text().toStdString();
    return refused;
}

bool OptionsScreen::eventFilter(QObject* watched, QEvent* event) {
    // Clamps, then hands the event on, so focus leaves the field as usual.
    if (watched == txtSlideSpeed && event->type() == QEvent::FocusOut) validateSlideSpeed();
    return ModalScreen::eventFilter(watched, event);
}

// A close request takes the same path as CANCEL, sound included.
void OptionsScreen::closeRequested() { onCancel(); }

void OptionsScreen::onApply() {
    modMainModule::subPlayDefaultButtonSound(env_.g);
    const QStringList refused = subApplyOptions();
    // Refusals join into one message whose last sentence is singular or plural by their count.
    if (!refused.isEmpty())
        env_.dialogs.message(refused.join(' ') + (refused.size() > 1 ? " These options keep their values; the others are applied."
                                                                      : " This option keeps its value; the others are applied."),
                             kAppTitle);
    std::string why;
    // Saving runs even after refusals, storing what was accepted; a failure is reported with the
    // reason from subSaveOptions but the screen still finishes with 1.
    if (!modOptions::subSaveOptions(env_.g, &why))
        env_.dialogs.message("The options could not be stored (" + QString::fromStdString(why) +
                                 "). They stay in force until the program ends.",
                             kAppTitle);
    finish(1);
}

// Nothing from the controls reaches the game; the stored options are loaded into it again, over
// anything RESET DEFAULTS or CHANGE BACKDROP wrote directly.
void OptionsScreen::onCancel() {
    modMainModule::subPlayDefaultButtonSound(env_.g);
    modOptions::subLoadOptions(env_.g);
    finish(0);
}

void OptionsScreen::onResetDefaults() {
    modMainModule::subPlayDefaultButtonSound(env_.g);
    // Defaults go into the game and then to the controls; they are stored only if APPLY CHANGES
    // follows.
    modOptions::subSetDefaultOptions(env_.g);
    subShowOptions();
}

void OptionsScreen::onChangeBackdrop() {
    Game& g = env_.g;
    // The map reads its backdrop by name from this folder.
    const std::filesystem::path folder = subFolder(g.sBmpsPath, "Backdrops");
    ICommonDialog::FileRequest r;
    r.title = "Choose a backdrop bitmap";
    r.folder = widgets::qpath(folder);
    const auto chosen = env_.dialogs.openFile(r);
    if (!chosen || chosen->isEmpty()) return;
    const QFileInfo info(*chosen);
    const QString name = info.fileName();
    if (name.isEmpty()) return;
    const QString where = "Backdrops are pictures in the folder " + QDir::toNativeSeparators(widgets::qpath(folder)) +
                          "; the backdrop stays " + QString::fromStdString(g.optBackdropFileName) + ".";
    // Only a picture in that folder that the map can load is taken.
    const QFileInfo backdrops(widgets::qpath(folder));
    // The file's folder and the backdrop folder are compared after canonicalFilePath resolves
    // links and '..' parts; a file in a subfolder is refused too, since only the bare file name is
    // stored. For example Backdrops/a.bmp is stored as a.bmp, while Backdrops/old/a.bmp is
    // refused.
    if (!info.isAbsolute() || !backdrops.exists() ||
        QFileInfo(info.absolutePath()).canonicalFilePath() != backdrops.canonicalFilePath()) {
        env_.dialogs.message("\"" + name + "\" does not lie in the backdrop folder. " + where, kAppTitle);
        return;
    }
    // Loaded by folder and bare name through loadPicture; a null result refuses the file.
    if (loadPicture(folder, name.toStdString()).isNull()) {
        env_.dialogs.message("\"" + name + "\" is not a picture that can be loaded. " + where, kAppTitle);
        return;
    }
    labBackdropFileName->setText(name);
    g.optBackdropFileName = name.toStdString();
    // The name reaches the game at once, before any APPLY; with a battle under way (turn number
    // above zero) the map reloads its backdrop now.
    if (g.iTurnNumber > 0) g.map().LoadBackdrop();
}

void OptionsScreen::onExitGame() {
    // Declining the confirmation leaves the screen up with nothing changed.
    if (!env_.dialogs.confirmOkCancel("Are you sure you want to exit the game?", "CONFIRM EXIT GAME")) return;
    // Game objects are cleared and every form unloaded before the process is told to end; the
    // screen then finishes with kClosed.
    modMainModule::subClearGameObjects(env_.g);
    subUnloadAllForms();
    env_.g.process().EndProcess();
    finish(ModalScreen::kClosed);
}
