// Fruit Stack entry point.
#include "app/lib/asset_paths.h"

int main(int, char** argv) {
    return app::FindAssetsFolder(argv[0]) ? 0 : 1;
}
