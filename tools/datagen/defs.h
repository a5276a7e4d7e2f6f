#pragma once
// Readable ship and scenario definitions (data/ships/*.txt, data/scenarios/*.txt)
// turned into the game's records.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/scenario_file.h"
#include "files/ship_file.h"

namespace gen {

// How a class is drawn: a hull family, its size within the 71 x 71 picture
// (1.0 fills it) and a variant of the family.
struct ShipLook {
    std::string style;
    double size = 0.8;
    int variant = 0;
};

struct ShipDef {
    std::string file;          // ship file name without ".shp"
    ShipFileRecord rec;
    ShipLook art;
    std::filesystem::path source;
};

struct ScenarioDef {
    std::string file;          // scenario file name without ".scn"
    ScenarioRecord rec;
    std::filesystem::path source;
};

// Each throws std::runtime_error naming the file and line of a bad definition.
ShipDef parseShipDef(const std::filesystem::path& p);
// `shipFiles` and `featurePictures` are the names a scenario may use.
ScenarioDef parseScenarioDef(const std::filesystem::path& p, const std::set<std::string>& shipFiles,
                             const std::set<std::string>& featurePictures);

// The empty scenario that the Scenario Builder's CLEAR loads.
ScenarioRecord blankScenario();

// "#RRGGBB" as the files' &H00BBGGRR colour.
int32_t colourFromHex(const std::string& hex);

// Every *.txt in a folder, sorted by name.
std::vector<std::filesystem::path> definitionFiles(const std::filesystem::path& folder);

}  // namespace gen
