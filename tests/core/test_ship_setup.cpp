// Setting a ship up from its ship file, the crew rolls, centring the map on a
// ship, crew damage and the saved positions.
#include <gtest/gtest.h>

#include <fstream>

#include "files/ship_file.h"
#include "support/test_support.h"

namespace {

// A class whose mounts show every case the set-up distinguishes.
ShipFileRecord mountCasesShip() {
    ShipFileRecord r;
    r.ClassName = "Cruiser"; r.sClassRomanNumeral = "IV"; r.sClassType = "Heavy"; r.OriginRace = "Terran";
    r.IconName = "cruiser"; r.BeamSound = "Beam_A"; r.TorpSound = "Torp_A"; r.ButtonMainSound = "Button_A";
    r.PainSound = "Pain_A"; r.DeathSound = "Death_A";
    r.MaxHull = 40; r.DamageChart = 2; r.MaxPower = 30;
    r.MoveRatioPwr = 2; r.MoveRatioMove = 1; r.ShieldRatioPwr = 1; r.ShieldRatioPts = 2; r.MaxShieldPwr = 12;
    r.sngDefenseFactor = 1.5f; r.sngWeaponDamageFactor = 0.75f;
    r.BeamColor = 0x0000FF; r.TorpColor = 0x00FFFF;
    // Fields the game does not take from the file.
    r.StressChart1 = 5; r.StressChart2 = 6; r.CloakingPowerRequirement = 9; r.CrewCount = 430;
    r.BeamType1 = {"Phaser", 3, 5, 4, 8, 12};
    r.BeamType2 = {"Disruptor", 7, 6, 2, 1, 0};
    r.TorpType1 = {"Photon", 10, 2, 8};
    r.TorpType2 = {"Plasma", 12, 4, 254};
    r.BeamArc[0] = 15; r.BeamMountType[0] = 1;   // a beam of type 1
    r.BeamArc[1] = 2;  r.BeamMountType[1] = 0;   // an arc without a type
    r.BeamArc[2] = 0;  r.BeamMountType[2] = 1;   // a type without an arc
    r.BeamArc[3] = 4;  r.BeamMountType[3] = 2;   // a beam of type 2 behind the gap
    r.BeamArc[4] = 1;  r.BeamMountType[4] = 7;   // an unknown type
    r.BeamArc[16] = 1; r.BeamMountType[16] = 1;  // mount 16 is never read
    r.TorpArc[0] = 2;  r.TorpMountType[0] = 2;
    r.TorpArc[1] = 0;  r.TorpMountType[1] = 2;
    r.TorpArc[2] = 8;  r.TorpMountType[2] = 1;
    r.TorpArc[16] = 8; r.TorpMountType[16] = 1;
    return r;
}

ShipFileRecord placeholderShip() {
    ShipFileRecord r;
    r.ClassName = "Placeholder";
    r.MaxHull = 10;
    r.MaxPower = 8;
    return r;
}

// Writes the record into the Ships folder of the temporary program folder. ASSERT_TRUE inside a
// void helper returns only from this helper, so a failed write is reported as fatal but the
// calling test still runs on.
void writeShip(const TempDataFolder& tmp, const std::string& file, const ShipFileRecord& rec) {
    std::string error;
    ASSERT_TRUE(recio::writeRecordFile(tmp.path() / "Ships" / file, rec, &error)) << error;
}

// Eleven distinct crew rolls.
ScriptedRandom crewRolls() { return ScriptedRandom{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }

// The tail of the missing-file message: the full text is the fixed prefix, then the name as
// requested, then this.
const std::string kMissingText = ". A placeholder ship is being substituted.";

// Each test builds a fresh temporary program folder and game, and hands the game a recording
// screens object so that any message the set-up shows can be read back afterwards.
struct SetupGame {
    TempDataFolder tmp;
    Game g;
    RecordingScreens screens;
    SetupGame() {
        // Pointing the game at the temporary folder is what lets SetupShip find the files that
        // writeShip puts under Ships.
        g.SetProgramFolder(tmp.path());
        g.svc.screens = &screens;
    }
};

}  // namespace

TEST(SetupShip, CopiesTheClassAndSetsTheShipInPlay) {
    SetupGame t;
    writeShip(t.tmp, "Cruiser.shp", mountCasesShip());
    ScriptedRandom dice = crewRolls();
    // While the guard lives, the set-up's crew rolls come from dice, which records the range of
    // each request in asked.
    ScriptGuard guard(t.g, dice);

    ShipClass& s = t.g.Ships[3];
    std::string file = "Cruiser";
    // The arguments after the file name land in Controller, Side, Xpos, Ypos and Facing, in that
    // order, as the checks below show. The name is taken by reference and is left alone when the
    // file is found.
    s.SetupShip(3, file, 1, 2, 20, 30, 4);

    EXPECT_EQ(file, "Cruiser");
    EXPECT_TRUE(t.screens.messages.empty());
    EXPECT_EQ(s.ClassName, "Cruiser");
    EXPECT_EQ(s.sClassRomanNumeral, "IV");
    EXPECT_EQ(s.sClassType, "Heavy");
    EXPECT_EQ(s.IconName, "cruiser");
    EXPECT_EQ(s.BeamSound, "Beam_A");
    EXPECT_EQ(s.TorpSound, "Torp_A");
    EXPECT_EQ(s.ButtonMainSound, "Button_A");
    EXPECT_EQ(s.PainSound, "Pain_A");
    EXPECT_EQ(s.DeathSound, "Death_A");
    EXPECT_EQ(s.BeamColor, 0x0000FF);
    EXPECT_EQ(s.TorpColor, 0x00FFFF);
    EXPECT_EQ(s.sngDefenseFactor, 1.5f);
    EXPECT_EQ(s.sngWeaponDamageFactor, 0.75f);
    EXPECT_EQ(s.MaxHull, 40);
    // Hull and power start full: each current value equals the class maximum.
    EXPECT_EQ(s.CurHull, 40);
    EXPECT_EQ(s.MaxPower, 30);
    EXPECT_EQ(s.CurPower, 30);
    EXPECT_EQ(s.MoveRatioPwr, 2);
    EXPECT_EQ(s.MoveRatioMove, 1);
    EXPECT_EQ(s.ShieldRatioPwr, 1);
    EXPECT_EQ(s.ShieldRatioPts, 2);
    EXPECT_EQ(s.DamageChart, 2);

    EXPECT_EQ(s.IDNumber, 3);
    EXPECT_EQ(s.Controller, 1);
    EXPECT_EQ(s.Side, 2);
    EXPECT_EQ(s.Xpos, 20);
    EXPECT_EQ(s.Ypos, 30);
    EXPECT_EQ(s.Facing, 4);
    // The crew starts at 100 whatever the file's CrewCount of 430 says.
    EXPECT_EQ(s.Crew, 100);
    EXPECT_EQ(s.Casualties, 0);
    EXPECT_EQ(s.Status, 0);
    EXPECT_TRUE(s.fnTestIsInGame());
    // The ship starts with its own ID, 3, as scanner target and with no weapon target.
    EXPECT_EQ(s.ScannerTargetID, 3);
    EXPECT_EQ(s.WeaponTargetID, 0);
    // Shield facings 0 to 5 each get the class's MaxShieldPwr of 12 but start with no points and
    // generator status 0. Index 6 lies outside the copied range and reads 0.
    for (uint8_t i = 0; i <= 5; ++i) {
        EXPECT_EQ(s.GetShield(i), 0);
        EXPECT_EQ(s.GetMaxShieldPwr(i), 12);
        EXPECT_EQ(s.GetbyStatus_ShieldGenerator(i), 0);
    }
    EXPECT_EQ(s.GetMaxShieldPwr(6), 0);

    // What the set-up does not take from the file stays zero.
    EXPECT_EQ(s.StressChart1, 0);
    EXPECT_EQ(s.StressChart2, 0);
    EXPECT_EQ(s.CloakingPowerRequirement, 0);
    EXPECT_EQ(s.ShipName, "");
    EXPECT_EQ(s.CaptName, "");

    // Two empty entries in front of the log and the damage queue.
    EXPECT_EQ(s.GetLogEntryUpperBound(), "1");
    EXPECT_EQ(s.GetLogEntry(0), "");
    EXPECT_EQ(s.DamageScriptList().size(), 2u);

    // The crew is rolled last: captain, efficiency, the nine officers.
    EXPECT_EQ(dice.asked, (std::vector<double>{30, 20, 30, 30, 30, 30, 30, 30, 30, 30, 30}));
    // Traced from the dice 1 to 11: captain 46 + 1 = 47, efficiency 26 + 2 = 28, and the medical
    // officer, drawn last, 46 + 11 = 57.
    EXPECT_EQ(s.CaptSkill, 47);
    EXPECT_EQ(s.CrewEfficiency, 28);
    EXPECT_EQ(s.Skill_MedicalOfficer, 57);
}

TEST(SetupShip, MountCases) {
    SetupGame t;
    writeShip(t.tmp, "Cruiser.shp", mountCasesShip());
    ScriptedRandom dice = crewRolls();
    ScriptGuard guard(t.g, dice);
    ShipClass& s = t.g.Ships[0];
    std::string file = "Cruiser";
    s.SetupShip(0, file, 1, 0, 2, 2, 1);

    // Mounts 0, 1, 3 and 4 carry an arc; mount 2 does not; mount 16 is not read.
    EXPECT_EQ(s.Beams, 4);
    // Torps counts 2 from mounts 0 and 2. Mount 1 has type 2 but no arc, so it is left out, just
    // as beam mount 2 is.
    EXPECT_EQ(s.Torps, 2);
    // Mount 16 keeps its zero default, although the file gave it arcs of 1 and 8.
    EXPECT_EQ(s.GetBeamArc(16), 0);
    EXPECT_EQ(s.GetTorpArc(16), 0);

    // One row per mount. Values follow the mount's type number: 1 gives BeamType1, 2 gives
    // BeamType2, and any other number, here 0 or 7, gives an empty name and zeros.
    struct Beam { uint8_t m, arc; const char* name; uint8_t acc, maxPwr, opt, plus2, plus3; };
    const Beam beams[] = {
        {0, 15, "Phaser", 3, 5, 4, 8, 12},
        {1, 2, "", 0, 0, 0, 0, 0},          // operational, but no type values
        {2, 0, "Phaser", 3, 5, 4, 8, 12},   // not counted, values copied
        {3, 4, "Disruptor", 7, 6, 2, 1, 0},
        {4, 1, "", 0, 0, 0, 0, 0},
    };
    for (const auto& b : beams) {
        SCOPED_TRACE(int{b.m});
        EXPECT_EQ(s.GetBeamArc(b.m), b.arc);
        EXPECT_EQ(s.fnGetBeamTypeName(b.m), b.name);
        EXPECT_EQ(s.GetBeamAcc(b.m), b.acc);
        EXPECT_EQ(s.GetBeamMaxPwr(b.m), b.maxPwr);
        EXPECT_EQ(s.GetBeamOpt(b.m), b.opt);
        EXPECT_EQ(s.GetBeamPlus2Range(b.m), b.plus2);
        EXPECT_EQ(s.GetBeamPlus3Range(b.m), b.plus3);
        // No mount starts damaged, whatever its type.
        EXPECT_EQ(s.GetbyStatus_Beam(b.m), 0);
    }
    // The type number decides the copied values even where the arc is 0, as mount 1 shows.
    struct Torp { uint8_t m, arc; const char* name; uint8_t acc, arm, dam; };
    const Torp torps[] = {
        {0, 2, "Plasma", 12, 4, 254},
        {1, 0, "Plasma", 12, 4, 254},
        {2, 8, "Photon", 10, 2, 8},
    };
    for (const auto& tp : torps) {
        SCOPED_TRACE(int{tp.m});
        EXPECT_EQ(s.GetTorpArc(tp.m), tp.arc);
        EXPECT_EQ(s.fnGetTorpTypeName(tp.m), tp.name);
        EXPECT_EQ(s.GetTorpAcc(tp.m), tp.acc);
        EXPECT_EQ(s.GetTorpArmPwr(tp.m), tp.arm);
        EXPECT_EQ(s.GetTorpDam(tp.m), tp.dam);
    }

    // The class's two types, as the status screens read them.
    EXPECT_EQ(s.fnGetMountedBeamType_Name(0), "Phaser");
    EXPECT_EQ(s.fnGetMountedBeamType_FiringChart(1), "7");
    EXPECT_EQ(s.fnGetMountedBeamType_BeamPlus3Range(1), "0");
    EXPECT_EQ(s.fnGetMountedTorpType_Name(1), "Plasma");
    EXPECT_EQ(s.fnGetMountedTorpType_Damage(1), "254");
    EXPECT_EQ(s.fnGetMountedTorpType_ArmPower(0), "2");
}

TEST(SetupShip, FileNamesAreLookedUpInsideTheShipsFolderIgnoringCase) {
    struct Case { const char* name; bool found; };
    // Found names differ from the file only in letter case. Every name with a path separator or
    // "..", and the empty name, is treated as missing, even where the path would reach a real ship
    // file.
    const Case cases[] = {
        {"Cruiser", true},
        {"cruiser", true},
        {"CRUISER", true},
        {"Ghost", false},
        {"", false},
        {"../Ships/Cruiser", false},
        {"..\\Ships\\Cruiser", false},
        {"Sub/Cruiser", false},
        {"PlaceholderForMissing/../Cruiser", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game and folder, so a substitution in one case cannot carry into
        // the next.
        SetupGame t;
        writeShip(t.tmp, "Cruiser.shp", mountCasesShip());
        writeShip(t.tmp, "PlaceholderForMissing.shp", placeholderShip());
        // A real Sub/Cruiser.shp exists, so the "Sub/Cruiser" case shows that a name with a folder
        // part is refused, not merely not found.
        std::filesystem::create_directories(t.tmp.path() / "Ships" / "Sub");
        writeShip(t.tmp, "Sub/Cruiser.shp", mountCasesShip());

        std::string file = c.name;
        t.g.Ships[0].SetupShip(0, file, 1, 0, 2, 2, 1);
        if (c.found) {
            EXPECT_EQ(file, c.name);
            EXPECT_EQ(t.g.Ships[0].ClassName, "Cruiser");
            EXPECT_TRUE(t.screens.messages.empty());
        } else {
            // On substitution the caller's string is rewritten to the placeholder's name, and
            // exactly one message is shown.
            EXPECT_EQ(file, "PlaceholderForMissing");
            EXPECT_EQ(t.g.Ships[0].ClassName, "Placeholder");
            EXPECT_EQ(t.screens.messages,
                      std::vector<std::string>{"You are missing the following ship file: " + std::string(c.name) +
                                               kMissingText});
        }
    }
}

TEST(SetupShip, AMissingFileLoadsThePlaceholder) {
    SetupGame t;
    writeShip(t.tmp, "PlaceholderForMissing.shp", placeholderShip());
    // The game set-up's copy of the slot's name is what it passes in.
    t.g.ScenarioData.ShipSlots[5].ShipFileName = "Ghost";
    // The slot's own string is passed in, so the substitution rewrites the scenario data itself,
    // as the next check shows.
    t.g.Ships[5].SetupShip(5, t.g.ScenarioData.ShipSlots[5].ShipFileName, 1, 1, 10, 12, 2);

    EXPECT_EQ(t.g.ScenarioData.ShipSlots[5].ShipFileName, "PlaceholderForMissing");
    ASSERT_EQ(t.screens.messages.size(), 1u);
    EXPECT_EQ(t.screens.messages[0],
              "You are missing the following ship file: Ghost. A placeholder ship is being substituted.");
    const ShipClass& s = t.g.Ships[5];
    EXPECT_EQ(s.ClassName, "Placeholder");
    EXPECT_EQ(s.CurHull, 10);
    EXPECT_EQ(s.IDNumber, 5);
    EXPECT_EQ(s.Xpos, 10);
    EXPECT_EQ(s.ScannerTargetID, 5);
    // Real dice: every crew value lands in its range.
    EXPECT_GE(s.CaptSkill, 46);
    EXPECT_LE(s.CaptSkill, 76);
    EXPECT_GE(s.CrewEfficiency, 26);
    EXPECT_LE(s.CrewEfficiency, 46);
}

// Without the placeholder nothing is promised: the error says what is missing.
TEST(SetupShip, WithoutThePlaceholderTheSetupFailsWithAClearError) {
    SetupGame t;
    std::string file = "Ghost";
    // With the placeholder also absent, SetupShip throws std::runtime_error naming both Ghost.shp
    // and PlaceholderForMissing. No message is shown first, and the caller's name stays "Ghost".
    try {
        t.g.Ships[0].SetupShip(0, file, 1, 0, 2, 2, 1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Ghost.shp"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("PlaceholderForMissing"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(t.screens.messages.empty());
    EXPECT_EQ(file, "Ghost");
}

// A ship file cut short is damaged, never played as a crippled ship; a damaged
// placeholder cannot stand in for a missing file either.
TEST(SetupShip, AShortFileIsRefusedAsDamaged) {
    SetupGame t;
    // The serialized record is written out cut to its first 80 bytes, once as Short.shp and once
    // as the placeholder.
    const auto full = recio::toBytes(mountCasesShip());
    for (const char* name : {"Short", "PlaceholderForMissing"}) {
        std::ofstream out(t.tmp.path() / "Ships" / (std::string(name) + ".shp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(full.data()), 80);  // ends before the weapon types
    }
    // Short is read and refused directly. Ghost is missing, so the set-up turns to the
    // placeholder, which is just as short. Each error quotes the requested name with .shp and
    // states the 80-byte length.
    for (const char* name : {"Short", "Ghost"}) {
        std::string file = name;
        try {
            t.g.Ships[0].SetupShip(0, file, 1, 0, 2, 2, 1);
            FAIL() << name;
        } catch (const std::runtime_error& e) {
            const std::string why = e.what();
            EXPECT_NE(why.find("\"" + std::string(name) + ".shp\""), std::string::npos) << why;
            EXPECT_NE(why.find("damaged: it is 80 bytes long and ends before its record does."), std::string::npos) << why;
        }
        // A refused file leaves the class name empty, so none of the record is applied to the
        // ship.
        EXPECT_EQ(t.g.Ships[0].ClassName, "");
    }
    EXPECT_TRUE(t.screens.messages.empty());
}

TEST(SetupCrewSkills, RollsOnlyWhatIsUnsetThenEveryOfficer) {
    struct Case { uint8_t capt; int16_t eff; std::vector<double> asked; };
    const Case cases[] = {
        {0, 0, {30, 20, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {60, 0, {20, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {0, 33, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {60, 33, {30, 30, 30, 30, 30, 30, 30, 30, 30}},
    };
    for (const auto& c : cases) {
        Game g;
        // ShipFixture sets the captain's skill, where 0 counts as unset and is rolled.
        ShipClass& s = ShipFixture(g, 0).captain(c.capt).ship();
        s.CrewEfficiency = c.eff;
        s.Skill_ScienceSensors = 99;  // officers are rolled whatever they were
        // Draws start at 0 here, so each rolled value is its base plus its position in the order
        // of draws.
        ScriptedRandom dice{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        ScriptGuard guard(g, dice);
        s.SetupCrewSkills();
        EXPECT_EQ(dice.asked, c.asked);
        // No more draws are taken than were asked for: 11 minus the number of requests remain.
        EXPECT_EQ(dice.left(), 11 - c.asked.size());
        // Draws are handed out in order, so the officers' values tell the order.
        int next = c.capt ? 0 : 1;
        if (!c.eff) ++next;
        EXPECT_EQ(s.CaptSkill, c.capt ? c.capt : 46);
        EXPECT_EQ(s.CrewEfficiency, c.eff ? c.eff : 26 + (c.capt ? 0 : 1));
        // The officers are listed in the order they are drawn.
        const uint8_t officers[] = {s.Skill_EngineerWarpDriveTech,     s.Skill_EngineerEngineering,
                                    s.Skill_ScienceSensors,            s.Skill_ScienceShieldTech,
                                    s.Skill_ScienceDamageControl,      s.Skill_ScienceCommunications,
                                    s.Skill_HelmWeaponTech,            s.Skill_HelmStarshipHelmOperation,
                                    s.Skill_MedicalOfficer};
        for (uint8_t v : officers) EXPECT_EQ(v, 46 + next++);
    }
}

TEST(CenterMapOnThisShip, PutsTheShipInTheMiddleOfTheScreen) {
    struct Case { int w; int16_t x, y; int16_t offX, offY; };
    const Case cases[] = {
        {40, 20, 30, -423, -1130},
        // Halves go to the even neighbour: px 914.5 -> 914, py 1493.5 -> 1494,
        // offsets -422.5 -> -422 and -1130.5 -> -1130.
        {41, 20, 30, -422, -1130},
        {71, 0, 0, 496, 370},
    };
    for (const auto& c : cases) {
        Game g;
        RecordingMap map;
        map.picWidth = c.w;
        map.picHeight = 999;  // the width serves for both axes
        g.svc.map = &map;
        g.iMapOffsetX = 77;
        g.iMapOffsetY = 88;
        // Ship 2 is placed at (x, y) facing 1.
        ShipFixture(g, 2).at(c.x, c.y, 1);
        g.Ships[2].CenterMapOnThisShip();
        EXPECT_EQ(g.iMapOffsetX, c.offX) << c.w;
        EXPECT_EQ(g.iMapOffsetY, c.offY) << c.w;
        // The method only changes the two offsets. It neither refreshes nor flips the map.
        EXPECT_EQ(map.refreshes + map.flips, 0);  // the caller redraws
    }
}

TEST(CrewDamaged, TakesAtMostFivePercentAndLogsIt) {
    Game g;
    // The ship has hull, so the first hit leaves Status at 0.
    ShipClass& s = ShipFixture(g, 0).hull(10).ship();
    s.Casualties = 12;
    uint8_t dmg = 8;
    // The damage is taken by reference and capped at 5: 8 becomes 5, casualties go from 12 to 17,
    // and the log reports the crew at 100 - 17 = 83%.
    s.CrewDamaged(dmg);
    EXPECT_EQ(dmg, 5);
    EXPECT_EQ(s.Casualties, 17);
    EXPECT_EQ(s.Status, 0);
    EXPECT_EQ(s.Crew, 100);
    // substr(10) drops the entry's first ten characters, so the check does not depend on them.
    // Entry 2 is the first one after the two empty entries.
    EXPECT_EQ(s.GetLogEntry(2).substr(10), "[DAMA]Crew reduced by 5% (Crew at 83%)");

    uint8_t small = 3;
    // With the hull at 0, a hit below the cap is kept at 3 (casualties go from 17 to 20), and
    // Status becomes 2.
    s.CurHull = 0;
    s.CrewDamaged(small);
    EXPECT_EQ(small, 3);
    EXPECT_EQ(s.Casualties, 20);
    EXPECT_EQ(s.Status, 2);
}

TEST(TempPositions, SaveRestoreAndClear) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).at(10, 20, 3).ship();
    // Slot 9 keeps x, y and facing until it is overwritten.
    s.subSaveTempPosition(9);
    s.Xpos = 1; s.Ypos = 2; s.Facing = 6;
    s.subSetPositionToTemp(9);
    EXPECT_EQ(s.Xpos, 10);
    EXPECT_EQ(s.Ypos, 20);
    EXPECT_EQ(s.Facing, 3);

    s.subClearAllTempPositions();
    // Clearing marks slots 0 to 9 with -1 in all three arrays. Slot 10 exists but is left at 0,
    // while index 11 and index -1 throw std::out_of_range.
    for (int k = 0; k <= 9; ++k) {
        EXPECT_EQ(ShipTestAccess::TempXpos(s)[k], -1);
        EXPECT_EQ(ShipTestAccess::TempYpos(s)[k], -1);
        EXPECT_EQ(ShipTestAccess::TempFacing(s)[k], -1);
    }
    EXPECT_EQ(ShipTestAccess::TempXpos(s)[10], 0);
    EXPECT_THROW(s.subSaveTempPosition(11), std::out_of_range);
    EXPECT_THROW(s.subSetPositionToTemp(-1), std::out_of_range);
}
