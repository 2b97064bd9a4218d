/*
 * Sets up a small 3-D stage far below the map, with its own camera and one hidden model template
 * of each animal kind, and hands the templates to UICharacters. The camera sits in the group that
 * UICharacters switches, so it draws only while that group is active. Each frame a helper
 * component fits the camera's viewport to an interface element, so the stage follows the layout on
 * any screen shape.
 */
#include "scenes/prefabs/AnimalStage.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/GameTypes.h"
#include "menu/UICharacters.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "scenes/prefabs/AnimalPrefab.h"
#include "scenes/prefabs/FaceTheSun.h"

namespace scenes {
namespace {

using engine::Vec3;

const Vec3 kStagePlace{40.0f, -500.0f, 0.0f};  // under the map, clear of the shop's rifle rig
constexpr float kShoulderHeight = 1.0f;        // every kind at one size, so each fills the stage

// Keeps the camera's rect on the stage area as the canvas lays it out (any screen shape).
class StageViewport : public engine::Component {
  public:
    // While this yields null, the camera keeps the last rect it was given.
    engine::Ref<engine::ui::RectTransform> area;

    void LateUpdate() override {
        const engine::ui::RectTransform* a = area.get();
        auto* camera = gameObject()->GetComponent<engine::Camera>();
        if (!a || !camera) return;
        Vec3 c[4];
        a->GetWorldCorners(c);
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // Corners 0 and 2 are diagonal opposites, and min and max make their order irrelevant.
        // Dividing by the screen size turns pixels into the 0 to 1 range of a camera rect: on a
        // 1920 wide screen, 480 and 1440 become 0.25 and 0.75, a width of 0.5. Clamping cuts off
        // any part outside the screen.
        const float x0 = std::clamp(std::min(c[0].x, c[2].x) / w, 0.0f, 1.0f);
        const float x1 = std::clamp(std::max(c[0].x, c[2].x) / w, 0.0f, 1.0f);
        const float y0 = std::clamp(std::min(c[0].y, c[2].y) / h, 0.0f, 1.0f);
        const float y1 = std::clamp(std::max(c[0].y, c[2].y) / h, 0.0f, 1.0f);
        if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) return;  // not laid out yet
        camera->rect = {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace

int AnimalStageLayer() {
    // An unknown layer name gives layer 0 instead of a negative index.
    return std::max(0, engine::Layers::NameToLayer("AnimalStage"));
}

AnimalStage MakeAnimalStage(engine::ui::RectTransform& area, int interfaceOrder) {
    const int layer = AnimalStageLayer();
    AnimalStage stage;
    stage.root = engine::GameObject::Create("AnimalStage");
    stage.root->layer = layer;
    stage.root->transform()->SetPosition(kStagePlace);
    stage.root->AddComponent<FaceTheSun>();

    engine::GameObject* group = engine::GameObject::Create("Group", stage.root->transform());
    group->layer = layer;
    engine::GameObject* cam = engine::GameObject::Create("StageCamera", group->transform());
    cam->layer = layer;
    // Slightly above the animals' backs, looking a little down on them.
    cam->transform()->SetLocalPosition({0.0f, 1.6f, 4.2f});
    // Over the 4.2 m to the model, 8 degrees down drops the line of sight by about 0.59 m, so from
    // 1.6 m up it meets the animal at roughly 1 m, its shoulder height.
    cam->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-8.0f), Vec3(1, 0, 0)));
    stage.camera = cam->AddComponent<engine::Camera>();
    stage.camera->depth = 6.0f;
    stage.camera->clearFlags = engine::Camera::ClearFlags::Depth;
    stage.camera->fieldOfView = 30.0f;
    stage.camera->nearClipPlane = 0.1f;
    // A short range is enough, as the model stands about 4 m away.
    stage.camera->farClipPlane = 20.0f;
    stage.camera->cullingMask = engine::Layers::Bit(layer);
    stage.camera->interfaceOrder = interfaceOrder;
    cam->AddComponent<StageViewport>()->area = &area;

    engine::GameObject* templates = engine::GameObject::Create("Models", stage.root->transform());
    // MakeStageAnimal returns active objects, so it is this inactive parent that keeps the
    // templates out of view.
    templates->SetActive(false);
    auto* characters = stage.root->AddComponent<HX::UICharacters>();
    characters->group = group;
    // Walks the enum by number, so Deer to Wolf must stay consecutive and hold nothing but animal
    // kinds that have a model.
    for (int k = static_cast<int>(HX::CardType::Deer); k <= static_cast<int>(HX::CardType::Wolf); ++k) {
        const auto kind = static_cast<HX::CardType>(k);
        engine::GameObject* model = MakeStageAnimal(kind, templates->transform(), layer, kShoulderHeight);
        // Three-quarters on, head to the viewer's left.
        model->transform()->SetLocalRotation(glm::angleAxis(glm::radians(145.0f), Vec3(0, 1, 0)));
        HX::UICharacters::Model m;
        m.Name = HX::CardTypeName(kind);
        m.Type = kind;
        m._Object = model;
        m.IsCreate = true;
        characters->models.push_back(std::move(m));
    }
    // Hides the camera along with the group, so nothing is drawn over the interface until a model
    // is shown.
    group->SetActive(false);
    stage.characters = characters;
    return stage;
}

}  // namespace scenes
