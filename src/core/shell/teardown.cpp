#include "shell/teardown.h"

#include <algorithm>

#include "game/game.h"

namespace modMainModule {

void subClearGameObjects(Game& g) {
    if (g.byNumShips > 0) {
        const int n = std::min<int>(g.byNumShips, static_cast<int>(g.Ships.size()));
        for (int i = 0; i < n; ++i) g.Ships[i] = ShipClass(&g);
        for (auto& e : g.MapElements) e = MapElementClass{};
        // No released ship may be reached through the ship count.
        g.byNumShips = 0;
    }
    g.ScenarioData.ScenarioName.clear();
    g.ScenarioData.ScenarioDescription.clear();
    g.BackdropAnchor = MapElementClass{};
    g.iTurnNumber = 0;
}

}  // namespace modMainModule
