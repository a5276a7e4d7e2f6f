// The dice and the small helpers.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "rules/main_module.h"
#include "support/test_support.h"

using namespace modMainModule;

TEST(FnRandom, StaysWithinZeroToN) {
    Game g;
    g.dice.seed(7);
    // A range of 0 always gives 0.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(fnRandom(g, 0), 0);
    std::set<double> d10;
    // Drawing from 0 to 9 and adding one must give whole numbers from 1 to 10, and 20000 draws
    // should show every face.
    for (int i = 0; i < 20000; ++i) {
        const double v = fnRandom(g, 9) + 1;
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
        ASSERT_EQ(v, static_cast<int>(v));
        d10.insert(v);
    }
    EXPECT_EQ(d10.size(), 10u);  // every face turns up
}

TEST(FnRandom, GoesThroughTheGamesDice) {
    Game g;
    ScriptedRandom dice{4, 0};
    // The guard swaps the scripted dice into the game for this test. fnRandom passes its limit to
    // the dice and returns the scripted value unchanged, while the dice record each limit they
    // were asked for.
    ScriptGuard guard(g, dice);
    EXPECT_EQ(fnRandom(g, 9), 4);
    EXPECT_EQ(fnRandom(g, 99), 0);
    EXPECT_EQ(dice.asked, (std::vector<double>{9, 99}));
}

TEST(FnRandom, SameSeedSameDraws) {
    Game a, b;
    a.dice.seed(99);
    b.dice.seed(99);
    // Two games seeded alike must give the same sequence of draws.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(fnRandom(a, 1000), fnRandom(b, 1000));
}

TEST(Helpers, RoundUp) {
    // Any fraction rounds toward plus infinity, so 2.4 gives 3, -1.5 gives -1 and 0.0001 gives 1.
    // Results outside the int16 range are clamped to 32767 and -32768.
    const std::pair<double, int16_t> cases[] = {{2.5, 3}, {3.5, 4}, {-1.5, -1}, {4, 4},     {2.4, 3},
                                                {2.6, 3}, {-0.5, 0}, {0, 0},     {-2, -2},  {0.0001, 1},
                                                {1e9, 32767}, {-1e9, -32768}};
    for (auto [d, want] : cases) EXPECT_EQ(fnRoundUp(d), want) << d;
}

TEST(Helpers, ZeroFloorAndIsEven) {
    EXPECT_EQ(fnZeroFloor(5), 5);
    EXPECT_EQ(fnZeroFloor(0), 0);
    EXPECT_EQ(fnZeroFloor(-3), 0);
    // Any negative value, even the smallest int16, is raised to zero.
    EXPECT_EQ(fnZeroFloor(-32768), 0);
    EXPECT_TRUE(fnIsEven(0));
    EXPECT_TRUE(fnIsEven(-4));
    EXPECT_FALSE(fnIsEven(-3));
    EXPECT_FALSE(fnIsEven(7));
    // Evenness holds for negatives too, including -32768.
    EXPECT_TRUE(fnIsEven(-32768));
}

TEST(Helpers, StripTrailingSlash) {
    // Strings of three characters or fewer keep their slash ("ab/", "C:\\", "/"), while "abcd/"
    // loses it. Only one slash is removed ("/tmp/ships//"). A backslash counts as well. The
    // five-byte UTF-8 case keeps its slash, so the length is counted in characters, not bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\", "C:\\"},
        {"ab/", "ab/"},
        {"abc", "abc"},
        {"", ""},
        {"/", "/"},
        {"abcd/", "abcd"},
        {"C:\\Games\\", "C:\\Games"},
        {"/tmp/ships//", "/tmp/ships/"},
        {"/tmp/ships", "/tmp/ships"},
        {"\xC3\xA9\xC3\xA9/", "\xC3\xA9\xC3\xA9/"},  // three characters, five bytes
    };
    for (auto [in, out] : cases) EXPECT_EQ(fnStripTrailingSlash(in), out) << in;
}

TEST(Helpers, FileExists) {
    TempDataFolder tmp;
    const auto file = tmp.path() / "Ships" / "Cruiser.shp";
    std::ofstream(file) << "x";
    std::ofstream(tmp.path() / "Ships" / ".hidden.shp") << "x";
    const std::string folder = (tmp.path() / "Ships").string();

    struct Case { std::string path; bool folderFlag; bool want; };
    // An empty path is never found. A file is found with or without a trailing slash, and with
    // folderFlag either way. A folder is found only when folderFlag is true. A dot-file and
    // /dev/null are not found.
    const Case cases[] = {
        {"", false, false},
        {"", true, false},
        {file.string(), false, true},
        {file.string() + "/", false, true},
        {file.string(), true, true},
        {(tmp.path() / "Ships" / "Ghost.shp").string(), false, false},
        {folder, false, false},
        {folder, true, true},
        {folder + "/", true, true},
        {(tmp.path() / "Ships" / ".hidden.shp").string(), false, false},
        {"/dev/null", true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(fnFileExists(c.path, c.folderFlag), c.want) << c.path << " " << c.folderFlag;
}

TEST(Helpers, SetupMapElementsPlacesTheBackdropAnchor) {
    Game g;
    g.BackdropAnchor.FileName = "nebula.bmp";
    g.BackdropAnchor.IconWidth = 5;
    g.BackdropAnchor.ID = 9;
    g.BackdropAnchor.BlocksMovementFlag = true;
    g.BackdropAnchor.BlocksWeaponsFlag = true;
    // The anchor gets ID 0, position (26, 33), no blocking and visibility, while its file name and
    // icon width stay as they were.
    subSetupMapElements(g);
    const auto& a = g.BackdropAnchor;
    EXPECT_EQ(a.ID, 0);
    EXPECT_EQ(a.Xpos, 26);
    EXPECT_EQ(a.Ypos, 33);
    EXPECT_FALSE(a.BlocksMovementFlag);
    EXPECT_FALSE(a.BlocksWeaponsFlag);
    EXPECT_TRUE(a.Visible);
    EXPECT_EQ(a.FileName, "nebula.bmp");  // other fields are left as they are
    EXPECT_EQ(a.IconWidth, 5);
}
