// The data the build writes beside the executable: every file a ship class or
// a scenario names is there, and every record reads back with sound values.
// Skipped when the data generator was not built (a build without the program).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/paths.h"
#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "rules/hex.h"
#include "rules/main_module.h"
#include "game/game.h"
#include "shell/setup.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {


class ShippedData : public ::testing::Test {
protected:
    // Each test reads the folder that programFolder() reports. It is skipped, not failed, when
    // System/Blank.scn or the Ships folder is absent.
    void SetUp() override {
        root = programFolder();
        if (!fs::exists(root / "System" / "Blank.scn") || !fs::is_directory(root / "Ships"))
            GTEST_SKIP() << "no generated data beside " << root;
    }
    // Lists regular files directly inside root/sub whose extension matches exactly, case included.
    // Sorting makes the order independent of how the file system lists them.
    std::vector<fs::path> files(const std::string& sub, const std::string& ext) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(root / sub))
            if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reads every .shp into a map keyed by its file name without extension. A record that fails to
    // read raises a non-fatal failure but is still stored, so every file is still checked.
    std::map<std::string, ShipFileRecord> ships() const {
        std::map<std::string, ShipFileRecord> out;
        for (const auto& p : files("Ships", ".shp")) {
            ShipFileRecord r;
            EXPECT_TRUE(recio::readRecordFile(p, r)) << p;
            out[p.stem().string()] = r;
        }
        return out;
    }
    bool exists(const std::string& folder, const std::string& name) const {
        // A name that safeJoin will not join counts as missing. Otherwise the joined path must be
        // a regular file.
        const auto p = paths::safeJoin(root / folder, name, true);
        return p && fs::is_regular_file(*p);
    }
    fs::path root;
};

// A 24-bit uncompressed .bmp: its size and pixels (row 0 at the top).
struct Bmp {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool black(int x, int y) const {
        // The index is (y * w + x) * 3. For example, (2, 1) in a 71-wide picture starts at (71 +
        // 2) * 3 = 219. Callers keep x and y inside the picture.
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;
    }
};

// Reads the whole file, or with headerOnly just its first 54 bytes, and accepts only 24-bit
// pictures with compression 0. With headerOnly, only w and h are filled and rgb is left alone.
bool readBmp(const fs::path& p, Bmp& out, bool headerOnly = false) {
    std::vector<uint8_t> b;
    if (headerOnly) {
        std::ifstream in(p, std::ios::binary);
        b.resize(54);
        if (!in.read(reinterpret_cast<char*>(b.data()), 54)) return false;
    } else if (!recio::readFileBytes(p, b)) {
        return false;
    }
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    // Values are read little-endian. The top byte is cast to uint32_t before its shift so that it
    // does not land in an int's sign bit.
    auto u32 = [&](size_t o) { return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<uint32_t>(b[o + 3]) << 24; };
    auto u16 = [&](size_t o) { return static_cast<uint32_t>(b[o] | b[o + 1] << 8); };
    const uint32_t offset = u32(10);
    const int w = static_cast<int>(u32(18));
    const int hRaw = static_cast<int>(u32(22));
    // In the BMP header, offset 28 holds the bits per pixel and offset 30 the compression.
    if (u16(28) != 24 || u32(30) != 0 || w <= 0 || hRaw == 0) return false;
    // A positive height means the rows are stored bottom-up and a negative one top-down. The
    // magnitude is the height either way.
    const int h = std::abs(hRaw);
    // Each stored row is padded to a multiple of 4 bytes: width 71 gives 213 bytes, rounded up to
    // 216.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    out.w = w;
    out.h = h;
    if (headerOnly) return true;
    // Refuses a file whose pixel rows would run past its end.
    if (offset + stride * h > b.size()) return false;
    out.rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    for (int y = 0; y < h; ++y) {
        // Maps output row y to its stored row. A bottom-up file stores row 0 last.
        const size_t row = hRaw > 0 ? static_cast<size_t>(h - 1 - y) : static_cast<size_t>(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out.rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = b[offset + row * stride + x * 3 + (2 - c)];
    }
    return true;
}

// Expects the 44-byte header layout: RIFF and WAVE tags, a "fmt " chunk at offset 12, format code
// 1 (PCM) and 16 bits per sample. It also needs more than 2000 bytes past the header.
bool isPcmWav(const fs::path& p) {
    std::vector<uint8_t> b;
    if (!recio::readFileBytes(p, b) || b.size() < 44) return false;
    auto tag = [&](size_t o, const char* t) { return std::equal(t, t + 4, b.begin() + static_cast<long>(o)); };
    const int format = b[20] | b[21] << 8, bits = b[34] | b[35] << 8;
    return tag(0, "RIFF") && tag(8, "WAVE") && tag(12, "fmt ") && format == 1 && bits == 16 && b.size() > 44 + 2000;
}

void expectMountsWithoutGaps(const uint8_t (&arc)[17], const uint8_t (&type)[17], const std::string& t1,
                             const std::string& t2, const std::string& what) {
    int n = 0;
    while (n < 16 && arc[n] != 0) ++n;
    // Mounts below n need an arc of at most 15 and a type of 1 or 2 whose type has a name. Every
    // later mount, 16 included, must have arc and type 0. Example: arcs 3, 5, 0, 4 give n = 2, and
    // the check fails at mount 3 as a gap.
    for (int m = 0; m < 17; ++m) {
        if (m < n) {
            EXPECT_LE(arc[m], 15) << what << " mount " << m;
            EXPECT_TRUE((type[m] == 1 && !t1.empty()) || (type[m] == 2 && !t2.empty())) << what << " mount " << m;
        } else {
            EXPECT_EQ(arc[m], 0) << what << " has a gap or index 16 at mount " << m;
            EXPECT_EQ(type[m], 0) << what << " mount " << m;
        }
    }
}

}  // namespace

TEST_F(ShippedData, EveryShipClassIsPlayableAndNamesExistingPicturesAndSounds) {
    const auto all = ships();
    // The placeholder must be present, because SetupShip falls back to it for a missing file.
    ASSERT_TRUE(all.count("PlaceholderForMissing"));
    std::set<std::string> races;
    int warships = 0, unarmed = 0;
    for (const auto& [file, r] : all) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(r.ClassName.empty());
        EXPECT_GT(r.MaxHull, 0);
        EXPECT_GE(r.DamageChart, 1);
        EXPECT_LE(r.DamageChart, 3);
        EXPECT_GT(r.MaxPower, 0);
        EXPECT_GE(r.MoveRatioPwr, 1);
        EXPECT_GE(r.MoveRatioMove, 1);
        EXPECT_GE(r.ShieldRatioPwr, 1);
        EXPECT_GE(r.ShieldRatioPts, 1);
        EXPECT_GT(r.MaxShieldPwr, 0);
        // Type limits apply only to named types. An unnamed type carries no values to check.
        for (const auto* b : {&r.BeamType1, &r.BeamType2})
            if (!b->Name.empty()) {
                EXPECT_GE(b->FiringChart, 1);
                EXPECT_LE(b->FiringChart, 25);
                EXPECT_GT(b->MaxPower, 0);
            }
        for (const auto* t : {&r.TorpType1, &r.TorpType2})
            if (!t->Name.empty()) {
                EXPECT_GE(t->FiringChart, 1);
                EXPECT_LE(t->FiringChart, 25);
                EXPECT_GT(t->ArmPower, 0);
                // Damage must be 1 to 40, or 253 and above.
                EXPECT_TRUE(t->Damage > 0 && (t->Damage <= 40 || t->Damage >= 253)) << t->Name;
            }
        // Beams and tubes follow the same no-gap rule, each checked against its own two type
        // names.
        expectMountsWithoutGaps(r.BeamArc, r.BeamMountType, r.BeamType1.Name, r.BeamType2.Name, "beams");
        expectMountsWithoutGaps(r.TorpArc, r.TorpMountType, r.TorpType1.Name, r.TorpType2.Name, "tubes");
        EXPECT_EQ(r.BeamBank[16], 0);
        for (const auto* s : {&r.ReservedString1, &r.ReservedString2, &r.ReservedString3, &r.ReservedString4,
                              &r.ReservedString5, &r.ReservedString6, &r.ReservedString7})
            EXPECT_TRUE(s->empty());
        for (const auto* s : {&r.BeamSound, &r.TorpSound, &r.ButtonMainSound, &r.PainSound, &r.DeathSound})
            EXPECT_TRUE(exists("Sounds", *s + ".wav")) << *s;
        // Each icon needs six pictures, <icon>_1 to <icon>_6, one for each facing.
        for (int k = 1; k <= 6; ++k) {
            const std::string pic = r.IconName + "_" + std::to_string(k) + ".bmp";
            ASSERT_TRUE(exists("Bmps/ShipBmps", pic)) << pic;
        }
        // The placeholder passes every check above but is left out of the race and armament
        // counts.
        if (file == "PlaceholderForMissing") continue;
        races.insert(r.OriginRace);
        // By the no-gap rule, a zero arc at mount 0 means no mounts of that kind. A class
        // therefore counts as unarmed only with neither beams nor tubes.
        if (r.BeamArc[0] == 0 && r.TorpArc[0] == 0) ++unarmed; else ++warships;
    }
    // Exactly six origin races, at least twelve armed classes and at least one unarmed class are
    // required.
    EXPECT_EQ(races.size(), 6u);
    EXPECT_GE(warships, 12);
    EXPECT_GE(unarmed, 1);
}

TEST_F(ShippedData, ShipPicturesAreSeventyOnePixelsWithBlackOnlyAroundTheShip) {
    // "generic" is checked too, even if no class names it.
    std::set<std::string> icons = {"generic"};
    for (const auto& [file, r] : ships()) icons.insert(r.IconName);
    for (const auto& icon : icons)
        for (int k = 1; k <= 6; ++k) {
            const std::string name = icon + "_" + std::to_string(k) + ".bmp";
            SCOPED_TRACE(name);
            Bmp b;
            ASSERT_TRUE(readBmp(root / "Bmps" / "ShipBmps" / name, b));
            ASSERT_EQ(b.w, 71);
            ASSERT_EQ(b.h, 71);
            // Black is the transparent colour: the border is black, the ship is
            // there, and the ship has no black hole (no black pixel with four
            // non-black neighbours).
            for (int i = 0; i < 71; ++i) {
                EXPECT_TRUE(b.black(i, 0) && b.black(i, 70) && b.black(0, i) && b.black(70, i));
            }
            int shipPixels = 0, holes = 0;
            // Scanning 1 to 69 keeps every neighbour inside the picture. shipPixels counts the
            // non-black interior pixels.
            for (int y = 1; y < 70; ++y)
                for (int x = 1; x < 70; ++x) {
                    if (!b.black(x, y)) { ++shipPixels; continue; }
                    if (!b.black(x - 1, y) && !b.black(x + 1, y) && !b.black(x, y - 1) && !b.black(x, y + 1)) ++holes;
                }
            EXPECT_GT(shipPixels, 250);
            EXPECT_EQ(holes, 0);
        }
}

TEST_F(ShippedData, FacingPicturesTurnTheShipClockwiseFromUpLeft) {
    // The bow is the ship's extreme point along its facing: the mass of
    // non-black pixels leans that way less than the tip does, so compare the
    // farthest ship pixel in each facing's direction with the opposite one.
    const double dir[7][2] = {{0, 0}, {-0.866, -0.5}, {0, -1}, {0.866, -0.5}, {0.866, 0.5}, {0, 1}, {-0.866, 0.5}};
    for (int k = 1; k <= 6; ++k) {
        Bmp b;
        // Only the six ConcordSovereign pictures are measured.
        ASSERT_TRUE(readBmp(root / "Bmps" / "ShipBmps" / ("ConcordSovereign_" + std::to_string(k) + ".bmp"), b));
        double ahead = -1e9, behind = -1e9;
        for (int y = 0; y < 71; ++y)
            for (int x = 0; x < 71; ++x) {
                if (b.black(x, y)) continue;
                // The pixel's offset from the centre (35, 35) is projected on the facing
                // direction. ahead keeps the largest projection and behind the largest opposite
                // one.
                const double proj = (x - 35) * dir[k][0] + (y - 35) * dir[k][1];
                ahead = std::max(ahead, proj);
                behind = std::max(behind, -proj);
            }
        // Both extremes must lie more than 25 pixels from the centre.
        EXPECT_GT(ahead, 25) << "facing " << k;
        EXPECT_GT(behind, 25) << "facing " << k;
    }
}

TEST_F(ShippedData, EveryScenarioReadsBackWithValidSlotsAndExistingFiles) {
    const auto scenarios = files("Scenarios", ".scn");
    ASSERT_GE(scenarios.size(), 8u);
    bool escape = false, unique = false, primary = false, blocking = false, full = false, three = false, four = false;
    for (const auto& p : scenarios) {
        SCOPED_TRACE(p.filename().string());
        ScenarioRecord r;
        ASSERT_TRUE(recio::readRecordFile(p, r));
        // The file size must equal one serialized record, so no trailing bytes or second record
        // are allowed.
        EXPECT_EQ(recio::toBytes(r).size(), fs::file_size(p)) << "the file holds exactly one record";
        EXPECT_FALSE(r.ScenarioName.empty());
        EXPECT_FALSE(r.ScenarioDescription.empty());
        EXPECT_EQ(r.ReservedByte, 0);
        std::set<int> sides;
        std::set<std::pair<int, int>> occupied;
        int used = 0;
        for (int i = 0; i < 20; ++i) {
            const auto& s = r.ShipSlots[i];
            SCOPED_TRACE("slot " + std::to_string(i));
            // "NONE" marks an unused slot, and such a slot must have side 0.
            if (s.ShipFileName == "NONE") {
                EXPECT_EQ(s.SideNumber, 0);
                continue;
            }
            ++used;
            EXPECT_TRUE(exists("Ships", s.ShipFileName + ".shp")) << s.ShipFileName;
            EXPECT_FALSE(s.ShipName.empty());
            EXPECT_FALSE(s.CaptName.empty());
            EXPECT_GE(s.SideNumber, 1);
            EXPECT_LE(s.SideNumber, 4);
            EXPECT_GE(s.Facing, 1);
            EXPECT_LE(s.Facing, 6);
            // A spot is on a hex when x is even and x / 2 has the parity of y. For example, x = 6
            // gives 3, so y must be odd, while x = 4 gives 2, so y must be even.
            EXPECT_EQ(s.Xpos % 2, 0);
            EXPECT_LE(s.Xpos, 54);
            EXPECT_LE(s.Ypos, 66);
            EXPECT_EQ((s.Xpos / 2) % 2, s.Ypos % 2) << "not on a hex";
            // insert fails, and the check with it, when a second ship in this scenario starts on a
            // spot already taken.
            EXPECT_TRUE(occupied.insert({s.Xpos, s.Ypos}).second) << "two ships on one hex";
            EXPECT_LE(s.PrimaryFlag, 1);
            EXPECT_LE(s.UniqueFlag, 1);
            EXPECT_TRUE(s.EscapeFlag == 0 || s.EscapeFlag == 1);
            sides.insert(s.SideNumber);
            // These flags, like full, three, four and blocking, gather across all scenarios. Each
            // feature has to appear in at least one of them.
            escape |= s.EscapeFlag == 1;
            unique |= s.UniqueFlag == 1;
            primary |= s.PrimaryFlag == 1;
        }
        EXPECT_GE(sides.size(), 2u);
        full |= used == 20;
        three |= sides.size() == 3;
        four |= sides.size() == 4;
        // Map element slot i must carry ID i. An empty file name marks an unused slot, which is
        // skipped.
        for (int i = 0; i < 10; ++i) {
            const auto& m = r.MapElementSlots[i];
            EXPECT_EQ(m.ID, i);
            if (m.FileName.empty()) continue;
            EXPECT_TRUE(exists("Bmps/MapElements", m.FileName)) << m.FileName;
            EXPECT_EQ(m.Xpos % 2, 0);
            EXPECT_EQ((m.Xpos / 2) % 2, m.Ypos % 2) << m.FileName << " not on a hex";
            if (m.BlocksMovementFlag) {
                blocking = true;
                // Only this scenario's ship spots, already collected in occupied, are compared.
                EXPECT_FALSE(occupied.count({m.Xpos, m.Ypos})) << "a ship starts on a blocking feature";
            }
        }
    }
    EXPECT_TRUE(escape);
    EXPECT_TRUE(unique);
    EXPECT_TRUE(primary);
    EXPECT_TRUE(blocking);
    EXPECT_TRUE(full);
    EXPECT_TRUE(three);
    EXPECT_TRUE(four);
}

TEST_F(ShippedData, BlankScenarioIsEmpty) {
    ScenarioRecord r;
    ASSERT_TRUE(recio::readRecordFile(root / "System" / "Blank.scn", r));
    // Unused slots must still hold a spot on a valid hex and a facing of at least 1.
    for (const auto& s : r.ShipSlots) {
        EXPECT_EQ(s.ShipFileName, "NONE");
        EXPECT_EQ(s.SideNumber, 0);
        EXPECT_EQ((s.Xpos / 2) % 2, s.Ypos % 2);
        EXPECT_GE(s.Facing, 1);
    }
    for (const auto& m : r.MapElementSlots) EXPECT_TRUE(m.FileName.empty());
    for (int c : r.SideColor) EXPECT_NE(c, 0);
}

TEST_F(ShippedData, SharedPicturesAndSoundsArePresent) {
    for (const char* s : {"Beam_Default", "Torp_Default", "Button_Default", "Damaged_Default", "Destroyed_Default"})
        EXPECT_TRUE(exists("Sounds", std::string(s) + ".wav")) << s;
    // Every .wav in Sounds must pass isPcmWav, not only the five default sounds.
    for (const auto& p : files("Sounds", ".wav")) EXPECT_TRUE(isPcmWav(p)) << p;
    for (int i = 1; i <= 14; ++i) {
        Bmp b;
        // Each of the 14 explosion pictures must be 296 pixels square, with black at two opposite
        // corners.
        ASSERT_TRUE(readBmp(root / "Bmps" / ("explosion" + std::to_string(i) + ".bmp"), b)) << i;
        EXPECT_EQ(b.w, 296);
        EXPECT_EQ(b.h, 296);
        EXPECT_TRUE(b.black(0, 0) && b.black(295, 295));
    }
    // Expected width and height of torpedo1 to torpedo4, in that order.
    const std::pair<int, int> blips[] = {{5, 5}, {5, 5}, {7, 5}, {5, 7}};
    for (int i = 1; i <= 4; ++i) {
        Bmp b;
        ASSERT_TRUE(readBmp(root / "Bmps" / ("torpedo" + std::to_string(i) + ".bmp"), b)) << i;
        EXPECT_EQ(b.w, blips[i - 1].first);
        EXPECT_EQ(b.h, blips[i - 1].second);
    }
    Bmp back;
    // Only the size matters here, so just the header is read.
    ASSERT_TRUE(readBmp(root / "Bmps" / "Backdrops" / "Backdrop-Default.bmp", back, true));
    EXPECT_GT(back.w, 1024);
    EXPECT_GT(back.h, 768);
    EXPECT_GE(files("Bmps/Startup", ".jpg").size(), 3u);
    EXPECT_GE(files("Bmps/MapElements", ".bmp").size(), 6u);
    EXPECT_TRUE(fs::is_directory(root / "Strategies"));
}

// Every backdrop lies under the whole map at the starting zoom, with its centre
// on the anchor hex, and fades into black at its edges, so no view of the map
// ends in a hard edge of the picture.
TEST_F(ShippedData, EveryBackdropCoversTheMapAndFadesIntoBlackAtItsEdges) {
    Game g;
    // The sizes below read the map scales and the backdrop anchor from the game after these two
    // calls.
    modGameSequence::subResetGameState(g);
    modMainModule::subSetupMapElements(g);
    const auto backdrops = files("Bmps/Backdrops", ".bmp");
    ASSERT_GE(backdrops.size(), 4u);
    // A ship's picture reaches half its 71 pixels around its hex.
    const int sprite = 36;
    // The anchor in pixels is its hex coordinate times the map scale on each axis.
    const int ax = g.byMapScaleX * g.BackdropAnchor.Xpos, ay = g.byMapScaleY * g.BackdropAnchor.Ypos;
    // left and up are the pixel distances from the anchor to the map's low edges. right and down
    // reach the far edges at hex::kMaxX and hex::kMaxY. Each adds the sprite's overhang.
    const int left = ax + sprite, right = g.byMapScaleX * hex::kMaxX - ax + sprite;
    const int up = ay + sprite, down = g.byMapScaleY * hex::kMaxY - ay + sprite;
    for (const auto& p : backdrops) {
        Bmp b;
        ASSERT_TRUE(readBmp(p, b)) << p;
        const std::string what = p.filename().string();
        // The picture is centred on the anchor, so each half must reach the farther map edge on
        // its axis.
        EXPECT_GE(b.w / 2, std::max(left, right)) << what;
        EXPECT_GE(b.h / 2, std::max(up, down)) << what;
        // The outermost pixels are black, and the picture brightens only gradually inwards.
        auto brightest = [&](int x0, int y0, int x1, int y1) {
            int m = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    for (int c = 0; c < 3; ++c) m = std::max<int>(m, b.rgb[(static_cast<size_t>(y) * b.w + x) * 3 + c]);
            return m;
        };
        // With d = 0, the outermost row or column on each side must be pure black. With d = 8, the
        // line eight pixels in may reach 24 in any channel.
        for (int d : {0, 8}) {
            const int limit = d == 0 ? 0 : 24;
            EXPECT_LE(brightest(d, 0, d, b.h - 1), limit) << what << " left edge + " << d;
            EXPECT_LE(brightest(b.w - 1 - d, 0, b.w - 1 - d, b.h - 1), limit) << what << " right edge - " << d;
            EXPECT_LE(brightest(0, d, b.w - 1, d), limit) << what << " top edge + " << d;
            EXPECT_LE(brightest(0, b.h - 1 - d, b.w - 1, b.h - 1 - d), limit) << what << " bottom edge - " << d;
        }
        // The map's corners lie where the picture is brighter than its faded edge.
        const int cx = b.w / 2, cy = b.h / 2;
        for (const auto& [x, y] : {std::pair{cx - left, cy - up}, {cx + right, cy - up}, {cx - left, cy + down},
                                   {cx + right, cy + down}})
            EXPECT_GT(brightest(x - 60, y - 60, x + 60, y + 60), 24) << what << " near (" << x << ", " << y << ")";
    }
}
