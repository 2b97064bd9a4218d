#pragma once
// The start sequence, begun once consent is settled: menu music, the selected level's map beside
// the start-up scene, the quality guess for devices that have not won a level yet, the stored
// settings, and then the start-up loading screen that swaps the start-up scene for the next one.
// Disabled in the scene until the consent panel enables it.

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace HX {

class Loading;

class StartUp : public engine::Component {
  public:
    engine::Ref<Loading> loading;  // the start-up scene's loading screen, disabled in the scene

    void Start() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Continuation once the map is ready.
    void OnLoading();

    // Graphics quality for a memory size in megabytes: 2 (low) below 4000, 1 (medium) below 6000,
    // 0 (high) from there up.
    static int QualityForMemory(int megabytes);
};

}  // namespace HX
