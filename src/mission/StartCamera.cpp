/*
 * Runs the mission intro and hands control to the hunt. Awake registers this object with
 * GameController; Set then aims the follow camera, starts the ShowMessage routine and turns on the
 * thermal view if the level asks for it. ShowMessage awaits Type for each text and Pop for each
 * reward in turn, while OnPlay may cut in at any moment. The two sides meet in skipTyping_, which
 * OnPlay sets and Type checks before each character.
 */
#include "mission/StartCamera.h"

#include <cmath>

#include "core/Controller.h"
#include "flow/ScreenFader.h"
#include "menu/SoundController.h"
#include "mission/CameraEffect.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponent.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "player/CameraFollow.h"

namespace HX {
namespace {

constexpr const char* kTutorialStartKey = "TutorialStart";

// Null when there is no controller or no current level; the callers turn that into empty texts.
const LevelManager* CurrentLevel() {
    auto* gc = GameController::Existing();
    return gc ? gc->currentLevel.get() : nullptr;
}

template <class T>
void DisableOn(engine::GameObject* go) {
    if (!go) return;
    if (auto* c = go->GetComponent<T>()) c->SetEnabled(false);
}

// Bytes of the UTF-8 character that starts with `lead` (1 for a stray continuation byte).
size_t CharLength(unsigned char lead) {
    // Typing whole characters keeps a label from holding half of one. A lead byte of 0xC3 gives 2
    // and 0xE2 gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void StartCamera::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnPlay", &StartCamera::OnPlay);
    ops.Add("SkipTyping", &StartCamera::SkipTyping);
    ops.Add("OnMissionEnd", &StartCamera::OnMissionEnd);
    ops.Add("SetNightVision", &StartCamera::SetNightVision);
}

std::string StartCamera::Title() const {
    const LevelManager* level = CurrentLevel();
    return level ? level->Title : std::string();
}

std::string StartCamera::Message() const {
    const LevelManager* level = CurrentLevel();
    return level ? level->Description : std::string();
}

bool StartCamera::TutorialStart() {
    return engine::KeyValueStore::Profile().GetInt(kTutorialStartKey, 0) == 1;
}

void StartCamera::SetTutorialStart(bool value) {
    engine::KeyValueStore::Profile().SetInt(kTutorialStartKey, value ? 1 : 0);
}

void StartCamera::Awake() {
    GameController::Instance()->startCamera = this;
    if (auto* f = follow.get()) f->gameObject()->SetActive(true);
    // The flag is stored before the event is sent, so a profile sends Tutorial_Start once, on its
    // first intro.
    if (!TutorialStart()) {
        SetTutorialStart(true);
        if (auto* game = Controller::Instance) game->DesignEvent("Tutorial_Start", true);
    }
}

void StartCamera::Set(engine::Transform* target) {
    // The camera gets its target before the typing starts; StartRoutine lets the messages run on
    // over later frames while SetNightVision follows here.
    if (auto* f = follow.get()) f->SetTarget(target);
    StartRoutine(ShowMessage());
    SetNightVision();
}

engine::Routine StartCamera::ShowMessage() {
    const LevelManager* level = CurrentLevel();
    if (auto* t = cashReward.get()) t->text = level ? std::to_string(level->CashReward) : std::string();
    if (auto* t = goldReward.get()) t->text = level ? std::to_string(level->LevelXp) : std::string();
    if (auto* t = title.get()) t->text.clear();
    if (auto* t = message.get()) t->text.clear();
    // Both texts are copied before the first wait, so the typing and the mission box use the same
    // words even if the current level changes meanwhile.
    const std::string titleText = Title();
    const std::string messageText = Message();

    if (auto* sound = SoundController::Instance) sound->TypingSound(true);
    co_await Type(title, titleText);
    co_await Type(message, messageText);
    // Reached after a skip as well, since Type then returns normally, so the typing sound does not
    // run on.
    if (auto* sound = SoundController::Instance) sound->TypingSound(false);

    // Sized once while the texts went in, then frozen; the HUD's mission box takes the texts.
    if (auto* t = title.get(); t && t->gameObject()->GetComponent<engine::ui::ContentSizeFitter>()) {
        engine::Transform* parent = t->transform()->parent();
        engine::GameObject* box = parent ? parent->gameObject() : nullptr;
        DisableOn<engine::ui::ContentSizeFitter>(t->gameObject());
        if (auto* m = message.get()) DisableOn<engine::ui::ContentSizeFitter>(m->gameObject());
        DisableOn<engine::ui::ContentSizeFitter>(box);
        DisableOn<engine::ui::HorizontalLayoutGroup>(box);
        // This hand-over depends on the title carrying a ContentSizeFitter; for a label without
        // one the whole block is passed over.
        if (auto* gc = GameController::Existing()) {
            if (auto* ui = gc->gameUI.get()) ui->ShowMission(titleText, messageText);
        }
    }
    co_await Pop(goldReward);
    co_await Pop(cashReward);
}

// The text is taken by value because the routine is suspended between characters and needs its own
// copy.
engine::Routine StartCamera::Type(engine::Ref<engine::ui::Text> label, std::string text) {
    size_t i = 0;
    while (i < text.size()) {
        // Appends what is left from i on: "Hunt" skipped at i = 2 gains "nt". The flag is not
        // cleared afterwards, so a label started later gets its whole text at once, without a
        // wait.
        if (skipTyping_) {
            if (auto* t = label.get()) t->text.append(text, i, std::string::npos);
            co_return;
        }
        // The limit guards a text that ends inside a character: a lead byte of 0xE2 with nothing
        // after it gives 1, not 3.
        const size_t n = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (auto* t = label.get()) t->text.append(text, i, n);
        i += n;
        // At 0.02 seconds each, 50 characters take at least one second of game time.
        co_await engine::WaitForSeconds(kTypingSeconds);
    }
}

engine::Routine StartCamera::Pop(engine::Ref<engine::ui::Text> label) {
    float t = 0.0f;
    while (t < 1.0f) {
        // The phase grows by 5 per second, so a pop lasts about 0.2 seconds. With frames of 0.05
        // seconds it steps 0.25, 0.5, 0.75, 1, and the label rests at sin(1), about 0.84 of full
        // scale.
        t += kPopRate * static_cast<float>(engine::Time::deltaTime());
        const float s = std::sin(t);
        if (auto* l = label.get()) l->transform()->SetLocalScale({s, s, s});
        co_await engine::WaitForEndOfFrame();
    }
}

void StartCamera::SetNightVision() {
    auto* night = nightVisionCamera.get();
    auto* gc = GameController::Existing();
    // Set calls this for every level, so a level without a night vision demand leaves here with
    // both cameras untouched.
    if (!night || !gc || !gc->IsNightVision()) return;
    if (auto* view = mainViewCamera.get()) {
        // Taking over the field of view makes the thermal camera cover the same angle as the main
        // view.
        night->fieldOfView = view->fieldOfView;
        view->cullingMask = kThermalViewMask;
    }
    night->gameObject()->SetActive(true);
    gc->SetThermal(true);
    if (auto* hint = nightVisionHint.get()) {
        if (engine::Transform* box = hint->transform()->parent()) box->gameObject()->SetActive(true);
        // Index 1 asks for the head; any other index shows the lung hint.
        hint->text = gc->CurrentHitIndex() == 1 ? "HEADSHOT" : "LUNGSHOT";
    }
    engine::Transform* cam = night->transform();
    if (cam->childCount() > 0) {
        auto* overlay = cam->GetChild(0)->gameObject()->GetComponent<engine::RenderComponent>();
        // This is the shared material, so the new alpha shows on everything that uses it. Colour
        // and alpha are read first so that only the alpha changes.
        if (engine::MaterialPtr m = overlay ? overlay->sharedMaterial() : nullptr) {
            engine::Color c = m->color();
            c.a = kOverlayAlpha;
            m->SetColor(c);
        }
    }
}

void StartCamera::OnPlay() {
    if (auto* sound = SoundController::Instance) sound->Click(1);
    // The hunt's mission box takes the texts once they are typed: by the fade's midpoint.
    SkipTyping();
    // The fader may run this later, so it holds a Ref and does nothing if the intro is gone by
    // then.
    auto action = [self = engine::Ref<StartCamera>(this)] {
        auto* intro = self.get();
        if (!intro) return;
        if (auto* f = intro->follow.get()) f->gameObject()->SetActive(false);
        if (auto* gc = GameController::Existing()) {
            // Ends the thermal view that SetNightVision may have switched on before the hunt
            // starts.
            gc->SetThermal(false);
            gc->OnStartGame();
        }
    };
    // Without a fader in the scene the cut happens at once rather than never.
    if (auto* fader = ScreenFader::Instance)
        fader->Fade(action);
    else
        action();
}

void StartCamera::OnMissionEnd() {
    // Only the target and the component's enabled state change here; the camera object stays
    // active or inactive as it was.
    if (auto* f = follow.get()) {
        f->SetTarget(gameEnd.get());
        f->SetEnabled(false);
    }
    if (auto* night = nightVisionCamera.get()) night->gameObject()->SetActive(false);
}

}  // namespace HX
