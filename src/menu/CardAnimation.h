#pragma once
// A level card's pictures come up fully opaque each time the card shows, colours kept.

#include "platform/object/Component.h"

namespace HX::UI {

class CardAnimation : public engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace HX::UI
