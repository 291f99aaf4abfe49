// The game's sorting layer table.
#include "scenes/game/sorting_layers.h"

#include "engine/render/sorting_layers.h"

std::vector<std::string> GameSortingLayerNames() {
    std::vector<std::string> names{"Default"};
    for (int f = 1; f <= kMaxFloorLayers; ++f) names.push_back("Floor" + std::to_string(f));
    // Hovered and flying tiles draw above every floor; the guide's dimmer above those, and the
    // guided tiles above the dimmer.
    for (const char* n : {"Hover", "Move", "TutUI", "Tut", "TutMove", "TutHover"})
        names.push_back(n);
    return names;
}

void RegisterGameSortingLayers() {
    eng::SortingLayers::Set(GameSortingLayerNames());
}
