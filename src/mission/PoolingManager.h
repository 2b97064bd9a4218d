#pragma once
// Ready-made inactive copies of template objects, handed out on request; a pool that runs dry
// grows by one copy per request. A copy returns to its pool by being deactivated.

#include <string>
#include <vector>

#include "platform/object/GameObject.h"

namespace HX {

class PoolingManager final : public engine::Component {
  public:
    enum class PrefabType : int32_t { Enemy = 0, Helicopter = 1 };

    struct Pool {
        std::string name;                                   // a label
        PrefabType type = PrefabType::Enemy;                // the pool's kind
        engine::Ref<engine::GameObject> prefab;             // the template
        int number = 0;                                     // copies made up front [>= 0]
        std::vector<engine::Ref<engine::GameObject>> list;  // the copies
    };

    std::vector<Pool> pool;  // set in the scene

    // The recorded manager, else the first one in the loaded scenes (then recorded); null if none.
    static PoolingManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    void InitializePool();
    // A copy of the kind's template placed at `placement` and activated; null for a kind with no pool.
    engine::GameObject* GetPrefab(PrefabType kind, const engine::Transform& placement);

    static const char* KindName(PrefabType kind);

  private:
    engine::GameObject* MakeCopy(Pool& p);

    static engine::Ref<PoolingManager> _instance;
};

}  // namespace HX
