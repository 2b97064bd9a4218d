/*
 * Rewrites the material list of one animal's mesh whenever GameController::thermal fires. The
 * subscription lasts from OnEnable to OnDisable and leads to SetNightVission, which picks
 * OnNightVision or OnOutline. Each of these copies the renderer's shared materials, takes out the
 * passes of the other look, adds its own and writes the list back, so materials that belong to
 * neither look stay in place. OnDeath takes out both looks.
 */
#include "mission/NightVision.h"

#include <algorithm>
#include <vector>

#include "mission/AI.h"
#include "mission/GameController.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/ActionCamera.h"

namespace HX {
namespace {

// Erases the first match only, which is enough for passes added through AppendOnce. A null
// material is ignored, so unset fields leave the list alone.
void RemoveOnce(std::vector<engine::MaterialPtr>& list, const engine::MaterialPtr& m) {
    if (!m) return;
    auto it = std::find(list.begin(), list.end(), m);
    if (it != list.end()) list.erase(it);
}

// A pass already in the list is not laid on twice when the same switch comes again.
void AppendOnce(std::vector<engine::MaterialPtr>& list, const engine::MaterialPtr& m) {
    if (m && std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
}

// With headShot 2 and headShotKilled 1 a head kill is still owed; at 2 it no longer is. Without a
// controller nothing is owed, so a target shows its lungs.
bool HeadKillOwed() {
    auto* gc = GameController::Existing();
    return gc && gc->headShotKilled < gc->headShot;
}

}  // namespace

AI* NightVision::Animal() const {
    return gameObject()->GetComponentInParent<AI>();
}

bool NightVision::IsTarget() const {
    AI* ai = Animal();
    return ai && ai->IsTarget;
}

bool NightVision::IsBrain() const {
    return IsTarget() && HeadKillOwed();
}

bool NightVision::IsLungs() const {
    return IsTarget() && !HeadKillOwed();
}

void NightVision::OnEnable() {
    if (!mainMesh.get()) mainMesh = gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // An id of 0 means not subscribed. Without this check a second enable would overwrite the id,
    // and the first subscription could no longer be removed.
    if (subscription_.id != 0) return;
    subscription_.id = GameController::thermal.Add([self = engine::Ref<NightVision>(this)](bool on) {
        if (auto* nv = self.get()) nv->SetNightVission(on);
    });
}

void NightVision::OnDisable() {
    if (subscription_.id != 0) GameController::thermal.Remove(subscription_.id);
    subscription_.id = 0;
}

void NightVision::SetNightVission(bool value) {
    AI* ai = Animal();
    // Only switching on skips a dead animal. Switching off still runs, so an animal that died in
    // thermal view loses its thermal material and markers.
    if (value && ai && !ai->IsAlive) return;
    if (!mainMesh.get()) return;
    engine::SetActiveIfAlive(brain, value && IsBrain());
    if (value) {
        engine::SetActiveIfAlive(lungs, IsLungs());
        OnNightVision();
    } else {
        engine::SetActiveIfAlive(lungs, false);
        OnOutline();
    }
    engine::SetActiveIfAlive(extraMesh, value);
}

void NightVision::OnNightVision() {
    auto* renderer = mainMesh.get();
    if (!renderer) return;
    std::vector<engine::MaterialPtr> list = renderer->sharedMaterials();
    RemoveOnce(list, outlineMaskMat);
    RemoveOnce(list, outlineMat);
    AppendOnce(list, IsTarget() ? NightVisionMat : NightVisionNone);
    renderer->SetSharedMaterials(std::move(list));
}

void NightVision::OnOutline() {
    // While the bullet camera plays the mesh gets no outline, only its plain materials.
    if (BulletCameraPlaying()) {
        OnDeath();
        return;
    }
    auto* renderer = mainMesh.get();
    if (!renderer) return;
    std::vector<engine::MaterialPtr> list = renderer->sharedMaterials();
    RemoveOnce(list, NightVisionMat);
    RemoveOnce(list, NightVisionNone);
    if (IsTarget() && !extraMesh.get()) {
        // The width is written to the material itself, so animals that hold the same outlineMat
        // share the last value written.
        if (outlineMat) outlineMat->SetFloat("_OutlineWidth", outlineWidth);
        AppendOnce(list, outlineMaskMat);
        AppendOnce(list, outlineMat);
    }
    renderer->SetSharedMaterials(std::move(list));
    // The outline shader reads this channel; zeros keep the outline at its plain width.
    engine::Mesh* mesh = renderer->sharedMesh.get();
    // One zero pair per vertex is written only while the channel is empty, so existing data is
    // kept and later calls skip the work.
    if (mesh && !mesh->HasUVs(3))
        mesh->SetUVs(3,
                     std::vector<engine::Vec2>(static_cast<size_t>(mesh->vertexCount()), engine::Vec2(0.0f)));
}

void NightVision::OnDeath() {
    auto* renderer = mainMesh.get();
    if (!renderer) return;
    std::vector<engine::MaterialPtr> list = renderer->sharedMaterials();
    for (const engine::MaterialPtr& m : {outlineMaskMat, outlineMat, NightVisionMat, NightVisionNone})
        RemoveOnce(list, m);
    renderer->SetSharedMaterials(std::move(list));
}

}  // namespace HX
