// The Ship Builder: defaults, LOAD, SAVE with its conversions and its failures,
// the sound and picture pickers, the colour swatches, EXIT, and the menu's way in.
#include <QTest>
#include <bit>
#include <cfloat>
#include <fstream>
#include <limits>
#include <random>

#include "app/builders/builder_hooks.h"
#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/display/picture_store.h"
#include "app/shell/main_menu.h"
#include "builder_test_support.h"
#include "files/ship_file.h"
#include "shell_test_support.h"
#include "support/record_cuts.h"

namespace {

using namespace shelltest;
using namespace buildertest;
namespace fs = std::filesystem;

// Drives a shown ShipBuilder through its buttons and checks what it writes, shows and reports. The
// fixture comes from ShellFixture, whose recorders stand in for the real dialogs and sound. A test
// queues answers in dialogs (file names, confirmations, colours) before it clicks. Each click
// takes its answers from the front of those queues. The tests then check the requests and messages
// that were recorded and the bytes written under data.path(). saveAs and shipFile build every path
// inside the fixture's Ships folder, so nothing outside the test's own data tree is touched.
struct ShipBuilderTest : ShellFixture {
    // Base classes are built before members, so g and dialogs already exist when b is constructed
    // from them.
    ShipBuilderTest() : b(g, dialogs) { b.show(); }

    // Every empty box gets "1", so SAVE gets as far as the dialog.
    void fillEmptyBoxes() {
        // findChildren searches all descendants, so it also finds the line edits inside the
        // editable torpedo lists; those already hold "0" and are left as they are. Boxes that have
        // a default keep it.
        for (QLineEdit* e : b.findChildren<QLineEdit*>())
            if (e->text().isEmpty()) e->setText("1");
    }
    // SAVE into Ships/<name>; the record read back, or nothing when no file was written.
    std::optional<ShipFileRecord> saveAs(const std::string& name) {
        // The name goes in without an extension, so each save also exercises the builder adding
        // ".shp".
        const fs::path p = data.path() / "Ships" / name;
        dialogs.fileAnswers.push_back(qpath(p));
        // The builder asks to replace a file only when it exists, so a confirmation is queued only
        // then and the queues hold exactly what this save will use.
        if (fs::exists(p.string() + ".shp")) dialogs.confirmAnswers.push_back(true);  // replace it
        b.cmdSaveShip->click();
        ShipFileRecord r;
        // If an earlier save left a file under this name and this save writes nothing, the old
        // file is read back; callers therefore use fresh names or expect the file to be replaced.
        if (!recio::readRecordFile(fs::path(p.string() + ".shp"), r)) return std::nullopt;
        return r;
    }
    fs::path shipFile(const std::string& name) const { return data.path() / "Ships" / name; }

    ShipBuilder b;
};

TEST_F(ShipBuilderTest, OpensWithItsDefaultsAndRefusesToSaveEmptyBoxes) {
    // The builder has a fixed size, whatever the screen size is.
    EXPECT_EQ(b.size(), QSize(1024, 768));
    // The window is centred using integer halves; for example, a 1920x1080 screen gives
    // ((1920-1024)/2, (1080-768)/2) = (448, 156).
    EXPECT_EQ(b.pos(), QPoint((g.iScreenWidthPx - 1024) / 2, (g.iScreenHeightPx - 768) / 2));
    EXPECT_EQ(b.tbOriginRace->currentText(), "Concord of Free Worlds");
    EXPECT_EQ(b.tbOriginRace->count(), 6);
    EXPECT_EQ(b.tbOriginRace->itemText(5), "Vorthan Hegemony");
    EXPECT_EQ(b.ImageNameTB->text(), "generic");
    EXPECT_EQ(b.tbCloakingType->text(), "(none)");
    EXPECT_EQ(b.txtCloakPwrReq->text(), "0");
    EXPECT_EQ(b.tbWarpEngineNum->text(), "2");
    EXPECT_EQ(b.txtBeamSound->text(), "Beam_Default");
    EXPECT_EQ(b.txtDestroyed->text(), "Destroyed_Default");
    EXPECT_EQ(b.tbBeamAcc[1]->text(), "_");
    EXPECT_EQ(b.tbTorp_Dam[0]->text(), "0");
    EXPECT_EQ(b.cmbBeamType[15]->currentText(), "0");
    EXPECT_EQ(b.cmbType[0]->currentText(), "0");
    EXPECT_TRUE(b.cmbType[0]->isEditable());
    EXPECT_FALSE(b.cmbBeamType[0]->isEditable());
    EXPECT_EQ(ShipBuilder::swatchColour(b.labBeamColor), QColor(255, 0, 0));
    EXPECT_EQ(ShipBuilder::swatchColour(b.labTorpColor), QColor(255, 255, 0));
    EXPECT_FALSE(b.picShip->image().isNull());  // a drawn stand-in without a generic picture

    // With every numeric box empty, the first conversion to fail is the hull box. Its label
    // "Superstructure" names the error, and the save dialog is never opened.
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));
    EXPECT_TRUE(dialogs.messages[0].contains("Superstructure"));
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(ShipBuilderTest, LoadedShipChangedAndSavedReadsBackFieldByField) {
    // This test needs the generated ship and picture files; without them it skips instead of
    // failing.
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    copyShipped(data.path(), "Ships", "Concord Lancer.shp");
    copyShipped(data.path(), "Bmps/ShipBmps", "ConcordLancer_2.bmp");
    ShipFileRecord original;
    ASSERT_TRUE(recio::readRecordFile(shipFile("Concord Lancer.shp"), original));

    const QString loaded = qpath(shipFile("Concord Lancer.shp"));
    dialogs.fileAnswers.push_back(loaded);
    b.cmdLoadShip->click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Choose a ship");
    EXPECT_EQ(dialogs.fileRequests[0].folder, qpath(g.sShipsPath));
    // The filter string holds both parts, the description and the pattern, separated by "|".
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Ship Files (*.shp*)|*.shp");
    EXPECT_EQ(b.TextName->text(), QString::fromStdString(original.ClassName));
    EXPECT_EQ(b.TextHull->text(), QString::number(original.MaxHull));
    EXPECT_EQ(b.txtDamageChart->text(), "A");
    EXPECT_EQ(b.ImageNameTB->text(), "ConcordLancer");
    // The picture is found as the image name plus "_2.bmp" in Bmps/ShipBmps. The test compares it
    // with the same file read directly.
    EXPECT_EQ(b.picShip->image(), loadPicture(data.path() / "Bmps" / "ShipBmps", "ConcordLancer_2.bmp"));
    // These checks fix which bits of row 0's stored arc byte the four boxes show.
    EXPECT_TRUE(b.CheckForwardArc[0]->isChecked() && b.CheckPortArc[0]->isChecked());
    EXPECT_FALSE(b.CheckStarbArc[0]->isChecked() || b.CheckAftArc[0]->isChecked());

    // Change a field of every kind.
    ShipFileRecord expected = original;
    b.TextName->setText("Lancer Mk II");
    expected.ClassName = "Lancer Mk II";
    b.tbOriginRace->setCurrentText("Free Traders of Ys");
    expected.OriginRace = "Free Traders of Ys";
    b.TextHull->setText("14");
    expected.MaxHull = 14;
    b.txtDamageChart->setText("c");
    // A chart letter is stored as its position in the alphabet, and either case is accepted: "c"
    // gives 3.
    expected.DamageChart = 3;
    b.tbWeight->setText("2147483647");
    // 2147483647 is the largest int32, so the weight box accepts the full width of its field.
    expected.ShipWeight = 2147483647;
    b.chkLandingCapacity->setChecked(true);
    expected.LandingCapacity = true;
    b.tbBeamType[1]->setText("Heavy Emitter");
    expected.BeamType2.Name = "Heavy Emitter";
    b.tbBeamAcc[1]->setText("y");
    // A firing chart letter uses the same numbering: "y" gives 25, the highest firing chart that
    // can be stored.
    expected.BeamType2.FiringChart = 25;
    b.tbBeamPlus3[1]->setText("2");
    expected.BeamType2.BeamPlus3Range = 2;
    b.cmbBeamType[3]->setCurrentText("2");
    expected.BeamMountType[3] = 2;
    b.tbBeam_Bank[3]->setText("3");
    expected.BeamBank[3] = 3;
    b.CheckForwardArc[3]->setChecked(true);
    b.CheckStarbArc[3]->setChecked(true);
    // Across these tests, the expected bytes give forward 2, port 1, starboard 4 and aft 8.
    // Forward plus starboard is therefore 2 + 4 = 6.
    expected.BeamArc[3] = 6;
    for (QCheckBox* c : {b.CheckTorpForwardArc[1], b.CheckTorpPortArc[1], b.CheckTorpStarbArc[1], b.CheckTorpAftArc[1]})
        c->setChecked(true);
    // With all four boxes checked, the row stores 1 + 2 + 4 + 8 = 15.
    expected.TorpArc[1] = 15;
    b.cmbType[1]->setEditText("2");
    expected.TorpMountType[1] = 2;
    b.tbDefenseFactor->setText("1.5");
    expected.sngDefenseFactor = 1.5f;
    dialogs.colourAnswers.push_back(QColor(10, 200, 30));
    QTest::mouseClick(b.labTorpColor, Qt::LeftButton);
    // Colours are stored with red in the low byte. Red 10 = 0x0A, green 200 = 0xC8 and blue 30 =
    // 0x1E give 0x1EC80A.
    expected.TorpColor = 0x1EC80A;

    const auto saved = saveAs("Lancer Mk2");
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].title, "Save ship");
    EXPECT_EQ(dialogs.fileRequests[1].fileName, loaded);  // proposes the ship last loaded
    ASSERT_TRUE(saved);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recio::readFileBytes(shipFile("Lancer Mk2.shp"), bytes));
    // The comparison covers the whole file and not just the edited fields, so every field left
    // alone must come back byte for byte as it was loaded.
    EXPECT_EQ(bytes, recio::toBytes(expected));
    // The file the game reads is untouched.
    ShipFileRecord again;
    ASSERT_TRUE(recio::readRecordFile(shipFile("Concord Lancer.shp"), again));
    EXPECT_EQ(recio::toBytes(again), recio::toBytes(original));
}

TEST_F(ShipBuilderTest, SaveConvertsLettersChartsAndNumbers) {
    fillEmptyBoxes();
    struct Case {
        QLineEdit* box;
        QString text;
        std::function<int(const ShipFileRecord&)> field;
        int expected;
    };
    // Each accessor turns its field into an int, so fields of different types can share one Case.
    auto damage = [](const ShipFileRecord& r) { return int(r.DamageChart); };
    auto fc1 = [](const ShipFileRecord& r) { return int(r.BeamType1.FiringChart); };
    auto tfc2 = [](const ShipFileRecord& r) { return int(r.TorpType2.FiringChart); };
    auto hull = [](const ShipFileRecord& r) { return int(r.MaxHull); };
    auto length = [](const ShipFileRecord& r) { return int(r.ShipLength); };
    auto stress = [](const ShipFileRecord& r) { return int(r.StressChart2); };
    // A letter code is its character's byte minus 96, wrapping to a byte. "_" (95) gives 255 on a
    // damage chart, and "Z" is lowered to "z" (122) to give 26. A firing chart accepts only 1 to
    // 25 and stores 0 for anything else. So "Z", "_", "`" and "7" all give 0 there. Only the
    // leading letter of "b2" counts. Hull text rounds half to even: 2.5 gives 2 and 3.5 gives 4.
    // Surrounding spaces are trimmed, and -32768 is accepted as the low end of the length's int16.
    const std::vector<Case> cases = {
        {b.txtDamageChart, "c", damage, 3},   {b.txtDamageChart, "C", damage, 3},
        {b.txtDamageChart, "Z", damage, 26},  {b.txtDamageChart, "_", damage, 255},
        {b.txtStressChart2, "b2", stress, 2}, {b.tbBeamAcc[0], "y", fc1, 25},
        {b.tbBeamAcc[0], "Y", fc1, 25},       {b.tbBeamAcc[0], "Z", fc1, 0},
        {b.tbBeamAcc[0], "_", fc1, 0},        {b.tbBeamAcc[0], "`", fc1, 0},
        {b.tbBeamAcc[0], "7", fc1, 0},        {b.tbTorp_Acc[1], "e", tfc2, 5},
        {b.TextHull, "2.5", hull, 2},         {b.TextHull, "3.5", hull, 4},
        {b.TextHull, " 255 ", hull, 255},     {b.tbLength, "-32768", length, -32768},
        // Case mapping stays within the code page: À lowers to à, µ and ß have no other case.
        {b.txtDamageChart, QString::fromUtf8("\xC3\x80"), damage, 128},
        {b.txtDamageChart, QString::fromUtf8("\xC2\xB5"), damage, 85},
        {b.tbBeamAcc[0], QString::fromUtf8("\xC3\x9F"), fc1, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        c.box->setText(c.text);
        // Each case gets a fresh file name, so the record read back always comes from this save.
        const auto r = saveAs("case" + std::to_string(n++));
        ASSERT_TRUE(r) << c.text.toStdString();
        EXPECT_EQ(c.field(*r), c.expected) << c.text.toStdString();
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShipBuilderTest, ABoxThatDoesNotConvertStopsTheSaveBeforeTheDialog) {
    fillEmptyBoxes();
    struct Case {
        QLineEdit* box;
        QString text;
        QString named;
    };
    // Each value is just outside its field: 256 and -1 for a byte, 32768 for an int16, 1e40 beyond
    // float range. NaN typed as text, an empty chart letter and a non-number in a torpedo list's
    // edit box are refused as well.
    const std::vector<Case> cases = {
        {b.TextHull, "256", "Superstructure"},        {b.TextHull, "-1", "Superstructure"},
        {b.TextHull, "abc", "Superstructure"},        {b.TextHull, "", "Superstructure"},
        {b.tbLength, "32768", "Length"},              {b.txtDamageChart, "", "Damage Chart"},
        {b.tbBeamAcc[1], "", "Beam type 2 FC"},        {b.tbDefenseFactor, "1e40", "Defense Factor"},
        {b.tbWDF, "nan", "Weapon Damage Factor"},      {b.cmbType[4]->lineEdit(), "x", "Torpedo tube 5 Type"},
    };
    for (const auto& c : cases) {
        // The box's old value is kept, so the next case's failure comes only from its own box.
        const QString keep = c.box->text();
        c.box->setText(c.text);
        // The message list is cleared first, so the count below covers only this case's save.
        dialogs.messages.clear();
        EXPECT_FALSE(saveAs("refused")) << c.text.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.text.toStdString();
        EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));
        EXPECT_TRUE(dialogs.messages[0].contains(c.named)) << dialogs.messages[0].toStdString();
        EXPECT_EQ(c.box->text(), c.text);  // the controls keep their values
        c.box->setText(keep);
        // saveAs queued a file answer that the refused save never used; clearing it stops that
        // answer from reaching the next case's dialog.
        dialogs.fileAnswers.clear();
    }
    // Every refusal happened before the file dialog was opened.
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

// The extension in any case is the extension: a file keeps its own name.
TEST_F(ShipBuilderTest, TheShipExtensionIsAddedUnlessTheNameEndsInIt) {
    fillEmptyBoxes();
    // ".shp" in any letter case counts as the extension. "Raft.shp.txt" does not end in it, so
    // ".shp" is added after ".txt".
    const struct { std::string typed, written; } cases[] = {
        {"Corvette", "Corvette.shp"}, {"Frigate.shp", "Frigate.shp"}, {"Tug.SHP", "Tug.SHP"}, {"Barge.Shp", "Barge.Shp"},
        {"Raft.shp.txt", "Raft.shp.txt.shp"}};
    for (const auto& c : cases) {
        dialogs.fileAnswers.push_back(qpath(shipFile(c.typed)));
        b.cmdSaveShip->click();
        EXPECT_TRUE(fs::exists(shipFile(c.written))) << c.written;
    }
    // A name that already ends in an upper-case extension does not get a second ".shp".
    EXPECT_FALSE(fs::exists(shipFile("Tug.SHP.shp")));
    EXPECT_TRUE(dialogs.messages.empty());

    // Saved again, the question is about the file itself, and it is replaced.
    dialogs.fileAnswers = {qpath(shipFile("Tug.SHP"))};
    dialogs.confirmAnswers = {true};
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 1u);
    // The question names the file as typed, "Tug.SHP", which is the file actually written.
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Tug.SHP already exists.\nDo you want to replace it?");
    EXPECT_FALSE(fs::exists(shipFile("Tug.SHP.shp")));
}

TEST_F(ShipBuilderTest, ACancelledOrFailedSaveIsReportedAndWritesNothing) {
    fillEmptyBoxes();
    // A cancelled file dialog is reported through the same "caught error" message box as other
    // failures.
    dialogs.fileAnswers.push_back(std::nullopt);
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));

    // A folder that does not exist: the write fails and says so.
    dialogs.fileAnswers.push_back(qpath(data.path() / "Nowhere" / "Ghost"));
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].startsWith("caught error: "));
    // The save does not create missing folders.
    EXPECT_FALSE(fs::exists(data.path() / "Nowhere"));

    // A longer file keeps its tail; nothing half-written is left beside it.
    std::ofstream(shipFile("Long.shp"), std::ios::binary) << std::string(2000, 'x');
    dialogs.fileAnswers.push_back(qpath(shipFile("Long.shp")));
    dialogs.confirmAnswers.push_back(true);
    b.cmdSaveShip->click();
    // The record is written over the start of the file and the size stays 2000, so the bytes
    // beyond the record are kept.
    EXPECT_EQ(fs::file_size(shipFile("Long.shp")), 2000u);
    int files = 0;
    // At this point only Long.shp has been written in Ships, so a count of 1 shows that no
    // temporary or backup file was left beside it.
    for (const auto& e : fs::directory_iterator(data.path() / "Ships")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ShipBuilderTest, LoadShowsCodesAsLettersAndKeepsWhatTheListsDoNotOffer) {
    ShipFileRecord r;
    r.ClassName = "Oddity";
    // Code 3 must come back shown in upper case.
    r.DamageChart = 3;
    // Code 0 is shown as "`" (0 + 96), which is not a letter.
    r.StressChart1 = 0;
    // 26 is not a valid firing chart, yet the box shows it as "Z".
    r.BeamType1.FiringChart = 26;
    // 7 is not one of the values the list offers, but it is shown and kept.
    r.BeamMountType[2] = 7;
    r.TorpMountType[0] = 1;
    r.sngWeaponDamageFactor = 0.1f;
    // One third needs more digits to round-trip than 0.1 does. Its exact float is compared after
    // saving.
    r.sngDefenseFactor = 1.0f / 3.0f;
    r.IconName = "NoSuchPicture";
    r.BeamColor = 0x00FF00;
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Oddity.shp"), r));
    dialogs.fileAnswers.push_back(qpath(shipFile("Oddity.shp")));
    b.cmdLoadShip->click();
    EXPECT_EQ(b.txtDamageChart->text(), "C");
    EXPECT_EQ(b.txtStressChart1->text(), "`");
    EXPECT_EQ(b.tbBeamAcc[0]->text(), "Z");
    // The mount list shows the stored value as its current text even though that value is not
    // among the items.
    EXPECT_EQ(b.cmbBeamType[2]->currentText(), "7");
    // 0.1f is shown as the shortest text that reads back as the same float.
    EXPECT_EQ(b.tbWDF->text(), "0.1");
    EXPECT_TRUE(b.cmbType[0]->font().bold());  // the torpedo lists follow their text
    EXPECT_EQ(ShipBuilder::swatchColour(b.labBeamColor), QColor(0, 255, 0));
    // The picture is missing: the generic one shows, the name stays.
    EXPECT_EQ(b.ImageNameTB->text(), "NoSuchPicture");
    EXPECT_FALSE(b.picShip->image().isNull());

    const auto saved = saveAs("Oddity");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->BeamMountType[2], 7);
    EXPECT_EQ(saved->BeamType1.FiringChart, 26);  // kept as read while the box shows it unchanged
    EXPECT_EQ(saved->StressChart1, 0);
    // The comparison is exact: the factor's text must read back as the very same float that was
    // loaded.
    EXPECT_EQ(saved->sngDefenseFactor, r.sngDefenseFactor);
    EXPECT_EQ(saved->IconName, "NoSuchPicture");

    // A file that cannot be read changes nothing and says so.
    dialogs.fileAnswers.push_back(qpath(shipFile("Missing.shp")));
    b.cmdLoadShip->click();
    EXPECT_EQ(b.TextName->text(), "Oddity");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A cancelled load dialog leaves the screen as it was.
    dialogs.fileAnswers.push_back(std::nullopt);
    b.cmdLoadShip->click();
    EXPECT_EQ(b.TextName->text(), "Oddity");
}

TEST_F(ShipBuilderTest, SoundAndPicturePickersTakeBareNamesAndClearTheProposedName) {
    ShipFileRecord r;
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Base.shp"), r));
    // A ship is loaded first, so SAVE has a remembered name that the pickers are expected to
    // clear.
    dialogs.fileAnswers.push_back(qpath(shipFile("Base.shp")));
    b.cmdLoadShip->click();

    // Each picker's dialog title is checked exactly as that picker asks it.
    const struct { QPushButton* button; QLineEdit* box; const char* title; } pickers[] = {
        {b.cmdBeamSound, b.txtBeamSound, "Choose a wave file"},
        {b.cmdTorpSound, b.txtTorpSound, "Choose an wave file"},
        {b.cmdButtonSound, b.txtButtonMain, "Choose an wave file"},
        {b.cmdDamagedSound, b.txtDamaged, "Choose an wave file"},
        {b.cmdDestroyedSound, b.txtDestroyed, "Choose an wave file"}};
    for (const auto& p : pickers) {
        // The path lies outside the sounds folder; the box still takes only the base name, without
        // its folder or ".wav".
        dialogs.fileAnswers.push_back("/elsewhere/Klaxon_Loud.wav");
        p.button->click();
        EXPECT_EQ(dialogs.fileRequests.back().title, p.title);
        EXPECT_EQ(dialogs.fileRequests.back().folder, qpath(g.sSoundsPath));
        EXPECT_EQ(dialogs.fileRequests.back().filter, "Waves (*.wav*)|*.wav");
        EXPECT_EQ(dialogs.fileRequests.back().fileName, "");
        EXPECT_EQ(p.box->text(), "Klaxon_Loud");
        // Cancelling a picker leaves its box as it was.
        dialogs.fileAnswers.push_back(std::nullopt);
        p.button->click();
        EXPECT_EQ(p.box->text(), "Klaxon_Loud");
    }
    fillEmptyBoxes();
    saveAs("Next");
    // After a picker has been used, SAVE no longer proposes Base.shp; its dialog opens with an
    // empty name.
    EXPECT_EQ(dialogs.fileRequests.back().fileName, "");  // a sound name is not proposed

    // A picture from another folder shows at once; only its base name is kept.
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    const fs::path other = data.path() / "Elsewhere";
    fs::create_directories(other);
    // The picture is saved outside Bmps/ShipBmps to show that the picker loads the chosen file
    // itself and not a file found by name.
    ASSERT_TRUE(img.save(qpath(other / "Scout_2.bmp"), "BMP"));
    dialogs.fileAnswers.push_back(qpath(other / "Scout_2.bmp"));
    b.cmdImageFile->click();
    EXPECT_EQ(dialogs.fileRequests.back().title, "Choose an image file");
    EXPECT_EQ(dialogs.fileRequests.back().filter, "Ship images (*_2.bmp*)|*_2.bmp");
    // Only the part of the name before "_2.bmp" is kept as the image name.
    EXPECT_EQ(b.ImageNameTB->text(), "Scout");
    EXPECT_EQ(b.picShip->image().pixelColor(5, 5), QColor(0, 0, 255));
    saveAs("Next");
    EXPECT_EQ(dialogs.fileRequests.back().fileName, "");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShipBuilderTest, DoubleClickingASoundNamePlaysItFromTheSoundsFolderOnly) {
    // The recorder logs the path it is given; the file only has to exist in the Sounds folder.
    std::ofstream(data.path() / "Sounds" / "Beam_Default.wav") << "RIFF";
    QTest::mouseDClick(b.txtBeamSound, Qt::LeftButton);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(fs::path(sound.played[0]), data.path() / "Sounds" / "Beam_Default.wav");
    // A name with a parent step, an absolute path and a file that does not exist each play
    // nothing.
    for (const char* name : {"../Ships/x", "/etc/passwd", "Missing"}) {
        b.txtTorpSound->setText(name);
        QTest::mouseDClick(b.txtTorpSound, Qt::LeftButton);
    }
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(ShipBuilderTest, SwatchesTakeChosenColoursAndTheDialogRemembersTheLast) {
    // The second answer cancels the torpedo swatch's dialog.
    dialogs.colourAnswers = {QColor(1, 2, 3), std::nullopt};
    QTest::mouseClick(b.labBeamColor, Qt::LeftButton);
    QTest::mouseClick(b.labTorpColor, Qt::LeftButton);
    EXPECT_EQ(ShipBuilder::swatchColour(b.labBeamColor), QColor(1, 2, 3));
    EXPECT_EQ(ShipBuilder::swatchColour(b.labTorpColor), QColor(255, 255, 0));  // cancelled
    ASSERT_EQ(dialogs.colourInitials.size(), 2u);
    // The first dialog starts from black; the second starts from the last colour chosen, not from
    // the swatch's own yellow.
    EXPECT_EQ(dialogs.colourInitials[0], QColor(Qt::black));
    EXPECT_EQ(dialogs.colourInitials[1], QColor(1, 2, 3));
    // A screen grab checks that the swatch is really painted in the colour it reports.
    const QImage shot = b.grab().toImage();
    const QPoint centre = b.labBeamColor->geometry().center();
    EXPECT_EQ(shot.pixelColor(centre), QColor(1, 2, 3));
}

TEST_F(ShipBuilderTest, TypeListsAreBoldWhileTheirValueIsAboveZero) {
    // A torpedo list updates its bold font as soon as its text changes.
    b.cmbType[2]->setEditText("2");
    EXPECT_TRUE(b.cmbType[2]->font().bold());
    b.cmbType[2]->setEditText("0");
    EXPECT_FALSE(b.cmbType[2]->font().bold());
    // Text that is not a number counts as not above zero.
    b.cmbType[2]->setEditText("torpedo");
    EXPECT_FALSE(b.cmbType[2]->font().bold());
    // The beam lists look again when they lose the focus.
    b.cmbBeamType[5]->setCurrentIndex(1);
    EXPECT_FALSE(b.cmbBeamType[5]->font().bold());
    leave(b.cmbBeamType[5]);
    EXPECT_TRUE(b.cmbBeamType[5]->font().bold());
}

TEST_F(ShipBuilderTest, ArcCompassesKeepApartFromTheirNeighboursInsideTheirPanels) {
    struct Panel {
        QRect area;
        std::array<QCheckBox*, 16>*f, *p, *s, *a;
    };
    // Each rectangle is the panel area that all sixteen rows of one kind of arc box must fit
    // inside.
    const Panel panels[] = {
        {QRect(548, 44, 238, 565), &b.CheckForwardArc, &b.CheckPortArc, &b.CheckStarbArc, &b.CheckAftArc},
        {QRect(800, 44, 197, 565), &b.CheckTorpForwardArc, &b.CheckTorpPortArc, &b.CheckTorpStarbArc,
         &b.CheckTorpAftArc},
    };
    for (const Panel& panel : panels) {
        // The four boxes of row i are gathered in the order forward, port, starboard, aft.
        auto compass = [&](int i) {
            return std::array<QRect, 4>{(*panel.f)[i]->geometry(), (*panel.p)[i]->geometry(),
                                        (*panel.s)[i]->geometry(), (*panel.a)[i]->geometry()};
        };
        for (int i = 0; i < 16; ++i) {
            const auto boxes = compass(i);
            for (const QRect& r : boxes) EXPECT_TRUE(panel.area.contains(r)) << "row " << i + 1;
            // Within a compass, boxes may meet only at a corner.
            for (size_t m = 0; m < boxes.size(); ++m)
                for (size_t n = m + 1; n < boxes.size(); ++n)
                    EXPECT_FALSE(boxes[m].intersects(boxes[n])) << "row " << i + 1;
            // The last row has no row after it to compare against.
            if (i == 15) continue;
            // Between rows, a gap wider than any inside a compass.
            const int inside = boxes[3].top() - boxes[0].bottom() - 1;
            // Every box of the next row must be further below every box of this row than that gap.
            for (const QRect& r : boxes)
                for (const QRect& next : compass(i + 1))
                    EXPECT_GT(next.top() - r.bottom() - 1, inside) << "rows " << i + 1 << " and " << i + 2;
        }
    }
}

TEST_F(ShipBuilderTest, ExitAsksFirstAndOnlyOkCloses) {
    // exec shows the builder again as a modal dialog, so the copy shown by the fixture is hidden
    // first.
    b.hide();
    // The first EXIT is declined and the second is accepted. Esc asks nothing, which leaves
    // exactly two questions.
    dialogs.confirmAnswers = {false, true};
    whenShown<ShipBuilder>([&](ShipBuilder& s) {
        s.TextName->setText("Kept");
        QTest::mouseClick(s.cmdExit, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.TextName->text(), "Kept");
        QTest::keyClick(&s, Qt::Key_Escape);  // Esc does not close it
        EXPECT_TRUE(s.isVisible());
        QTest::mouseClick(s.cmdExit, Qt::LeftButton);
    });
    // exec returns only after the callback's second EXIT closes the builder.
    b.exec();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 2u);
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Are you sure you want to exit the Ship Builder?");
    EXPECT_TRUE(sound.played.empty());  // the builder's buttons are silent
}

TEST_F(ShipBuilderTest, TheMenuOpensEachBuilderAndGetsTheScreenBack) {
    b.hide();
    // The menu's hooks are replaced with ones that open the real builders using this fixture's
    // state and dialog recorder.
    env.hooks = builders::menuHooks(g, dialogs);
    // One confirmation for each builder's EXIT; the menu's own EXIT is not expected to ask.
    dialogs.confirmAnswers = {true, true};
    int ships = 0, scenarios = 0;
    MainMenu m(env);
    whenShown<MainMenu>([&](MainMenu& menu) {
        // Each callback is registered before the click that opens its builder, so it runs as soon
        // as that builder shows.
        whenShown<ShipBuilder>([&](ShipBuilder& s) {
            ++ships;
            QTest::mouseClick(s.cmdExit, Qt::LeftButton);
        });
        QTest::mouseClick(menu.cmdOpenShipBuilder, Qt::LeftButton);
        // Once the ship builder closes, the menu is visible again.
        EXPECT_TRUE(menu.isVisible());
        whenShown<ScenarioBuilder>([&](ScenarioBuilder& s) {
            ++scenarios;
            QTest::mouseClick(s.cmdExit, Qt::LeftButton);
        });
        QTest::mouseClick(menu.cmdOpenScenarioBuilder, Qt::LeftButton);
        QTest::mouseClick(menu.cmdExit, Qt::LeftButton);
    });
    // The menu's exec ends with its own exit code after both builders have come and gone.
    EXPECT_EQ(m.exec(), MainMenu::kExit);
    EXPECT_EQ(ships, 1);
    EXPECT_EQ(scenarios, 1);
}

}  // namespace

namespace {

// Every shipped ship file cut inside its record is refused by name and the
// screen keeps what it showed; the whole file loads.
TEST_F(ShipBuilderTest, ADamagedShipFileIsNamedAndTheScreenKeepsWhatItShowed) {
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    // Every shipped ship file is cut at each length that damagingCuts reports for it.
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Ships")) {
        const std::string name = e.path().filename().string();
        ShipFileRecord rec;
        ASSERT_TRUE(recio::readRecordFile(e.path(), rec));
        for (size_t n : recordcuts::damagingCuts(rec)) {
            // A fresh copy is made before each cut, because resize_file damages the copy in place.
            copyShipped(data.path(), "Ships", name);
            fs::resize_file(shipFile(name), n);
            // The name is set beforehand, so the check below can see whether the refused load
            // changed the screen.
            b.TextName->setText("As before");
            dialogs.messages.clear();
            dialogs.fileAnswers.push_back(qpath(shipFile(name)));
            b.cmdLoadShip->click();
            ASSERT_EQ(dialogs.messages.size(), 1u) << name << " " << n;
            // The message names the file by its name alone, without the folder.
            EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: The ship file \"" + QString::fromStdString(name) +
                                                       "\" is damaged: "))
                << dialogs.messages[0].toStdString();
            EXPECT_EQ(b.TextName->text(), "As before");
        }
        // After all the cuts, the whole file is copied again and must load with no message.
        copyShipped(data.path(), "Ships", name);
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(qpath(shipFile(name)));
        b.cmdLoadShip->click();
        EXPECT_TRUE(dialogs.messages.empty()) << name;
        EXPECT_EQ(b.TextName->text(), QString::fromStdString(rec.ClassName));
    }
}

// A ship of its own values in every kind of control.
ShipFileRecord markedShip(const std::string& name, uint8_t hull, int32_t colour) {
    ShipFileRecord r;
    r.ClassName = name;
    r.sClassRomanNumeral = "IV";
    r.sClassType = name + " type";
    r.OriginRace = "Saurid Pact";
    r.MaxHull = hull;
    r.DamageChart = 3;
    // Hull 90 gives a maximum power of 45, which the test below expects.
    r.MaxPower = static_cast<uint8_t>(hull / 2);
    r.ShipWeight = 1000 + hull;
    // An odd hull sets landing capacity; 90 leaves it clear.
    r.LandingCapacity = hull % 2;
    r.BeamType1.Name = name + " beam";
    r.BeamType1.FiringChart = 2;
    r.BeamMountType[0] = 1;
    // An odd hull gives forward plus starboard (6); an even one gives port plus aft (9).
    r.BeamArc[0] = hull % 2 ? 6 : 9;
    r.TorpMountType[1] = 2;
    r.TorpArc[1] = 8;
    // Hull 90 gives 22.5.
    r.sngDefenseFactor = hull / 4.0f;
    r.sngWeaponDamageFactor = 2.5f;
    r.IconName = "generic";
    r.BeamSound = name + "_beam";
    r.BeamColor = colour;
    // The torpedo colour is the beam colour with its low 24 bits inverted, so the two swatches
    // always differ.
    r.TorpColor = colour ^ 0xFFFFFF;
    return r;
}

// Each damaged input is refused with the damage message and leaves the screen
// as it was, the name SAVE proposes included; the whole file, and the whole
// file with bytes behind it, load and show the file's values.
TEST_F(ShipBuilderTest, DamagedFilesAreRefusedAndWholeOnesLoad) {
    // This file is the ship loaded before every damaged input. The screen it gives is the
    // baseline.
    const fs::path before = shipFile("Before.shp");
    ASSERT_TRUE(recio::writeRecordFile(before, markedShip("Before", 41, 0x123456)));
    const ShipFileRecord other = markedShip("Other", 90, 0x0A0B0C);
    const std::vector<uint8_t> whole = recio::toBytes(other);
    // cut(n) keeps the first n bytes of the whole record.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)); };
    std::vector<uint8_t> countPastEnd = whole;
    countPastEnd[0] = 0xFF, countPastEnd[1] = 0xFF;  // the first text claims 65535 bytes
    std::vector<uint8_t> noise(3000);
    // A fixed seed makes the noise the same on every run.
    std::mt19937 rng(7);
    for (auto& c : noise) c = static_cast<uint8_t>(rng());
    noise[4] = 0xF0, noise[5] = 0xFF;  // the third text runs past the end
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"empty", {}},
        {"one byte", cut(1)},
        {"inside the first text", cut(4)},
        {"inside the second text", cut(2 + 5 + 3)},
        {"inside the fixed fields", cut(whole.size() - 120)},
        {"one byte short", cut(whole.size() - 1)},
        {"a count past the end", countPastEnd},
        {"noise", noise},
    };
    // SAVE is clicked and its dialog cancelled to read the name it would propose. The cancel adds
    // a message, so it is called only after each case's message has been checked.
    auto proposedName = [&] {
        dialogs.fileAnswers.push_back(std::nullopt);  // SAVE's dialog, cancelled
        b.cmdSaveShip->click();
        return dialogs.fileRequests.back().fileName;
    };
    // The bytes are written under the given name and loaded from there, with the message list
    // cleared just before.
    auto load = [&](const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(qpath(p));
        b.cmdLoadShip->click();
    };
    dialogs.fileAnswers.push_back(qpath(before));
    b.cmdLoadShip->click();
    ASSERT_EQ(b.TextName->text().toStdString(), "Before");
    // The screen and picture are captured after Before loads, and each damaged load is compared
    // against them.
    const QStringList shown = screenState(b);
    const QImage picture = b.picShip->image();
    const QString proposed = proposedName();
    EXPECT_EQ(proposed.toStdString(), before.string());
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ShipFileRecord probe;
        // Each input must be damaged by recio's own test first, so a case that happened to parse
        // could not pass unnoticed.
        ASSERT_TRUE(recio::readRecord(d.bytes, probe).damaged());
        load(shipFile("Damaged.shp"), d.bytes);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: The ship file \"Damaged.shp\" is damaged: it is "))
            << dialogs.messages[0].toStdString();
        EXPECT_EQ(changedLines(shown, screenState(b)), "");
        EXPECT_TRUE(b.picShip->image() == picture) << "the picture changed";
        // A refused load must not change the name SAVE proposes.
        EXPECT_EQ(proposedName().toStdString(), proposed.toStdString()) << "SAVE would write over the refused file";
    }
    // A name that cannot be read at all is refused alike.
    dialogs.messages.clear();
    dialogs.fileAnswers.push_back(qpath(shipFile("Missing.shp")));
    b.cmdLoadShip->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A missing file gives a "cannot be read" message rather than the damage message.
    EXPECT_TRUE(dialogs.messages[0].contains("cannot be read")) << dialogs.messages[0].toStdString();
    EXPECT_EQ(changedLines(shown, screenState(b)), "");
    EXPECT_EQ(proposedName().toStdString(), proposed.toStdString());
    std::vector<uint8_t> tail = whole;
    // Bytes after a whole record do not make it damaged.
    tail.insert(tail.end(), {1, 2, 3, 0xFF, 0});
    for (const auto& [what, bytes] : {std::pair{"whole", whole}, std::pair{"whole with bytes behind it", tail}}) {
        SCOPED_TRACE(what);
        // Before is loaded again each time, so the values of Other come from this load and not
        // from the previous pass.
        load(before, recio::toBytes(markedShip("Before", 41, 0x123456)));
        ASSERT_EQ(b.TextName->text().toStdString(), "Before");
        load(shipFile("Other.shp"), bytes);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(b.TextName->text().toStdString(), "Other");
        EXPECT_EQ(b.tbClassType->text().toStdString(), "Other type");
        EXPECT_EQ(b.TextHull->text().toStdString(), "90");
        EXPECT_EQ(b.TextMaxPower->text().toStdString(), "45");
        EXPECT_EQ(b.tbWeight->text().toStdString(), "1090");
        EXPECT_FALSE(b.chkLandingCapacity->isChecked());
        EXPECT_EQ(b.tbBeamType[0]->text().toStdString(), "Other beam");
        // Firing chart 2 is shown as "B".
        EXPECT_EQ(b.tbBeamAcc[0]->text().toStdString(), "B");
        // Hull 90 is even, so the arc byte is 9: port 1 plus aft 8.
        EXPECT_TRUE(b.CheckAftArc[0]->isChecked() && b.CheckPortArc[0]->isChecked());
        EXPECT_FALSE(b.CheckForwardArc[0]->isChecked());
        EXPECT_EQ(b.cmbType[1]->currentText().toStdString(), "2");
        EXPECT_EQ(b.tbDefenseFactor->text().toStdString(), "22.5");
        EXPECT_EQ(b.txtBeamSound->text().toStdString(), "Other_beam");
        // Colour 0x0A0B0C has red in the low byte: 0x0C.
        EXPECT_EQ(ShipBuilder::swatchColour(b.labBeamColor), QColor(0x0C, 0x0B, 0x0A));
        // A successful load makes that file the name SAVE proposes.
        EXPECT_EQ(proposedName().toStdString(), shipFile("Other.shp").string());
    }
}

}  // namespace

namespace {

// A failed read is flagged as a test failure and gives an empty vector.
std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(recio::readFileBytes(p, b)) << p;
    return b;
}

// The offsets at which two images of the same size differ.
std::vector<size_t> differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> at;
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) at.push_back(i);
    return at;
}

TEST_F(ShipBuilderTest, EveryShippedShipLoadedAndSavedUnchangedGivesTheSameBytes) {
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    int ships = 0;
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Ships")) {
        const std::string name = e.path().filename().string();
        copyShipped(data.path(), "Ships", name);
        dialogs.fileAnswers.push_back(qpath(shipFile(name)));
        b.cmdLoadShip->click();
        dialogs.fileAnswers.push_back(qpath(shipFile("Copy")));
        // Copy.shp is removed first: a save keeps any longer old tail and would ask before
        // replacing.
        if (fs::exists(shipFile("Copy.shp"))) fs::remove(shipFile("Copy.shp"));
        b.cmdSaveShip->click();
        // Saving an unchanged ship must reproduce the shipped file exactly.
        EXPECT_EQ(fileBytes(shipFile("Copy.shp")), fileBytes(e.path())) << name;
        ++ships;
    }
    // At least ten shipped ships are expected.
    EXPECT_GE(ships, 10);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Sets every field a control shows to one end of its width: the mount rows'
// hidden index 16 and the reserved strings, which no control shows, stay as they are.
struct WidthEnds {
    // When false, each field gets the low end of its type; when true, the high end.
    bool high;
    void u8(uint8_t& v) { v = high ? 255 : 0; }
    void i16(int16_t& v) { v = high ? INT16_MAX : INT16_MIN; }
    void i32(int32_t& v) { v = high ? INT32_MAX : INT32_MIN; }
    // The high end is a NaN with a payload, and the low end is negative zero; both must survive as
    // exact bits.
    void f32(float& v) { v = high ? std::bit_cast<float>(0x7FC12345u) : -0.0f; }
    // Both ends set the flag, since false is what an untouched record already holds.
    void boolean(bool& v) { v = true; }
    void colour(int32_t& v) { v = high ? -1 : INT32_MIN; }  // top byte set
    void str(std::string&) {}
    template <class T, size_t N> void u8arr(T (&a)[N]) {
        // The loop stops at N - 1, which leaves the last element as it is.
        for (size_t i = 0; i + 1 < N; ++i) u8(a[i]);
    }
};

// Every shipped ship, with odd stored values in every field a control shows,
// loaded and saved unchanged gives the same bytes.
TEST_F(ShipBuilderTest, OddStoredValuesOfEveryShippedShipSurviveLoadAndSave) {
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    const std::vector<std::pair<const char*, std::function<void(ShipFileRecord&)>>> odd = {
        {"low ends", [](ShipFileRecord& r) { WidthEnds v{false}; describe(v, r); }},
        {"high ends", [](ShipFileRecord& r) { WidthEnds v{true}; describe(v, r); }},
        {"codes, arcs and colours",
         [](ShipFileRecord& r) {
             r.DamageChart = 27;
             r.StressChart1 = 160;
             r.StressChart2 = 96;
             r.BeamType1.FiringChart = 26;
             r.TorpType2.FiringChart = 200;
             for (int i = 0; i < 16; ++i) {
                 // The high nibble is i + 1 and the low nibble is i; for example, i = 2 gives
                 // 0x32. At i = 15 the value 271 wraps to 0x0F.
                 r.BeamArc[i] = static_cast<uint8_t>(16 * (i + 1) + i);  // bits the four boxes do not show
                 r.TorpArc[i] = static_cast<uint8_t>(0x80 | i);
                 // i * 17 runs from 0 to 255, so every mount row gets a different value that no
                 // list offers.
                 r.BeamMountType[i] = static_cast<uint8_t>(i * 17);
                 r.TorpMountType[i] = static_cast<uint8_t>(255 - i);
             }
             // Colour values with bits set in the top byte check that the swatches keep more than
             // the three colour bytes.
             r.BeamColor = static_cast<int32_t>(0x7F0000FFu);
             r.TorpColor = static_cast<int32_t>(0x8000FFFFu);
         }},
    };
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Ships")) {
        ShipFileRecord shipped;
        ASSERT_TRUE(recio::readRecordFile(e.path(), shipped));
        for (const auto& [what, change] : odd) {
            ShipFileRecord r = shipped;
            change(r);
            if (fs::exists(shipFile("Odd.shp"))) fs::remove(shipFile("Odd.shp"));  // a save never shortens a file
            ASSERT_TRUE(recio::writeRecordFile(shipFile("Odd.shp"), r));
            dialogs.fileAnswers.push_back(qpath(shipFile("Odd.shp")));
            b.cmdLoadShip->click();
            // Copy.shp is removed so each save writes a new file without a confirmation.
            if (fs::exists(shipFile("Copy.shp"))) fs::remove(shipFile("Copy.shp"));
            dialogs.fileAnswers.push_back(qpath(shipFile("Copy")));
            b.cmdSaveShip->click();
            // Reporting the first differing offset and the count makes a failing field easy to
            // find in the record.
            const auto changed = differences(fileBytes(shipFile("Odd.shp")), fileBytes(shipFile("Copy.shp")));
            EXPECT_TRUE(changed.empty()) << e.path().filename() << ", " << what << ": first change at byte "
                                         << (changed.empty() ? 0 : changed[0]) << " of " << changed.size();
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
}

// A mount row whose four arc boxes were not touched writes back the byte read;
// touching a box (even back to what it showed) writes what the boxes show.
TEST_F(ShipBuilderTest, AnUntouchedArcRowKeepsItsStoredByteATouchedOneWritesItsBoxes) {
    ShipFileRecord r;
    for (int i = 0; i < 4; ++i) r.BeamArc[i] = r.TorpArc[i] = 0x32;  // forward, port and a bit the boxes do not show
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Arcs.shp"), r));
    dialogs.fileAnswers.push_back(qpath(shipFile("Arcs.shp")));
    b.cmdLoadShip->click();
    // Of the four box bits, 0x32 has only forward (2). The bits 0x30 are not shown.
    EXPECT_TRUE(b.CheckForwardArc[0]->isChecked());
    // The cases build on each other: the clicks of earlier cases stay in effect because the ship
    // is not loaded again.
    const struct { QCheckBox* box; int clicks; uint8_t beam[4], torp[4]; } cases[] = {
        {nullptr, 0, {0x32, 0x32, 0x32, 0x32}, {0x32, 0x32, 0x32, 0x32}},
        {b.CheckAftArc[1], 1, {0x32, 0x0A, 0x32, 0x32}, {0x32, 0x32, 0x32, 0x32}},
        {b.CheckTorpPortArc[2], 2, {0x32, 0x0A, 0x32, 0x32}, {0x32, 0x32, 0x02, 0x32}},
        {b.CheckStarbArc[3], 2, {0x32, 0x0A, 0x32, 0x02}, {0x32, 0x32, 0x02, 0x32}},
    };
    for (const auto& c : cases) {
        // Clicking a box twice puts it back as it was, but the row still counts as touched.
        for (int k = 0; k < c.clicks; ++k) QTest::mouseClick(c.box, Qt::LeftButton);
        const auto saved = saveAs("ArcsOut");
        // Row 1 after one aft click gives forward 2 plus aft 8 = 0x0A. A touched row drops the
        // unshown 0x30 bits, so a row touched twice writes 0x02.
        ASSERT_TRUE(saved);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(int(saved->BeamArc[i]), int(c.beam[i])) << "beam row " << i;
            EXPECT_EQ(int(saved->TorpArc[i]), int(c.torp[i])) << "tube row " << i;
        }
    }
}

TEST_F(ShipBuilderTest, OneEditedFieldChangesOnlyItsOwnBytes) {
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    copyShipped(data.path(), "Ships", "Concord Lancer.shp");
    const auto original = fileBytes(shipFile("Concord Lancer.shp"));
    ShipFileRecord r;
    ASSERT_TRUE(recio::readRecordFile(shipFile("Concord Lancer.shp"), r));
    // Each edit lists how many bytes it may change: one for the hull and a firing chart, four for
    // the float, and one per character for a name replaced by one of equal length.
    const struct { QLineEdit* box; QString text; size_t bytes; } edits[] = {
        {b.TextHull, QString::number(r.MaxHull + 1), 1},
        {b.tbBeamAcc[0], "b", 1},
        {b.tbWDF, "0.75", 4},
        {b.tbTorp_Type[0], QString(QString::fromStdString(r.TorpType1.Name).size(), 'Q'), r.TorpType1.Name.size()},
    };
    for (const auto& e : edits) {
        // The ship is loaded again before each edit, so only that edit differs from the original.
        dialogs.fileAnswers.push_back(qpath(shipFile("Concord Lancer.shp")));
        b.cmdLoadShip->click();
        e.box->setText(e.text);
        ASSERT_TRUE(saveAs("Edited"));
        const auto changed = differences(original, fileBytes(shipFile("Edited.shp")));
        ASSERT_FALSE(changed.empty()) << e.text.toStdString();
        EXPECT_LE(changed.size(), e.bytes) << e.text.toStdString();
        // The changed bytes must lie within one span no wider than the field.
        EXPECT_LT(changed.back() - changed.front(), e.bytes) << e.text.toStdString();
    }
}

// Each code field, loaded with every value 0..255 and saved unchanged, keeps it.
TEST_F(ShipBuilderTest, EveryValueOfEveryCodeFieldSurvivesLoadAndSave) {
    const std::vector<std::pair<const char*, std::function<uint8_t&(ShipFileRecord&)>>> fields = {
        {"DamageChart", [](ShipFileRecord& r) -> uint8_t& { return r.DamageChart; }},
        {"StressChart1", [](ShipFileRecord& r) -> uint8_t& { return r.StressChart1; }},
        {"StressChart2", [](ShipFileRecord& r) -> uint8_t& { return r.StressChart2; }},
        {"BeamType1.FiringChart", [](ShipFileRecord& r) -> uint8_t& { return r.BeamType1.FiringChart; }},
        {"BeamType2.FiringChart", [](ShipFileRecord& r) -> uint8_t& { return r.BeamType2.FiringChart; }},
        {"TorpType1.FiringChart", [](ShipFileRecord& r) -> uint8_t& { return r.TorpType1.FiringChart; }},
        {"TorpType2.FiringChart", [](ShipFileRecord& r) -> uint8_t& { return r.TorpType2.FiringChart; }},
    };
    const fs::path p = shipFile("Codes.shp");
    for (int v = 0; v < 256; ++v) {
        ShipFileRecord r;
        // A different value in each field, so fields cannot be mixed up unnoticed.
        for (size_t k = 0; k < fields.size(); ++k) fields[k].second(r) = static_cast<uint8_t>(v + 37 * k);
        ASSERT_TRUE(recio::writeRecordFile(p, r));
        dialogs.fileAnswers.push_back(qpath(p));
        b.cmdLoadShip->click();
        dialogs.fileAnswers.push_back(qpath(p));
        // The file exists, so the save asks to replace it, and the queued yes is used.
        dialogs.confirmAnswers.push_back(true);
        b.cmdSaveShip->click();
        ShipFileRecord back;
        ASSERT_TRUE(recio::readRecordFile(p, back));
        for (size_t k = 0; k < fields.size(); ++k)
            EXPECT_EQ(int(fields[k].second(back)), int(fields[k].second(r))) << fields[k].first << " " << v;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// What the boxes show reads back as the same code wherever the code page lets a
// letter carry it; the single-byte case mapping never reaches other characters.
TEST(ShipBuilderText, LetterCodesUseTheCodePagesOwnCaseMapping) {
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        // The byte shown is the code plus 96, wrapping; for example, code 3 gives 99, which is
        // "c".
        const uint8_t shown = static_cast<uint8_t>(code + 96);
        // Each code is shown as exactly one character.
        const QString text = buildertext::letterText(code);
        ASSERT_EQ(text.size(), 1) << c;
        // Codes shown as a capital are skipped: lowering that capital leads to another byte and so
        // another code.
        if (buildertext::lowerByte(shown) == shown) {  // not a capital itself
            EXPECT_EQ(buildertext::letterCode(text), code) << c;
            // For firing charts, only codes 1 to 25 survive; all others read as 0.
            EXPECT_EQ(buildertext::firingChart(text), c >= 1 && c <= 25 ? code : 0) << c;
        }
        // Upper, then lower, then upper again ends where upper started, so case mapping never
        // leaves its pair.
        EXPECT_EQ(buildertext::upperByte(buildertext::lowerByte(buildertext::upperByte(shown))),
                  buildertext::upperByte(shown));
    }
    EXPECT_EQ(buildertext::letterText(85), QString::fromUtf8("\xC2\xB5"));  // µ has no capital
    EXPECT_EQ(buildertext::letterCode(QString::fromUtf8("\xC2\xB5")), 85);
    EXPECT_EQ(buildertext::letterText(127), QString::fromUtf8("\xC3\x9F"));  // ß stays ß
    EXPECT_EQ(buildertext::firingChart(QString::fromUtf8("\xC3\x9F")), 0);
    EXPECT_EQ(buildertext::letterCode(QString::fromUtf8("\xC3\x80")), 128);  // À lowers to à
    EXPECT_EQ(buildertext::letterText(0x9A - 96), QString::fromUtf8("\xC5\xA0"));  // š shows as Š
}

TEST_F(ShipBuilderTest, FactorsShowTheShortestTextAndSaveBitForBit) {
    const struct { float v; const char* shown; } cases[] = {
        {0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {FLT_MAX, "3.4028235e+38"}, {-FLT_MAX, "-3.4028235e+38"},
        {-0.0f, "-0"}, {std::numeric_limits<float>::denorm_min(), "1e-45"}, {FLT_MIN, "1.1754944e-38"},
        {16777217.0f, "16777216"}};
    // Floats are compared as bits, so -0 and 0, and NaN payloads, are told apart.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const auto& c : cases) {
        ShipFileRecord r;
        r.sngDefenseFactor = c.v;
        ASSERT_TRUE(recio::writeRecordFile(shipFile("Factor.shp"), r));
        dialogs.fileAnswers.push_back(qpath(shipFile("Factor.shp")));
        b.cmdLoadShip->click();
        EXPECT_EQ(b.tbDefenseFactor->text(), c.shown);
        // Typed anew into the other box, the text gives the same float.
        b.tbWDF->setText(QString(c.shown) + " ");
        const auto saved = saveAs("Factor");
        ASSERT_TRUE(saved) << c.shown;
        EXPECT_EQ(bits(saved->sngDefenseFactor), bits(c.v)) << c.shown;
        EXPECT_EQ(bits(saved->sngWeaponDamageFactor), bits(c.v)) << c.shown;
    }
    // A NaN with a payload, loaded and saved unchanged, keeps every bit.
    ShipFileRecord r;
    // Only the weapon damage factor holds the NaN; the defense factor keeps its default.
    r.sngWeaponDamageFactor = std::bit_cast<float>(0x7FC12345u);
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Factor.shp"), r));
    dialogs.fileAnswers.push_back(qpath(shipFile("Factor.shp")));
    b.cmdLoadShip->click();
    const auto saved = saveAs("Factor");
    ASSERT_TRUE(saved);
    EXPECT_EQ(bits(saved->sngWeaponDamageFactor), 0x7FC12345u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A QLineEdit normally limits input to 32767 characters, and each of these texts is longer.
TEST_F(ShipBuilderTest, TextsLongerThanAnEditBoxsDefaultLimitAreKeptWhole) {
    ShipFileRecord r;
    r.ClassName = std::string(40000, 'n');
    // 65535 is the longest text a two-byte count can describe.
    r.IconName = std::string(65535, 'i');
    r.OriginRace = std::string(33000, 'o');
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Long.shp"), r));
    dialogs.fileAnswers.push_back(qpath(shipFile("Long.shp")));
    b.cmdLoadShip->click();
    EXPECT_EQ(b.TextName->text().size(), 40000);
    auto saved = saveAs("Long");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ClassName, r.ClassName);
    EXPECT_EQ(saved->IconName, r.IconName);
    EXPECT_EQ(saved->OriginRace, r.OriginRace);
    // A long text typed into a box is kept whole too.
    b.tbControlComputer->setText(QString(50000, 'c'));
    saved = saveAs("Long");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ControlComputer, std::string(50000, 'c'));
}

TEST_F(ShipBuilderTest, TheReplaceQuestionIsAboutTheFileReallyWritten) {
    fillEmptyBoxes();
    std::ofstream(shipFile("Corvette.shp")) << "old";
    // "Corvette" becomes Corvette.shp, which exists: the question names it; declining shows the dialog again.
    dialogs.fileAnswers = {qpath(shipFile("Corvette")), qpath(shipFile("Corvette"))};
    dialogs.confirmAnswers = {false, true};
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 2u);
    EXPECT_EQ(dialogs.confirmsAsked[0],
              std::make_pair(QString("Corvette.shp already exists.\nDo you want to replace it?"), QString("Korvan")));
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    // The dialog opened again shows the name as typed, without the ".shp" added for the question.
    EXPECT_EQ(dialogs.fileRequests[1].fileName, qpath(shipFile("Corvette")));  // the dialog shows the name typed
    // More than the three bytes of "old" shows that the file was replaced.
    EXPECT_GT(fs::file_size(shipFile("Corvette.shp")), 3u);

    // Declining and then cancelling writes nothing and reports the cancel.
    std::ofstream(shipFile("Corvette.shp"), std::ios::trunc) << "old";
    dialogs.fileAnswers = {qpath(shipFile("Corvette.shp")), std::nullopt};
    dialogs.confirmAnswers = {false};
    b.cmdSaveShip->click();
    EXPECT_EQ(fs::file_size(shipFile("Corvette.shp")), 3u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));
    // The cancel message has the same title as the question.
    EXPECT_EQ(dialogs.messageTitles[0], "Korvan");

    // A new name asks nothing.
    dialogs.fileAnswers = {qpath(shipFile("Sloop"))};
    b.cmdSaveShip->click();
    EXPECT_TRUE(fs::exists(shipFile("Sloop.shp")));
    // Two questions come from the first part and one from the decline; the new name adds none.
    EXPECT_EQ(dialogs.confirmsAsked.size(), 3u);
}

TEST_F(ShipBuilderTest, ANameIsUsedExactlyAsChosen) {
    fillEmptyBoxes();
    std::ofstream(shipFile("foo.shp")) << "keep";
    // "Foo" differs from "foo.shp" only in case. Foo.shp is written, and foo.shp's four bytes are
    // left alone.
    dialogs.fileAnswers = {qpath(shipFile("Foo"))};
    b.cmdSaveShip->click();
    EXPECT_TRUE(fs::exists(shipFile("Foo.shp")));
    EXPECT_EQ(fs::file_size(shipFile("foo.shp")), 4u);
    EXPECT_TRUE(dialogs.confirmsAsked.empty());

    // Any name the platform allows is saved and loads again.
    b.TextName->setText("Duellist");
    // A colon and spaces are accepted wherever the platform allows them in a file name.
    dialogs.fileAnswers = {qpath(shipFile("Duel: Round 2"))};
    b.cmdSaveShip->click();
    ASSERT_TRUE(fs::exists(shipFile("Duel: Round 2.shp")));
    // The name box is cleared, so the load below must fill it from the file.
    b.TextName->setText("");
    dialogs.fileAnswers = {qpath(shipFile("Duel: Round 2.shp"))};
    b.cmdLoadShip->click();
    EXPECT_EQ(b.TextName->text(), "Duellist");
    EXPECT_TRUE(dialogs.messages.empty());

    // Bare names with a separator or ".." are refused.
    for (const char* bad : {"../Escape", "sub/Ship"}) {
        // A bare name without a folder, as the dialog recorder returns it, is refused when it
        // holds ".." or a separator.
        dialogs.fileAnswers = {QString(bad)};
        b.cmdSaveShip->click();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages.back().contains("cannot be used")) << bad;
    }
    // The refused "../Escape" left no file above Ships.
    EXPECT_FALSE(fs::exists(data.path() / "Escape.shp"));
}

}  // namespace
