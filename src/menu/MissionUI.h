#pragma once
// The mission panel of the level screen: the environment tabs, the carousel of the cards found in
// an environment and the 3-D animal beside them. Card taps are ignored for a moment after the
// carousel is refilled, while it sweeps in.

#include "platform/object/Component.h"

namespace HX::UI {

class MissionUI : public engine::Component {
  public:
    static inline MissionUI* Instance = nullptr;  // set when the panel first starts

    bool IsDelay = false;  // true while the carousel sweeps in: card taps are ignored
    int currentCard = 0;   // the card type tapped last
    int tempIndex = -5;    // the environment tapped last

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void OnEnvironmentClick(int id);
    void OnCardSelected(int cardType);
    void ClickSound(int index);
};

}  // namespace HX::UI
