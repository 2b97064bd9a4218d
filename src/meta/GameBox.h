#pragma once
// The scene's yes/no message service: two global events, Yes and No, raised by the buttons of the
// DailogBox panels it lists. Handlers stay subscribed across scene loads until they remove
// themselves.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/object/Object.h"
#include "platform/ui/Sprite.h"

namespace HX {

class DailogBox;

class GameBox : public engine::Component {
  public:
    using Dailog = engine::Event<>;
    enum class Type : int32_t { Main = 0, Top = 1, Hint = 2 };
    struct Boxes {
        std::string name;
        Type type = Type::Main;
        engine::Ref<DailogBox> dailogBox;
    };
    // What a box shows; an empty Positive or Negative shows no such button, a null Icon no picture.
    struct Message {
        std::string Title, Detail, Positive, Negative;
        engine::ui::SpritePtr Icon;
    };

    static inline Dailog Yes;  // a box's yes button
    static inline Dailog No;   // a box's no or back button
    std::vector<Boxes> dailogBoxes;

    void OnDestroy() override;

    // The scene's GameBox: the cached one while it lives, else the first found; null when none.
    static GameBox* Instance();
    void OnYesEvent() { Yes.Raise(); }
    void OnNOEvent() { No.Raise(); }

  private:
    static inline engine::Ref<GameBox> instance_;
};

}  // namespace HX
