/*
 * Moves the tabs in two stages. MissionClickAnimation and MisionBackAnimation set a start and end
 * pose for each tab and mark it as playing; Update then counts its time and lets StepSlotMove
 * place it until the move is reported done. The way back depends on the positions that Start
 * recorded.
 */
#include "menu/MissionAnimation.h"

#include "menu/SlotMove.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"

namespace HX::UI {

void MissionAnimation::Start() {
    for (Mission& m : mission)
        if (auto* t = m.animObj.get()) m.firstPos = t->localPosition();
}

void MissionAnimation::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("MissionClickAnimation", &MissionAnimation::MissionClickAnimation);
    ops.Add("MisionBackAnimation", &MissionAnimation::MisionBackAnimation);
}

void MissionAnimation::MissionClickAnimation(int id) {
    size_t slot = 0;
    for (size_t i = 0; i < mission.size(); ++i) {
        Mission& m = mission[i];
        engine::Transform* t = m.animObj.get();
        // A tab without an object is passed over before slot is raised, so it uses up no lower
        // slot.
        if (!t) continue;
        m.startPos = t->localPosition();
        m.startScale = t->localScale();
        // The id is one above the list index: id 2 lifts mission[1], while mission[0] and
        // mission[2] take DownPos[0] and DownPos[1]. An id of 0 lifts none.
        if (static_cast<int>(i) == id - 1) {
            const engine::Transform* top = topPos.get();
            m.endPos = top ? top->localPosition() : m.startPos;
            // The slots set the size as well as the place, so resizing a slot in the scene resizes
            // the tab that lands there.
            m.endScale = top ? top->localScale() : m.startScale;
        } else {
            // Too few lower slots (or an id past the tabs): a tab without a slot stays put.
            const engine::Transform* down = slot < DownPos.size() ? DownPos[slot].get() : nullptr;
            if (!down) engine::Log::Warning("MissionAnimation: no lower slot for tab " + std::to_string(i));
            m.endPos = down ? down->localPosition() : m.startPos;
            m.endScale = down ? down->localScale() : m.startScale;
            ++slot;
        }
        m.animTime = 0.0f;
        m.animPlay = true;
    }
}

void MissionAnimation::MisionBackAnimation() {
    for (Mission& m : mission) {
        engine::Transform* t = m.animObj.get();
        if (!t) continue;
        m.endPos = m.firstPos;
        m.startPos = t->localPosition();
        m.startScale = t->localScale();
        // Back always ends at scale 1, not at a recorded size.
        m.endScale = engine::Vec3(1.0f);
        m.animTime = 0.0f;
        m.animPlay = true;
    }
}

void MissionAnimation::Update() {
    for (Mission& m : mission) {
        engine::Transform* t = m.animObj.get();
        if (!m.animPlay || !t) continue;
        m.animTime += static_cast<float>(engine::Time::fixedDeltaTime());
        // The time is kept in seconds and scaled only here: at 0.02 s a frame and speed 3, frame
        // 17 gives 0.34 * 3 = 1.02, just past 1.
        if (StepSlotMove(*t, m.startPos, m.endPos, m.startScale, m.endScale, m.animTime * animationSpeed)) {
            m.animTime = 0.0f;
            m.animPlay = false;
        }
    }
}

}  // namespace HX::UI
