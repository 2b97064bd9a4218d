/*
 * Turns the paths of a tour step into live objects and checks that the step can be completed.
 * Resolve handles the panel, hint and object to hide first, where a miss is only logged, and then
 * the control, where a miss fails the step. TapTarget makes the final check and gives the button
 * to wait for.
 */
#include "menu/TutorialStep.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace HX {

namespace {

// An empty path means "not named" and is never searched for.
engine::GameObject* Lookup(const std::string& path) {
    return path.empty() ? nullptr : engine::GameObject::FindPath(path);
}

}  // namespace

bool TutorialStep::Resolve(std::string& problem) {
    auto optional = [this](const std::string& path, const char* what) -> engine::GameObject* {
        engine::GameObject* found = Lookup(path);
        if (!found && !path.empty())
            engine::Log::Error((source.empty() ? std::string() : source + ": ") + "step '" + Name + "': no " +
                               what + " at " + path + "; the step goes on without it");
        return found;
    };
    if (!panelPath.empty()) {
        engine::GameObject* found = optional(panelPath, "panel");
        // A named panel that is not found clears the field, so no earlier panel stays in use.
        panel = found ? found->transform() : nullptr;
    }
    if (!hintPath.empty()) hint = optional(hintPath, "hint");
    if (!disablePath.empty()) disableObject = optional(disablePath, "object to hide");
    if (!buttonPath.empty()) {
        engine::GameObject* found = Lookup(buttonPath);
        button = found ? engine::ui::RectTransform::Of(found) : nullptr;
        if (!found) {
            problem = "no control at " + buttonPath;
            return false;
        }
        if (!button.get()) {
            problem = buttonPath + " is not an interface element";
            return false;
        }
    }
    // Reached with an empty path when the field was not set beforehand either; a control set
    // directly needs no path.
    if (!button.get()) {
        problem = "the step names no control";
        return false;
    }
    if (!TapTarget()) {
        // A control set without a path is named by its object instead, so the message still points
        // to something.
        problem = (buttonPath.empty() ? button.get()->gameObject()->name : buttonPath) +
                  " has no button to tap, on itself or among its children";
        return false;
    }
    return true;
}

engine::ui::Button* TutorialStep::TapTarget() const {
    const engine::ui::RectTransform* control = button.get();
    if (!control) return nullptr;
    engine::GameObject* go = control->gameObject();
    // The control's own button wins over one in its children.
    if (auto* own = go->GetComponent<engine::ui::Button>()) return own;
    return go->GetComponentInChildren<engine::ui::Button>(true);
}

}  // namespace HX
