#pragma once
// The skin of the bullet model: a colour texture and a normal map per skin. Bound to scene
// events; nothing in the game calls it.

#include <vector>

#include "platform/object/Component.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

class BulletDetail : public engine::Component {
  public:
    struct Skin {
        engine::ImagePtr Main;    // "_MainTex"
        engine::ImagePtr Normal;  // "_BumpMap"
    };

    engine::MaterialPtr material;  // the bullet's material
    std::vector<Skin> skins;

    // An index outside the skins changes nothing.
    void ApplySkin(int index);

    static void RegisterOperations(engine::OperationTable& ops) {
        ops.Add("ApplySkin", &BulletDetail::ApplySkin);
    }
};
