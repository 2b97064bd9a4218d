#pragma once
// The privacy-consent panel of the start-up scene. It shows until the player accepts; closing it
// also starts the game, but only acceptance is remembered, so a player who closed it sees it again
// at the next launch. Either way the start sequence (StartUp on the same object) begins.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class GameObject;
}

namespace HX {

class PrivacyPolicy : public engine::Component {
  public:
    static constexpr const char* kAcceptedKey = "PPAccepted";  // profile: "Yes" once accepted, else "No"

    engine::Ref<engine::GameObject> panel;  // the consent panel
    std::string privacyPolicyURL;           // the privacy-policy page (scene setting)

    void Awake() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void PrivacyPolicyAccepted();  // accept button
    void Rejected();               // close button, and where acceptance carries on
    void PP();                     // link button: the privacy-policy page in the browser
};

}  // namespace HX
