#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(STAGMIRE_TEST_SCENES)
#include "scenes/Scenes.h"
#elif defined(STAGMIRE_TEST_GAME)
#include "core/GameLayers.h"
#endif

int main(int argc, char** argv) {
    // Tests never open a real window or sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Temporary files go into the build tree's test folder (removed after a ctest run), the
    // executables the tests start included.
    std::error_code ec;
    std::filesystem::create_directories(STAGMIRE_TEST_TMP_DIR, ec);
    if (!ec) {
        setenv("TMPDIR", STAGMIRE_TEST_TMP_DIR, 1);
    }
    // What the executable registers at start-up, for the tests of the game above the engine.
#if defined(STAGMIRE_TEST_SCENES)
    scenes::RegisterGameContent();
#elif defined(STAGMIRE_TEST_GAME)
    HX::RegisterGameLayers();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
