/*
 * PlayAnimation and GunsBackAnimation only write a start and end pose into each gun and set
 * animPlay. Update does the moving: it advances each playing gun and hands the pose to
 * StepSlotMove until that reports the end. Start must have stored firstPos before the guns can be
 * sent back.
 */
#include "menu/GameUIStoreAnim.h"

#include "menu/SlotMove.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"

namespace HX::UI {

void GameUIStoreAnim::Start() {
    for (Gun& gun : guns)
        if (auto* t = gun.animObj.get()) gun.firstPos = t->localPosition();
}

void GameUIStoreAnim::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("PlayAnimation", &GameUIStoreAnim::PlayAnimation);
    ops.Add("GunsBackAnimation", &GameUIStoreAnim::GunsBackAnimation);
}

// With three guns and id 1, gun 1 goes to topPos, gun 0 to DownPos[0] and gun 2 to DownPos[1]. An
// id outside the list raises none.
void GameUIStoreAnim::PlayAnimation(int id) {
    size_t slot = 0;
    for (size_t k = 0; k < guns.size(); ++k) {
        Gun& gun = guns[k];
        engine::Transform* t = gun.animObj.get();
        if (!t) continue;
        // Starting from the present pose lets a new choice take over in mid-move without a jump.
        gun.startPos = t->localPosition();
        gun.startScale = t->localScale();
        if (static_cast<int>(k) == id) {
            gun.endPos = topPos ? topPos->localPosition() : gun.startPos;
            gun.endScale = engine::Vec3(1.0f);
        } else {
            // Fewer lower slots than guns: the rest stay where they are.
            const engine::Transform* down = slot < DownPos.size() ? DownPos[slot].get() : nullptr;
            if (!down) engine::Log::Warning("GameUIStoreAnim: no lower slot for gun " + std::to_string(k));
            gun.endPos = down ? down->localPosition() : gun.startPos;
            gun.endScale = engine::Vec3(0.5f);
            ++slot;
        }
        gun.animTime = 0.0f;
        gun.animPlay = true;
    }
}

void GameUIStoreAnim::GunsBackAnimation() {
    for (Gun& gun : guns) {
        engine::Transform* t = gun.animObj.get();
        if (!t) continue;
        gun.endPos = gun.firstPos;
        gun.startPos = t->localPosition();
        gun.startScale = t->localScale();
        // Only the position was stored in Start, so the size returns to 1 whatever it was then.
        gun.endScale = engine::Vec3(1.0f);
        gun.animTime = 0.0f;
        gun.animPlay = true;
    }
}

void GameUIStoreAnim::Update() {
    for (Gun& gun : guns) {
        engine::Transform* t = gun.animObj.get();
        if (!gun.animPlay || !t) continue;
        // With a physics step of 0.02 s and speed 2, each frame adds 0.04, so 25 frames make up 1.
        gun.animTime += static_cast<float>(engine::Time::fixedDeltaTime()) * animationSpeed;
        if (StepSlotMove(*t, gun.startPos, gun.endPos, gun.startScale, gun.endScale, gun.animTime)) {
            gun.animTime = 0.0f;
            gun.animPlay = false;
        }
    }
}

}  // namespace HX::UI
