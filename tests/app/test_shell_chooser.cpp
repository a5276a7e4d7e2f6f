// The scenario chooser: the file list, the preview, the game mode, the buttons and Esc.
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <QTest>

#include "app/shell/scenario_chooser.h"
#include "files/scenario_file.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// Files are written into the fixture's Scenarios folder. run builds a chooser, registers act to
// run once it is shown, and returns the exec result.
struct ChooserTest : ShellFixture {
    void write(const std::string& name, const ScenarioRecord& rec) {
        // ASSERT inside a void helper stops only the helper; the calling test carries on.
        ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / name, rec));
    }
    static ScenarioRecord scenario(const std::string& title) {
        ScenarioRecord r;
        r.ScenarioName = title;
        r.ScenarioDescription = title + " description";
        // Every slot starts as "NONE", so only slots a test fills appear in the ship table.
        for (auto& s : r.ShipSlots) s.ShipFileName = "NONE";
        return r;
    }
    int run(std::function<void(ScenarioChooser&)> act) {
        ScenarioChooser c(env);
        whenShown<ScenarioChooser>(act);
        return c.exec();
    }
};

TEST_F(ChooserTest, ListsScenarioFilesAndPreviewsTheFirst) {
    ScenarioRecord a = scenario("Ambush");
    // Expected rows: slots with a "NONE" class are dropped, and the number is the slot index plus
    // one (slot 2 shows "3", slot 11 shows "12"). The colour follows the side: 1 is (150, 150,
    // 255), 2 red, 0 white and 4 magenta.
    a.ShipSlots[0] = {"Cruiser", "Alpha", 1, 10, 20, 3, "Kell", 0, 0, 0};
    a.ShipSlots[1] = {"NONE", "Ghost", 2, 12, 22, 1, "", 0, 0, 0};                           // no line
    a.ShipSlots[2] = {"AVeryLongShipClassNameIndeed", "Beta", 2, 30, 40, 6, "Ora", 0, 0, 0};  // cut to 22
    a.ShipSlots[3] = {"Scout", "Gamma", 0, 4, 4, 2, "", 0, 0, 0};                             // side 0: white line
    a.ShipSlots[11] = {"Tender", "Delta", 4, 40, 10, 5, "", 0, 0, 0};
    write("b_ambush.scn", a);
    write("a_first.SCN", scenario("First"));
    write("c_last.scn", scenario("Last"));
    // Only .scn files are listed, matched case-insensitively and sorted by name, so notes.txt is
    // left out.
    std::ofstream(data.path() / "Scenarios" / "notes.txt") << "not a scenario";

    // Building the chooser already selects and previews the first file, which counts one click.
    ScenarioChooser c(env);
    ASSERT_EQ(c.lbxScenarioFileList->count(), 3);
    EXPECT_EQ(c.lbxScenarioFileList->item(0)->text(), "a_first.SCN");
    EXPECT_EQ(c.lbxScenarioFileList->item(1)->text(), "b_ambush.scn");
    EXPECT_EQ(c.lbxScenarioFileList->currentRow(), 0);
    EXPECT_EQ(g.ScenarioData.ScenarioName, "First");
    EXPECT_EQ(c.labScenarioName->text(), "First");
    EXPECT_EQ(clicks(), 1);  // the first selection clicks once

    // Selecting another row reloads g.ScenarioData from that file and adds a click.
    c.lbxScenarioFileList->setCurrentRow(1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(g.ScenarioData.ScenarioName, "Ambush");
    EXPECT_EQ(c.txtDescription->toPlainText(), "Ambush description");
    const auto& t = c.shipTable();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].number, "1");
    EXPECT_EQ(t[0].className, "Cruiser");
    EXPECT_EQ(t[0].facing, "3");
    EXPECT_EQ(t[0].colour, QColor(150, 150, 255));
    EXPECT_EQ(t[1].number, "3");
    EXPECT_EQ(t[1].className, "AVeryLongShipClassName");
    EXPECT_EQ(t[1].colour, QColor(255, 0, 0));
    EXPECT_EQ(t[2].colour, QColor(Qt::white));
    EXPECT_EQ(t[3].number, "12");
    EXPECT_EQ(t[3].colour, QColor(255, 0, 255));
    EXPECT_EQ(c.Option1[0]->text(), "PLAY");
    EXPECT_TRUE(c.Option1[0]->isChecked());
    EXPECT_EQ(c.Option1[1]->text(), "OBSERVE");
}

TEST_F(ChooserTest, TheMapShowsHexDotsShipsInSideColoursAndFeatures) {
    ScenarioRecord r = scenario("Map");
    r.ShipSlots[0] = {"Cruiser", "A", 2, 20, 30, 1, "", 0, 0, 0};
    r.SideColor[1] = 0xFF0000;  // the stored colours are not used on this map
    r.MapElementSlots[0].FileName = "planet.bmp";
    r.MapElementSlots[0].Xpos = 40;
    r.MapElementSlots[0].Ypos = 50;
    r.MapElementSlots[0].BlocksMovementFlag = true;
    write("map.scn", r);
    ScenarioChooser c(env);
    const QImage img = c.Picture1->grab().toImage();
    // Hex dots sit at (7x + 9, 7y + 10); hex (2, 1) has a dot but (2, 0) shows only the
    // background.
    EXPECT_EQ(img.size(), QSize(390, 489));
    EXPECT_EQ(img.pixelColor(9, 10), QColor(150, 150, 150));          // hex (0, 0)
    EXPECT_EQ(img.pixelColor(7 * 2 + 9, 7 * 1 + 10), QColor(150, 150, 150));  // hex (2, 1)
    EXPECT_EQ(img.pixelColor(7 * 2 + 9, 7 * 0 + 10), QColor(0, 4, 81));       // no hex at (2, 0)
    // The slot number in side 2's fixed red near (7x + 3, 7y + 4).
    int red = 0;
    // Counts strongly red pixels in the box where slot number 1 is drawn for the ship at map
    // position (20, 30). Side 2's fixed red is used even though SideColor[1] was set.
    for (int y = 7 * 30 + 4; y < 7 * 30 + 20; ++y)
        for (int x = 7 * 20 + 3; x < 7 * 20 + 14; ++x) {
            const QColor px = img.pixelColor(x, y);
            if (px.red() > 150 && px.green() < 80 && px.blue() < 80) ++red;
        }
    EXPECT_GT(red, 3);
    // The feature's circle of radius 6 around (7x + 9, 7y + 10).
    const QColor rim = img.pixelColor(7 * 40 + 9 + 6, 7 * 50 + 10);
    // A bright rim 6 pixels right of the feature's centre at (40, 50) shows that its circle was
    // drawn.
    EXPECT_GT(rim.red() + rim.green() + rim.blue(), 3 * 120);
}

TEST_F(ChooserTest, LoadSelectedHandsBackTheNameAndMode) {
    write("one.scn", scenario("One"));
    write("two.scn", scenario("Two"));
    // Row 1 is two.scn; OBSERVE sets game mode 1, and LOAD SELECTED makes exec return 1.
    const int r = run([&](ScenarioChooser& c) {
        c.lbxScenarioFileList->setCurrentRow(1);
        QTest::mouseClick(c.Option1[1], Qt::LeftButton);
        QTest::mouseClick(c.cmdLoadSelected, Qt::LeftButton);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g.sScenarioFileName, "two.scn");
    EXPECT_EQ(g.byGameMode, 1);
    EXPECT_EQ(g.ScenarioData.ScenarioName, "Two");
}

TEST_F(ChooserTest, ObserveThenCancelKeepsTheModeAndNoName) {
    write("one.scn", scenario("One"));
    g.sScenarioFileName = "old.scn";
    run([&](ScenarioChooser& c) {
        QTest::mouseClick(c.Option1[1], Qt::LeftButton);
        QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
    });
    // Cancel clears the file name yet keeps the mode chosen before it.
    EXPECT_EQ(g.sScenarioFileName, "");
    EXPECT_EQ(g.byGameMode, 1);
}

TEST_F(ChooserTest, BrowseHandsBackTheChosenFileItselfAndPreviewsIt) {
    write("one.scn", scenario("One"));
    // A same-named file with a different title in Scenarios proves the preview reads the browsed
    // file itself.
    write("Far.scn", scenario("Twin in Scenarios"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const std::filesystem::path far(elsewhere.path().toStdU16String());
    ScenarioRecord browsed = scenario("Far Away");
    browsed.ShipSlots[0] = {"Cruiser", "Alpha", 2, 10, 20, 3, "Kell", 0, 0, 0};
    ASSERT_TRUE(writeScenarioFile(far / "Far.scn", browsed));
    // The first browse gets no answer, as if the dialog were cancelled; the second gets the file
    // in the other folder.
    dialogs.fileAnswers = {std::nullopt, elsewhere.filePath("Far.scn")};
    run([&](ScenarioChooser& c) {
        QTest::mouseClick(c.cmdBrowse, Qt::LeftButton);
        EXPECT_TRUE(c.isVisible());  // cancelled: the chooser stays
        QTest::mouseClick(c.cmdBrowse, Qt::LeftButton);
        EXPECT_EQ(c.labScenarioName->text(), "Far Away");
        ASSERT_EQ(c.shipTable().size(), 1u);
        EXPECT_EQ(c.shipTable()[0].colour, QColor(255, 0, 0));
    });
    EXPECT_EQ(g.sScenarioFileName, "Far.scn");
    // A browsed file sets sScenarioFolder to its own folder.
    EXPECT_EQ(g.sScenarioFolder, far);
    EXPECT_EQ(g.ScenarioData.ScenarioName, "Far Away");
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Browse for scenario file");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Scenarios (*.scn*)|*.scn");
    // The default PLAY mode stays, since OBSERVE was never clicked.
    EXPECT_EQ(g.byGameMode, 0);
}

TEST_F(ChooserTest, LoadSelectedAfterABrowsedGameTakesTheListedFile) {
    write("one.scn", scenario("One"));
    g.sScenarioFileName = "Far.scn";
    g.sScenarioFolder = "/somewhere/else";
    // LOAD SELECTED takes the listed file and clears any folder left from an earlier browse.
    run([&](ScenarioChooser& c) { QTest::mouseClick(c.cmdLoadSelected, Qt::LeftButton); });
    EXPECT_EQ(g.sScenarioFileName, "one.scn");
    EXPECT_TRUE(g.sScenarioFolder.empty());
}

TEST_F(ChooserTest, AnEmptyFolderPreviewsNothingAndLoadGivesNoName) {
    g.ScenarioData.ScenarioName = "kept";
    run([&](ScenarioChooser& c) {
        EXPECT_EQ(c.lbxScenarioFileList->count(), 0);
        // With no files, the name label keeps its placeholder and LOAD SELECTED hands back no
        // name.
        EXPECT_EQ(c.labScenarioName->text(), "Scenario Name");
        QTest::mouseClick(c.cmdLoadSelected, Qt::LeftButton);
    });
    EXPECT_EQ(g.sScenarioFileName, "");
    EXPECT_EQ(g.ScenarioData.ScenarioName, "kept");
    // One click is counted even though nothing could be previewed.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ChooserTest, EscCancelsOnlyWhenNoControlHasTheFocus) {
    write("one.scn", scenario("One"));
    g.sScenarioFileName = "old.scn";
    run([&](ScenarioChooser& c) {
        c.lbxScenarioFileList->setFocus();
        // While the list has the focus, Esc does not close the chooser.
        QTest::keyClick(c.lbxScenarioFileList, Qt::Key_Escape);
        EXPECT_TRUE(c.isVisible());
        c.setFocus();
        QTest::keyClick(&c, Qt::Key_Escape);
    });
    EXPECT_EQ(g.sScenarioFileName, "");
    // After Esc cancels, only the click from the first preview has been counted.
    EXPECT_EQ(clicks(), 1);  // the first preview only: Esc makes no click
}

TEST_F(ChooserTest, ADamagedFilePreviewsAsDamaged) {
    // A five-byte file that ends before its record, read at construction.
    std::ofstream(data.path() / "Scenarios" / "short.scn", std::ios::binary) << std::string("\x05\x00Hel", 5);
    ScenarioChooser c(env);
    EXPECT_EQ(c.labScenarioName->text(), "DAMAGED FILE");
    EXPECT_EQ(c.txtDescription->toPlainText(),
              "The scenario file \"short.scn\" is damaged: it is 5 bytes long and ends before its record does. It "
              "cannot be played.");
    EXPECT_TRUE(c.shipTable().empty());
    // The damaged preview leaves the scenario name empty and the ship table empty.
    EXPECT_EQ(g.ScenarioData.ScenarioName, "");
}

}  // namespace
