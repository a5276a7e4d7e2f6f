// The Ship Builder: defaults, LOAD, SAVE with its conversions and its failures,
// the sound and picture pickers, the colour swatches, EXIT, and the menu's way in.
#include <QTest>
#include <fstream>
#include <random>

#include "app/builders/builder_hooks.h"
#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/display/picture_store.h"
#include "app/shell/main_menu.h"
#include "builder_test_support.h"
#include "files/ship_file.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;
using namespace buildertest;
namespace fs = std::filesystem;

struct ShipBuilderTest : ShellFixture {
    ShipBuilderTest() : b(g, dialogs) { b.show(); }

    // Every empty box gets "1", so SAVE gets as far as the dialog.
    void fillEmptyBoxes() {
        for (QLineEdit* e : b.findChildren<QLineEdit*>())
            if (e->text().isEmpty()) e->setText("1");
    }
    // SAVE into Ships/<name>; the record read back, or nothing when no file was written.
    std::optional<ShipFileRecord> saveAs(const std::string& name) {
        const fs::path p = data.path() / "Ships" / name;
        dialogs.fileAnswers.push_back(qpath(p));
        if (fs::exists(p.string() + ".shp")) dialogs.confirmAnswers.push_back(true);  // replace it
        b.cmdSaveShip->click();
        ShipFileRecord r;
        if (!recio::readRecordFile(fs::path(p.string() + ".shp"), r)) return std::nullopt;
        return r;
    }
    fs::path shipFile(const std::string& name) const { return data.path() / "Ships" / name; }

    ShipBuilder b;
};

TEST_F(ShipBuilderTest, OpensWithItsDefaultsAndRefusesToSaveEmptyBoxes) {
    EXPECT_EQ(b.size(), QSize(1024, 768));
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

    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));
    EXPECT_TRUE(dialogs.messages[0].contains("Superstructure"));
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(ShipBuilderTest, LoadedShipChangedAndSavedReadsBackFieldByField) {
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
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Ship Files (*.shp*)|*.shp");
    EXPECT_EQ(b.TextName->text(), QString::fromStdString(original.ClassName));
    EXPECT_EQ(b.TextHull->text(), QString::number(original.MaxHull));
    EXPECT_EQ(b.txtDamageChart->text(), "A");
    EXPECT_EQ(b.ImageNameTB->text(), "ConcordLancer");
    EXPECT_EQ(b.picShip->image(), loadPicture(data.path() / "Bmps" / "ShipBmps", "ConcordLancer_2.bmp"));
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
    expected.DamageChart = 3;
    b.tbWeight->setText("2147483647");
    expected.ShipWeight = 2147483647;
    b.chkLandingCapacity->setChecked(true);
    expected.LandingCapacity = true;
    b.tbBeamType[1]->setText("Heavy Emitter");
    expected.BeamType2.Name = "Heavy Emitter";
    b.tbBeamAcc[1]->setText("y");
    expected.BeamType2.FiringChart = 25;
    b.tbBeamPlus3[1]->setText("2");
    expected.BeamType2.BeamPlus3Range = 2;
    b.cmbBeamType[3]->setCurrentText("2");
    expected.BeamMountType[3] = 2;
    b.tbBeam_Bank[3]->setText("3");
    expected.BeamBank[3] = 3;
    b.CheckForwardArc[3]->setChecked(true);
    b.CheckStarbArc[3]->setChecked(true);
    expected.BeamArc[3] = 6;
    for (QCheckBox* c : {b.CheckTorpForwardArc[1], b.CheckTorpPortArc[1], b.CheckTorpStarbArc[1], b.CheckTorpAftArc[1]})
        c->setChecked(true);
    expected.TorpArc[1] = 15;
    b.cmbType[1]->setEditText("2");
    expected.TorpMountType[1] = 2;
    b.tbDefenseFactor->setText("1.5");
    expected.sngDefenseFactor = 1.5f;
    dialogs.colourAnswers.push_back(QColor(10, 200, 30));
    QTest::mouseClick(b.labTorpColor, Qt::LeftButton);
    expected.TorpColor = 0x1EC80A;

    const auto saved = saveAs("Lancer Mk2");
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].title, "Save ship");
    EXPECT_EQ(dialogs.fileRequests[1].fileName, loaded);  // proposes the ship last loaded
    ASSERT_TRUE(saved);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recio::readFileBytes(shipFile("Lancer Mk2.shp"), bytes));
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
    auto damage = [](const ShipFileRecord& r) { return int(r.DamageChart); };
    auto fc1 = [](const ShipFileRecord& r) { return int(r.BeamType1.FiringChart); };
    auto tfc2 = [](const ShipFileRecord& r) { return int(r.TorpType2.FiringChart); };
    auto hull = [](const ShipFileRecord& r) { return int(r.MaxHull); };
    auto length = [](const ShipFileRecord& r) { return int(r.ShipLength); };
    auto stress = [](const ShipFileRecord& r) { return int(r.StressChart2); };
    const std::vector<Case> cases = {
        {b.txtDamageChart, "c", damage, 3},   {b.txtDamageChart, "C", damage, 3},
        {b.txtDamageChart, "Z", damage, 26},  {b.txtDamageChart, "_", damage, 255},
        {b.txtStressChart2, "b2", stress, 2}, {b.tbBeamAcc[0], "y", fc1, 25},
        {b.tbBeamAcc[0], "Y", fc1, 25},       {b.tbBeamAcc[0], "Z", fc1, 0},
        {b.tbBeamAcc[0], "_", fc1, 0},        {b.tbBeamAcc[0], "`", fc1, 0},
        {b.tbBeamAcc[0], "7", fc1, 0},        {b.tbTorp_Acc[1], "e", tfc2, 5},
        {b.TextHull, "2.5", hull, 2},         {b.TextHull, "3.5", hull, 4},
        {b.TextHull, " 255 ", hull, 255},     {b.tbLength, "-32768", length, -32768},
    };
    int n = 0;
    for (const auto& c : cases) {
        c.box->setText(c.text);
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
    const std::vector<Case> cases = {
        {b.TextHull, "256", "Superstructure"},        {b.TextHull, "-1", "Superstructure"},
        {b.TextHull, "abc", "Superstructure"},        {b.TextHull, "", "Superstructure"},
        {b.tbLength, "32768", "Length"},              {b.txtDamageChart, "", "Damage Chart"},
        {b.tbBeamAcc[1], "", "Beam type 2 FC"},        {b.tbDefenseFactor, "1e40", "Defense Factor"},
        {b.tbWDF, "nan", "Weapon Damage Factor"},      {b.cmbType[4]->lineEdit(), "x", "Torpedo tube 5 Type"},
    };
    for (const auto& c : cases) {
        const QString keep = c.box->text();
        c.box->setText(c.text);
        dialogs.messages.clear();
        EXPECT_FALSE(saveAs("refused")) << c.text.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.text.toStdString();
        EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));
        EXPECT_TRUE(dialogs.messages[0].contains(c.named)) << dialogs.messages[0].toStdString();
        EXPECT_EQ(c.box->text(), c.text);  // the controls keep their values
        c.box->setText(keep);
        dialogs.fileAnswers.clear();
    }
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(ShipBuilderTest, TheShipExtensionIsAddedUnlessTheNameEndsInIt) {
    fillEmptyBoxes();
    const struct { std::string typed, written; } cases[] = {
        {"Corvette", "Corvette.shp"}, {"Frigate.shp", "Frigate.shp"}, {"Tug.SHP", "Tug.SHP.shp"}};
    for (const auto& c : cases) {
        dialogs.fileAnswers.push_back(qpath(shipFile(c.typed)));
        b.cmdSaveShip->click();
        EXPECT_TRUE(fs::exists(shipFile(c.written))) << c.written;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShipBuilderTest, ACancelledOrFailedSaveIsReportedAndWritesNothing) {
    fillEmptyBoxes();
    dialogs.fileAnswers.push_back(std::nullopt);
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("caught error: "));

    // A folder that does not exist: the write fails and says so.
    dialogs.fileAnswers.push_back(qpath(data.path() / "Nowhere" / "Ghost"));
    b.cmdSaveShip->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].startsWith("caught error: "));
    EXPECT_FALSE(fs::exists(data.path() / "Nowhere"));

    // A longer file keeps its tail; nothing half-written is left beside it.
    std::ofstream(shipFile("Long.shp"), std::ios::binary) << std::string(2000, 'x');
    dialogs.fileAnswers.push_back(qpath(shipFile("Long.shp")));
    dialogs.confirmAnswers.push_back(true);
    b.cmdSaveShip->click();
    EXPECT_EQ(fs::file_size(shipFile("Long.shp")), 2000u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(data.path() / "Ships")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ShipBuilderTest, LoadShowsCodesAsLettersAndKeepsWhatTheListsDoNotOffer) {
    ShipFileRecord r;
    r.ClassName = "Oddity";
    r.DamageChart = 3;
    r.StressChart1 = 0;
    r.BeamType1.FiringChart = 26;
    r.BeamMountType[2] = 7;
    r.TorpMountType[0] = 1;
    r.sngWeaponDamageFactor = 0.1f;
    r.sngDefenseFactor = 1.0f / 3.0f;
    r.IconName = "NoSuchPicture";
    r.BeamColor = 0x00FF00;
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Oddity.shp"), r));
    dialogs.fileAnswers.push_back(qpath(shipFile("Oddity.shp")));
    b.cmdLoadShip->click();
    EXPECT_EQ(b.txtDamageChart->text(), "C");
    EXPECT_EQ(b.txtStressChart1->text(), "`");
    EXPECT_EQ(b.tbBeamAcc[0]->text(), "Z");
    EXPECT_EQ(b.cmbBeamType[2]->currentText(), "7");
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
    EXPECT_EQ(saved->sngDefenseFactor, r.sngDefenseFactor);
    EXPECT_EQ(saved->IconName, "NoSuchPicture");

    // A file that cannot be read changes nothing and says so.
    dialogs.fileAnswers.push_back(qpath(shipFile("Missing.shp")));
    b.cmdLoadShip->click();
    EXPECT_EQ(b.TextName->text(), "Oddity");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    dialogs.fileAnswers.push_back(std::nullopt);
    b.cmdLoadShip->click();
    EXPECT_EQ(b.TextName->text(), "Oddity");
}

TEST_F(ShipBuilderTest, SoundAndPicturePickersTakeBareNamesAndClearTheProposedName) {
    ShipFileRecord r;
    ASSERT_TRUE(recio::writeRecordFile(shipFile("Base.shp"), r));
    dialogs.fileAnswers.push_back(qpath(shipFile("Base.shp")));
    b.cmdLoadShip->click();

    const struct { QPushButton* button; QLineEdit* box; const char* title; } pickers[] = {
        {b.cmdBeamSound, b.txtBeamSound, "Choose a wave file"},
        {b.cmdTorpSound, b.txtTorpSound, "Choose an wave file"},
        {b.cmdButtonSound, b.txtButtonMain, "Choose an wave file"},
        {b.cmdDamagedSound, b.txtDamaged, "Choose an wave file"},
        {b.cmdDestroyedSound, b.txtDestroyed, "Choose an wave file"}};
    for (const auto& p : pickers) {
        dialogs.fileAnswers.push_back("/elsewhere/Klaxon_Loud.wav");
        p.button->click();
        EXPECT_EQ(dialogs.fileRequests.back().title, p.title);
        EXPECT_EQ(dialogs.fileRequests.back().folder, qpath(g.sSoundsPath));
        EXPECT_EQ(dialogs.fileRequests.back().filter, "Waves (*.wav*)|*.wav");
        EXPECT_EQ(dialogs.fileRequests.back().fileName, "");
        EXPECT_EQ(p.box->text(), "Klaxon_Loud");
        dialogs.fileAnswers.push_back(std::nullopt);
        p.button->click();
        EXPECT_EQ(p.box->text(), "Klaxon_Loud");
    }
    fillEmptyBoxes();
    saveAs("Next");
    EXPECT_EQ(dialogs.fileRequests.back().fileName, "");  // a sound name is not proposed

    // A picture from another folder shows at once; only its base name is kept.
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    const fs::path other = data.path() / "Elsewhere";
    fs::create_directories(other);
    ASSERT_TRUE(img.save(qpath(other / "Scout_2.bmp"), "BMP"));
    dialogs.fileAnswers.push_back(qpath(other / "Scout_2.bmp"));
    b.cmdImageFile->click();
    EXPECT_EQ(dialogs.fileRequests.back().title, "Choose an image file");
    EXPECT_EQ(dialogs.fileRequests.back().filter, "Ship images (*_2.bmp*)|*_2.bmp");
    EXPECT_EQ(b.ImageNameTB->text(), "Scout");
    EXPECT_EQ(b.picShip->image().pixelColor(5, 5), QColor(0, 0, 255));
    saveAs("Next");
    EXPECT_EQ(dialogs.fileRequests.back().fileName, "");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShipBuilderTest, DoubleClickingASoundNamePlaysItFromTheSoundsFolderOnly) {
    std::ofstream(data.path() / "Sounds" / "Beam_Default.wav") << "RIFF";
    QTest::mouseDClick(b.txtBeamSound, Qt::LeftButton);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(fs::path(sound.played[0]), data.path() / "Sounds" / "Beam_Default.wav");
    for (const char* name : {"../Ships/x", "/etc/passwd", "Missing"}) {
        b.txtTorpSound->setText(name);
        QTest::mouseDClick(b.txtTorpSound, Qt::LeftButton);
    }
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(ShipBuilderTest, SwatchesTakeChosenColoursAndTheDialogRemembersTheLast) {
    dialogs.colourAnswers = {QColor(1, 2, 3), std::nullopt};
    QTest::mouseClick(b.labBeamColor, Qt::LeftButton);
    QTest::mouseClick(b.labTorpColor, Qt::LeftButton);
    EXPECT_EQ(ShipBuilder::swatchColour(b.labBeamColor), QColor(1, 2, 3));
    EXPECT_EQ(ShipBuilder::swatchColour(b.labTorpColor), QColor(255, 255, 0));  // cancelled
    ASSERT_EQ(dialogs.colourInitials.size(), 2u);
    EXPECT_EQ(dialogs.colourInitials[0], QColor(Qt::black));
    EXPECT_EQ(dialogs.colourInitials[1], QColor(1, 2, 3));
    const QImage shot = b.grab().toImage();
    const QPoint centre = b.labBeamColor->geometry().center();
    EXPECT_EQ(shot.pixelColor(centre), QColor(1, 2, 3));
}

TEST_F(ShipBuilderTest, TypeListsAreBoldWhileTheirValueIsAboveZero) {
    b.cmbType[2]->setEditText("2");
    EXPECT_TRUE(b.cmbType[2]->font().bold());
    b.cmbType[2]->setEditText("0");
    EXPECT_FALSE(b.cmbType[2]->font().bold());
    b.cmbType[2]->setEditText("torpedo");
    EXPECT_FALSE(b.cmbType[2]->font().bold());
    // The beam lists look again when they lose the focus.
    b.cmbBeamType[5]->setCurrentIndex(1);
    EXPECT_FALSE(b.cmbBeamType[5]->font().bold());
    leave(b.cmbBeamType[5]);
    EXPECT_TRUE(b.cmbBeamType[5]->font().bold());
}

TEST_F(ShipBuilderTest, ExitAsksFirstAndOnlyOkCloses) {
    b.hide();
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
    b.exec();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 2u);
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Are you sure you want to exit the Ship Builder?");
    EXPECT_TRUE(sound.played.empty());  // the builder's buttons are silent
}

TEST_F(ShipBuilderTest, TheMenuOpensEachBuilderAndGetsTheScreenBack) {
    b.hide();
    env.hooks = builders::menuHooks(g, dialogs);
    dialogs.confirmAnswers = {true, true};
    int ships = 0, scenarios = 0;
    MainMenu m(env);
    whenShown<MainMenu>([&](MainMenu& menu) {
        whenShown<ShipBuilder>([&](ShipBuilder& s) {
            ++ships;
            QTest::mouseClick(s.cmdExit, Qt::LeftButton);
        });
        QTest::mouseClick(menu.cmdOpenShipBuilder, Qt::LeftButton);
        EXPECT_TRUE(menu.isVisible());
        whenShown<ScenarioBuilder>([&](ScenarioBuilder& s) {
            ++scenarios;
            QTest::mouseClick(s.cmdExit, Qt::LeftButton);
        });
        QTest::mouseClick(menu.cmdOpenScenarioBuilder, Qt::LeftButton);
        QTest::mouseClick(menu.cmdExit, Qt::LeftButton);
    });
    EXPECT_EQ(m.exec(), MainMenu::kExit);
    EXPECT_EQ(ships, 1);
    EXPECT_EQ(scenarios, 1);
}

}  // namespace

namespace {

TEST_F(ShipBuilderTest, ShortAndGarbledFilesLoadWithoutHarm) {
    std::mt19937 rng(7);
    std::vector<std::string> images = {"", std::string{'\x05', '\0', 'a', 'b'}, std::string(218, '\xFF')};
    std::string noise(3000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    images.push_back(noise);
    int n = 0;
    for (const auto& bytes : images) {
        const fs::path p = shipFile("garbled" + std::to_string(n++) + ".shp");
        std::ofstream(p, std::ios::binary) << bytes;
        dialogs.fileAnswers.push_back(qpath(p));
        b.cmdLoadShip->click();
        EXPECT_FALSE(b.picShip->image().isNull());
    }
    // Whatever was shown saves again, or says why not.
    dialogs.fileAnswers.push_back(qpath(shipFile("again")));
    b.cmdSaveShip->click();
    EXPECT_TRUE(fs::exists(shipFile("again.shp")) || !dialogs.messages.empty());
}

}  // namespace
