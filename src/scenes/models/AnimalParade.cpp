/*
 * Sets up a ring of moving animals with a camera aimed at its middle. BuildParade puts the map's
 * visuals, one holder object per card type and the camera under one root; the holder carries the
 * place on the circle, while a clip player on the model below it moves the bones. From then on
 * ParadeWalker::Update moves each holder and switches between walk and idle, and
 * OrbitCamera::LateUpdate places the camera. Walkers and camera keep a pointer to the caller's
 * map, so the map has to outlive the parade.
 */
#include "scenes/models/AnimalParade.h"

#include <cmath>

#include "core/GameTypes.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "scenes/models/AnimalClips.h"
#include "scenes/models/AnimalModels.h"

namespace scenes::models {

using engine::Vec2;
using engine::Vec3;

void ParadeWalker::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    engine::ClipPlayer* player = clips.get();
    if (restEvery > 0.0f) {
        // A rest counts down here and the frame ends early, so position and heading stay put. The
        // frame that finishes the rest starts the fade back to walking, but movement resumes on
        // the next one.
        if (resting_ > 0.0f) {
            resting_ -= dt;
            if (resting_ <= 0.0f && player) player->CrossFade(player->defaultClip, 0.3f);
            return;
        }
        walked_ += dt;
        if (walked_ >= restEvery) {
            walked_ = 0.0f;
            resting_ = restFor;
            if (player) {
                // The idle name is built from the part before the first dot: "X.Walk" gives
                // "X.Idle".
                const std::string idle =
                    player->defaultClip.substr(0, player->defaultClip.find('.')) + ".Idle";
                player->CrossFade(idle, 0.3f);
            }
            return;
        }
    }
    // Metres per second over metres gives radians per second: 1.3 m/s on a 13 m circle is 0.1
    // rad/s, a lap in about 63 s. The floor of 0.1 keeps a zero radius from dividing by zero.
    angle += speed / std::max(radius, 0.1f) * dt;
    // The y of this Vec2 is world z; height comes from the map below.
    const Vec2 p = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
    const float y = map ? map->GroundHeight(p.x, p.y) : 0.0f;
    // Counter-clockwise seen from above: travel along the tangent.
    const Vec3 dir(-std::sin(angle), 0.0f, std::cos(angle));
    transform()->SetPosition({p.x, y, p.y});
    transform()->SetRotation(engine::math::LookRotation(dir));
}

namespace {

// Orbits the camera slowly round the parade.
class OrbitCamera : public engine::Component {
  public:
    Vec3 target{0.0f};
    float distance = 24.0f;
    float height = 4.0f;
    float angle = 0.0f;
    float speed = 0.05f;  // radians per second
    const MapData* map = nullptr;

    void LateUpdate() override {
        angle += speed * static_cast<float>(engine::Time::deltaTime());
        Vec3 eye = target + Vec3(std::sin(angle) * distance, height, std::cos(angle) * distance);
        // Never inside a hill.
        if (map) eye.y = std::max(eye.y, map->GroundHeight(eye.x, eye.z) + 2.0f);
        transform()->SetPosition(eye);
        transform()->LookAt(target + Vec3(0, 1.0f, 0));
    }
};

}  // namespace

Parade BuildParade(const MapData& map, bool orbit) {
    Parade out;
    out.root = engine::GameObject::Create("Parade");
    out.visuals = AddMapVisuals(map, *out.root);

    const Vec2 centre = map.huntingGrounds.empty() ? Vec2(0.0f) : map.huntingGrounds[0].center;
    const float radius = 13.0f;
    for (int k = 0; k < HX::kCardTypeCount; ++k) {
        const auto kind = static_cast<HX::CardType>(k);
        const std::string name = AnimalKindName(kind);
        RegisterAnimalClips(kind, "");
        engine::GameObject* holder = engine::GameObject::Create(name, out.root->transform());
        AnimalModel model = BuildAnimalModel(kind, holder->transform(), {.hitZones = false});
        // The clips animate the bones below the model root.
        auto* player = model.root->AddComponent<engine::ClipPlayer>();
        for (const char* clip : {"Walk", "Run", "Idle"}) player->AddClip(std::string_view(name + "." + clip));
        player->defaultClip = name + ".Walk";
        auto* walker = holder->AddComponent<ParadeWalker>();
        walker->center = centre;
        walker->radius = radius;
        walker->angle = k * 6.2831853f / HX::kCardTypeCount;
        // Taller kinds walk faster, within bounds: a 1 m shoulder gives 1.3 m/s, while 0.3 m would
        // give 0.39 and is raised to 0.6.
        walker->speed = std::clamp(NaturalShoulderHeight(kind) * 1.3f, 0.6f, 2.2f);
        walker->map = &map;
        walker->clips = player;
        // Staggered so the animals don't all stop at once: 9 s for the first kind, 10.3 s for the
        // second.
        walker->restEvery = 9.0f + k * 1.3f;
        walker->Update();  // on the ground from the first frame
        out.animals.push_back(holder);
    }

    engine::GameObject* cam = engine::GameObject::Create("ViewCamera", out.root->transform());
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 600.0f;
    const float groundY = map.GroundHeight(centre.x, centre.y);
    const Vec3 target(centre.x, groundY, centre.y);
    auto* o = cam->AddComponent<OrbitCamera>();
    o->target = target;
    o->distance = radius + 9.0f;
    o->height = 3.2f;
    o->angle = 0.35f;
    o->speed = orbit ? 0.05f : 0.0f;
    o->map = &map;
    // Places the camera before the first frame, so it has to follow the field assignments above.
    o->LateUpdate();
    out.camera = camera;
    return out;
}

}  // namespace scenes::models
