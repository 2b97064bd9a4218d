/*
 * Drives the tour as a chain of delayed calls. OnStart picks the tour and schedules OnStep; OnStep
 * fences the menu around one control and puts a tap catcher on it through AddEvent; the tap runs
 * OnNextAction, which drops the catcher and schedules OnStep again. The members stepIndex, current
 * and triggerDown carry the state between these calls. When OnStep finds no step left, it takes
 * the fence down and resets the start count, which is kept in the profile store with the end flag.
 */
#include "menu/MainMenuTutorial.h"

#include "core/Controller.h"
#include "menu/TutorialStep.h"
#include "platform/object/GameObject.h"
#include "platform/object/Operations.h"
#include "platform/object/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace HX {

namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Profile();
}

}  // namespace

bool MainMenuTutorial::TutorialEnd() {
    // A profile without the key reads as not ended.
    return Store().GetInt("TutorialEnd", 0) == 1;
}

void MainMenuTutorial::SetTutorialEnd(bool value) {
    Store().SetInt("TutorialEnd", value ? 1 : 0);
}

int MainMenuTutorial::GetIndex() {
    return Store().GetInt("CustomIndex", 0);
}

void MainMenuTutorial::SetIndex(int value) {
    Store().SetInt("CustomIndex", value);
}

void MainMenuTutorial::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnStep", &MainMenuTutorial::OnStep);
}

void MainMenuTutorial::Awake() {
    Instance = this;
    OnStart();
}

void MainMenuTutorial::OnDestroy() {
    // A tour that has since taken over Instance keeps it.
    if (Instance == this) Instance = nullptr;
}

void MainMenuTutorial::OnStart() {
    level.reset();
    stepIndex = 0;
    finished_ = false;
    Controller* game = Controller::Instance;
    if (!game) return;
    const int playerLevel = game->Level();
    for (const Level& l : levels)
        if (l.LevelIndex == playerLevel) level = l;  // the last tour for this level wins
    if (level) {
        // Counted before the top-up below, so the first start multiplies by 1 and not by 0. With a
        // price of 500, the first start passes 500 to SetCash; a second start after an unfinished
        // tour passes 1000, if the cash is again under 500.
        SetIndex(GetIndex() + 1);
        engine::SetActiveIfAlive(topBarBlocker, true);
        engine::SetActiveIfAlive(tabBlocker, true);
        engine::SetActiveIfAlive(panelBlocker, true);
        Invoke("OnStep", kFirstStepDelay);
        // Kept as the game has always done it: the top-up is the price times the starts so far,
        // so it grows with every tour that was left unfinished.
        if (game->Cash() < level->RequiredPrice) game->SetCash(level->RequiredPrice * GetIndex());
    } else if (!TutorialEnd()) {
        // Once stored, the flag keeps later visits out of this branch, so the event is sent once
        // per profile.
        SetTutorialEnd(true);
        game->DesignEvent("Tutorial_End", true);
    }
}

// Undoes what the previous step hid, then shows the step at stepIndex or ends the tour. It needs
// current to still point at the previous step when it is called.
void MainMenuTutorial::OnStep() {
    if (!level) return;
    if (TutorialStep* shown = current.get())
        if (engine::GameObject* hidden = shown->disableObject.get(); hidden && disabledWasActive_)
            hidden->SetActive(true);
    // Cleared so that an object is not shown again on behalf of a step that hid nothing.
    disabledWasActive_ = false;

    // A step that cannot be shown is a content error: it is skipped, never left standing.
    current = nullptr;
    // With step 1 broken, the tap on step 0 leads here with index 1; the loop logs it, moves to 2
    // and shows that step after the same single delay.
    while (stepIndex < static_cast<int>(level->steps.size())) {
        TutorialStep* step = level->steps[static_cast<size_t>(stepIndex)].get();
        std::string problem = "the step is gone from the menu";
        if (step && step->Resolve(problem)) {
            current = step;
            break;
        }
        engine::Log::Error((step && !step->source.empty() ? step->source + ": " : std::string()) + "tour '" +
                           level->Name + "' step " +
                           (step ? "'" + step->Name + "'" : std::to_string(stepIndex)) + ": " + problem +
                           "; the step is skipped");
        ++stepIndex;
    }

    TutorialStep* step = current.get();
    if (!step) {
        // The tour is over.
        SetIndex(0);
        engine::SetActiveIfAlive(topBarBlocker, false);
        engine::SetActiveIfAlive(tabBlocker, false);
        engine::SetActiveIfAlive(panelBlocker, false);
        if (engine::ui::RectTransform* frame = indicator.get()) frame->gameObject()->SetActive(false);
        AddEvent(nullptr, false);
        // level stays set after the end, so this flag is what turns running() false.
        finished_ = true;
        return;
    }

    if (engine::Transform* top = topBarBlocker.get()) top->SetAsLastSibling();
    engine::Transform* panel = step->panel.get();
    if (engine::Transform* blocker = panelBlocker.get()) {
        // The panel blocker is used only when the step has a panel and does not ask for a single
        // blocker.
        blocker->gameObject()->SetActive(!step->singleBlocker && panel);
        if (panel) {
            blocker->SetParent(panel, false);
            blocker->SetAsLastSibling();
        }
    }
    // A step that failed Resolve never gets here, which is why the button is used without a null
    // check.
    engine::Transform* control = step->button.get()->transform();
    if (engine::Transform* parent = control->parent()) {
        if (engine::Transform* blocker = tabBlocker.get()) {
            blocker->SetParent(parent, false);
            // Later siblings draw on top and take taps first. The blocker goes last here and the
            // control goes last after it, so the control alone lies above the blocker; swapping
            // the two would cover it.
            blocker->SetAsLastSibling();
        }
        parent->SetAsLastSibling();
    }
    control->SetAsLastSibling();
    control->gameObject()->SetActive(true);

    engine::ui::Button* target = step->TapTarget();
    AddEvent(target ? target->gameObject() : nullptr, false);

    if (engine::GameObject* hidden = step->disableObject.get()) {
        // Read before hiding, because afterwards it would be false and the next OnStep would leave
        // the object hidden.
        disabledWasActive_ = hidden->activeSelf();
        hidden->SetActive(false);
    }
    if (engine::GameObject* hint = step->hint.get()) hint->SetActive(true);

    if (step->IsScroller) {
        if (engine::Transform* parent = control->parent())
            if (engine::Transform* grandparent = parent->parent()) grandparent->SetAsLastSibling();
        // Keeps the list from scrolling the framed control away; OnNextAction turns dragging on
        // again.
        if (engine::ui::ScrollRect* list = ScrollerOf(*step)) list->dragEnabled = false;
    }
    // The hint is drawn over everything the step moved forward (it lets taps through).
    if (engine::GameObject* hint = step->hint.get()) hint->transform()->SetAsLastSibling();
    if (Controller* game = Controller::Instance)
        game->TutorialEvent(std::to_string(level->LevelIndex) + "_" + step->Name);
}

// Passing true for free forgets the old catcher without destroying it; the calls in this class
// pass false.
void MainMenuTutorial::AddEvent(engine::GameObject* btn, bool free) {
    if (engine::ui::EventTrigger* catcher = triggerDown.get(); catcher && !free) engine::Destroy(catcher);
    triggerDown = nullptr;
    if (!btn) return;
    auto* catcher = btn->AddComponent<engine::ui::EventTrigger>();
    catcher->Add(engine::ui::EventTriggerType::PointerClick,
                 [self = engine::Ref<MainMenuTutorial>(this)](auto&) {
                     if (MainMenuTutorial* tour = self.get()) tour->OnNextAction();
                 });
    // Set before the indicator is looked up, so the step can still be tapped through when there is
    // no frame.
    triggerDown = catcher;

    engine::ui::RectTransform* frame = indicator.get();
    if (!frame) return;
    frame->gameObject()->SetActive(true);
    frame->transform()->SetParent(btn->transform(), false);
    frame->transform()->SetLocalPosition(engine::Vec3(0.0f));
    // Anchors at opposite corners with no size delta stretch the frame to its parent: on a 200 by
    // 80 control it is 200 by 80.
    frame->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    frame->SetSizeDelta({0.0f, 0.0f});
    frame->SetAnchoredPosition({0.0f, 0.0f});
    frame->transform()->SetAsLastSibling();
    // The frame's own image is the frame: the picture is the first image below it.
    engine::ui::Image* picture = nullptr;
    // Inactive images are searched too, since an earlier control without a picture may have
    // switched this one off.
    for (engine::Transform* child : frame->transform()->children())
        if ((picture = child->gameObject()->GetComponentInChildren<engine::ui::Image>(true))) break;
    if (!picture) return;
    const engine::ui::Image* source = btn->GetComponent<engine::ui::Image>();
    // A control without a picture of its own gets none: the last control's must not show.
    picture->gameObject()->SetActive(source != nullptr);
    if (source) {
        picture->sprite = source->sprite;
        picture->type = source->type;
        picture->preserveAspect = source->preserveAspect;
    }
}

void MainMenuTutorial::OnNextAction() {
    TutorialStep* step = current.get();
    // One tap, one step: a second tap before the catcher is gone moves nothing.
    if (!triggerDown.get() || !step) return;
    if (step->IsScroller)
        if (engine::ui::ScrollRect* list = ScrollerOf(*step)) list->dragEnabled = true;
    if (engine::ui::RectTransform* frame = indicator.get()) frame->gameObject()->SetActive(false);
    // With the catcher dropped, waitingForTap() is false and fencesMenu() stays true until the
    // next step shows.
    AddEvent(nullptr, false);
    // Until the next step shows, the blocker beside the control moves over all the screens, so a
    // quick tap on the screen the control just opened cannot slip past the tour.
    if (engine::Transform* blocker = tabBlocker.get(); blocker && step->button.get()) {
        // Climbs to the object just below the root: for Root > Screens > Panel > Button it stops
        // at Screens.
        engine::Transform* top = step->button.get()->transform();
        while (top->parent() && top->parent()->parent()) top = top->parent();
        if (top != blocker) {
            blocker->SetParent(top, false);
            blocker->SetAsLastSibling();
        }
    }
    // current is left on the finished step, because OnStep still has to restore the object that
    // step hid.
    ++stepIndex;
    Invoke("OnStep", step->nextStepTime);
    if (engine::GameObject* hint = step->hint.get()) hint->SetActive(false);
}

bool MainMenuTutorial::waitingForTap() const {
    return triggerDown.get() != nullptr;
}

bool MainMenuTutorial::fencesMenu() const {
    if (!running()) return false;
    // This also covers the delay before the first step, when level is set but no catcher exists
    // yet.
    if (!waitingForTap()) return true;
    const TutorialStep* step = current.get();
    const engine::ui::RectTransform* control = step ? step->button.get() : nullptr;
    return control && control->gameObject()->activeInHierarchy();
}

// Gives null when the control is not inside a scroll list, so callers check the result.
engine::ui::ScrollRect* MainMenuTutorial::ScrollerOf(const TutorialStep& step) const {
    const engine::ui::RectTransform* control = step.button.get();
    return control ? control->gameObject()->GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
}

}  // namespace HX
