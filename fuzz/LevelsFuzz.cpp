// The level and animal loaders and the level checks on arbitrary bytes. The first byte picks the
// file: even an animals file, odd a mode file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/prefabs/LevelContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string xml(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    scenes::LevelContent content;
    if (data[0] % 2 == 0) {
        if (!scenes::ParseAnimalContent(xml, "levels/animals.xml", content.animals, error)) return 0;
    } else {
        scenes::ModeData mode;
        if (!scenes::ParseModeData(xml, "levels/mode0.xml", mode, error)) return 0;
        content.modes.push_back(std::move(mode));
    }
    HX::GameData game;
    game.Environments.resize(4);
    game.Modes.resize(1);
    game.Modes[0].Levels.resize(2);
    scenes::MapProbe flat;
    flat.groundCenter = [](int, int ground, engine::Vec2& c) {
        c = engine::Vec2(0.0f);
        return ground == 0;
    };
    flat.height = [](int, float, float) { return 0.0f; };
    flat.onNavMesh = [](int, engine::Vec3 p) { return p.x < 100.0f; };
    scenes::ValidateLevelContent(content, game, flat);
    return 0;
}
