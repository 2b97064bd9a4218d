/*
 * Keeps one animal model on the stage and plays its attack on request. Show picks the model by
 * card type and swaps it in under the group, GameEnd adds a delayed attack, and ShowAnimation
 * triggers it on whatever is shown by then. The fields current and shown must change together,
 * since current tells whether the object in shown is a copy to destroy.
 */
#include "menu/UICharacters.h"

#include "platform/anim/Animator.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tween.h"

namespace HX {

engine::GameObject* UICharacters::Model::Mesh() const {
    engine::GameObject* object = _Object.get();
    if (!object || !IsCreate) return object;
    const engine::Transform* t = object->transform();
    return engine::Instantiate(*object, t->position(), t->rotation());
}

void UICharacters::Awake() {
    Instance = this;
    if (auto* g = group.get()) g->SetActive(false);
}

void UICharacters::OnDestroy() {
    // A newer display may have taken over Instance already, and its pointer must stay.
    if (Instance == this) Instance = nullptr;
    engine::tween::Kill(this);
}

void UICharacters::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("Show", &UICharacters::Show);
    ops.Add("GameEnd", &UICharacters::GameEnd);
    ops.Add("ShowAnimation", &UICharacters::ShowAnimation);
    ops.Add("OnSelection", &UICharacters::OnSelection);
    ops.Add("OnCurrent", &UICharacters::OnCurrent);
}

void UICharacters::Show(int modelIndex) {
    if (auto* g = group.get()) g->SetActive(false);
    if (models.empty()) return;
    int pick = 0;
    for (size_t i = 0; i < models.size(); ++i)
        if (static_cast<int>(models[i].Type) == modelIndex) pick = static_cast<int>(i);
    engine::GameObject* old = shown.get();
    // Asking again for the model on stage reuses it; a new one is fetched only when the pick
    // changes or the old object is gone.
    if (pick != current || !old) {
        // Reading Mesh of a template makes a copy each time: take one per model shown, keep it
        // on the stage, and destroy the copy it replaces, so copies never pile up.
        if (old) {
            old->SetActive(false);
            // The old index is read before current moves on. A scene model is only hidden, because
            // it is needed for a later Show.
            if (current >= 0 && models[current].IsCreate) engine::Destroy(old);
        }
        current = pick;
        engine::GameObject* mesh = models[pick].Mesh();
        if (mesh && models[pick].IsCreate)
            if (auto* g = group.get()) mesh->transform()->SetParent(g->transform(), true);
        shown = mesh;
    }
    if (auto* m = shown.get()) m->SetActive(true);
    if (auto* g = group.get()) g->SetActive(true);
}

void UICharacters::GameEnd(int target) {
    Show(target);
    // Drops an attack still waiting from an earlier call, so two quick calls give one attack,
    // timed from the second.
    engine::tween::Kill(this);
    engine::tween::DelayedCall(attackDelay, [self = engine::Ref<UICharacters>(this)] {
        if (auto* c = self.get()) c->ShowAnimation();
    }).SetTarget(this);
}

void UICharacters::ShowAnimation() {
    engine::GameObject* mesh = shown.get();
    if (!mesh) return;
    if (auto* animator = mesh->GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Attack");
}

void UICharacters::OnCurrent(bool active) {
    if (auto* g = group.get()) g->SetActive(active);
}

}  // namespace HX
