/*
 * Holds the start sequence back until the consent panel is answered. Awake shows the panel or,
 * with an acceptance stored, goes straight to Rejected, the common exit that hides the panel and
 * enables StartUp.
 */
#include "flow/PrivacyPolicy.h"

#include "flow/StartUp.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/store/KeyValueStore.h"

namespace HX {

void PrivacyPolicy::Awake() {
    if (engine::KeyValueStore::Profile().GetString(kAcceptedKey, "No") == "No") {
        if (engine::GameObject* p = panel.get()) p->SetActive(true);
    } else {
        Rejected();
    }
}

void PrivacyPolicy::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("PrivacyPolicyAccepted", &PrivacyPolicy::PrivacyPolicyAccepted);
    ops.Add("Rejected", &PrivacyPolicy::Rejected);
    ops.Add("PP", &PrivacyPolicy::PP);
}

void PrivacyPolicy::PrivacyPolicyAccepted() {
    engine::KeyValueStore::Profile().SetString(kAcceptedKey, "Yes");
    Rejected();
}

void PrivacyPolicy::Rejected() {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    // Nothing here disables StartUp, so the wait depends on its being disabled in the scene
    // beforehand.
    if (StartUp* startUp = gameObject()->GetComponent<StartUp>()) startUp->SetEnabled(true);
}

void PrivacyPolicy::PP() {
    engine::Application::Instance().OpenURL(privacyPolicyURL);
}

}  // namespace HX
