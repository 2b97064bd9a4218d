#pragma once
// Turns a shot into physics rays along the player's line of sight. Each ray pushes what it hits,
// damages an animal through its hit zone (or hands a decisive shot to the bullet camera), and
// leaves an impact effect chosen by the surface's tag. While the player aims, a scan along the
// line of sight reports the animal under the aim and its distance to the HUD.

#include <cstdint>
#include <string>

#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

class raycastfire : public engine::Component {
  public:
    float force = 500.0f;     // newtons into a rigid body a shot ray hits
    float damage = 50.0f;     // per ray, handed to the hit zone
    float range = 100.0f;     // metres of the shot rays and of the scan
    uint32_t mask = 0;        // layers a shot ray hits
    uint32_t lungsMask = 0;   // lung zones, tested by the second ray of a hit on a live animal
    int projectilecount = 1;  // rays per shot [>= 0]
    float inaccuracy = 0.1f;  // vertical spread: up axis x [-inaccuracy, inaccuracy]
    engine::Ref<engine::GameObject> impactnormal;    // "Untagged"
    engine::Ref<engine::GameObject> impactconcrete;  // "concrete"
    engine::Ref<engine::GameObject> impactwood;      // "wood"
    engine::Ref<engine::GameObject> impactblood;     // "Animal"
    engine::Ref<engine::GameObject> impactwater;     // "water"
    engine::Ref<engine::GameObject> impactmetal;     // "metal"
    engine::Ref<engine::GameObject> impactglass;     // "glass"
    engine::Ref<engine::GameObject> impactmelee;     // the melee attachment's hits
    engine::Ref<engine::GameObject> impactnodecal;   // "nodecal"
    engine::Ref<engine::Camera> weaponcamera;        // stops drawing when the bullet camera takes a shot
    engine::Ray finderRay;                           // the last scan ray
    float distance = 0.0f;                           // metres to the animal under the aim; 0: none
    engine::RaycastHit finderHit;                    // the last scan hit
    uint32_t enemyMask = 0;                          // the animals' hit zones, for the scan
    bool IsEnemy = false;                            // an animal is under the aim

    void fire();
    void firebullet();
    void EnemyFinder();
    void SetEnemyData(const std::string& name, float distance);

  private:
    // The impact effect of a surface tag; null for a tag outside the table.
    engine::GameObject* ImpactFor(const std::string& tag) const;
    void PlaceImpact(const engine::RaycastHit& hit);
};
