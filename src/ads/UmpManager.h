#pragma once
// Consent for ads, asked of the ads SDK's consent service when the start-up scene starts: the
// consent information is updated, the form is loaded when one is available and shown while the
// status says consent is required. Once that is settled (not required, obtained, the form
// dismissed, or an error) the ad manager's object is activated, so no ad loads before consent.

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/sdk/ConsentService.h"

namespace HX {

class UmpManager : public engine::Component {
  public:
    engine::DebugGeography debugGeography = engine::DebugGeography::Disabled;
    std::vector<std::string> testDeviceIds;
    engine::Ref<engine::GameObject> adsManager;  // inactive until consent is settled
    bool done = false;                           // the ad manager has been let start
    int formsShown = 0;                          // this run

    void Awake() override;
    void Start() override;

  private:
    void OnInfoUpdated(const std::string& error);
    void LoadForm();
    void OnFormLoaded(const std::string& error);
    void OnFormDismissed(const std::string& error);
    void Finish();
};

}  // namespace HX
