#include "mission/LevelManager.h"

#include <algorithm>
#include <string>

#include "mission/AI.h"
#include "mission/AIMeta.h"
#include "mission/GameController.h"
#include "mission/Timer.h"
#include "platform/text/Log.h"

namespace HX {

void LevelManager::SetAI() {
    GameController* controller = GameController::Instance();
    // extraEnemies starts at 0 in a fresh scene and is not reset here.
    controller->enemies = 0;
    controller->headShot = 0;
    controller->lungsShot = 0;
    for (size_t i = 0; i < Enemies.size(); ++i) {
        AIMeta* m = Enemies[i].get();
        if (!m) continue;
        engine::GameObject* model = controller->GetModel(static_cast<int>(m->type));
        AI* a = model ? model->GetComponent<AI>() : nullptr;
        if (!a) {
            // Content validation rejects layouts that ask for more models than the list holds.
            engine::Log::Error("LevelManager '" + gameObject()->name + "' spawn point " + std::to_string(i) +
                               " ('" + m->gameObject()->name + "'): no animal model of kind " +
                               std::to_string(static_cast<int>(m->type)) +
                               " left; the spawn point is skipped");
            continue;
        }
        engine::Transform* body = a->transform();
        body->SetParent(transform(), false);
        body->SetPosition(m->transform()->position());
        body->SetLocalRotation(m->transform()->localRotation());
        a->IsTarget = m->IsTarget;
        a->startTarget = m->startTraget;
        a->escapeTraget = m->escapeTarget;
        a->nextTraget = m->transform();
        a->IsRandomMove = m->IsRandomMove;
        a->IsAttackPlayer = m->IsAttackPlayer;
        a->onAlert = m->AlertType;
        a->OnMove = m->MoveOnTarget;
        // Activated after the configuration is written, so the animal starts with it in place.
        a->gameObject()->SetActive(true);
        // The first spawn point's animal is the intro's subject, target or not.
        if (!focusTarget.get()) focusTarget = body;
        if (m->IsTarget) {
            if (m->IsExtraEnemy) {
                controller->extraEnemies += 1;
            } else {
                controller->enemies += 1;
                if (m->HitCondition == BodyPart::Head) controller->headShot += 1;
                if (m->HitCondition == BodyPart::Lungs) controller->lungsShot += 1;
            }
        }
    }
}

void LevelManager::StartTimer() {
    if (LevelTime <= 0) return;
    if (auto* clock = GameController::Instance()->timer.get()) clock->OnStart(static_cast<float>(LevelTime));
}

void LevelManager::AddAI(AIMeta* temp) {
    if (!temp) return;
    if (std::find(Enemies.begin(), Enemies.end(), engine::Ref<AIMeta>(temp)) == Enemies.end())
        Enemies.push_back(temp);
}

}  // namespace HX
