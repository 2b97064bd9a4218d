#pragma once
// The bullet of the decisive shot, with a camera rig riding on it. Launched by the bullet camera,
// it creeps for a second, eases to its cruise speed and slows for the last quarter of the flight
// while the rig's animator plays the camera move the animal asks for. Close to the hit point the
// rig is left behind; on arrival the shot is applied, blood shows, time slows to 0.2 and
// recovers, and after 2 s of game time the screen fades and the mission ends as won.
//
// The rig: this object's first level of children holds the visible bullet (`bulletModel`, whose
// first child spins) and the camera rig root, under which sits the object with `cameraAnimator`;
// that object's second child is hidden on arrival (the rig's bullet stand-in).

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
namespace HX {
class BodyComponent;
}

class BulletTravel : public engine::Component {
  public:
    // One camera move set.
    struct ActionData {
        std::string Name;           // a label
        float Distance = 1.4f;      // metres from the hit point at which the bullet arrives
        float MaskDistance = 0.4f;  // metres at which the camera rig is left behind
    };

    std::vector<ActionData> actions;               // the animal's move index picks one (wrapping)
    static int AnimSate;                           // animator parameter "State"
    static int ActionId;                           // animator parameter "ActionId"
    float fromDistance = 0.0f;                     // metres from the bullet to the hit point
    float BulletSpeed = 10.0f;                     // metres per second; 0.1 at launch
    engine::Ref<engine::GameObject> blood;         // placed at the hit point on arrival
    engine::Ref<engine::Animator> cameraAnimator;  // its parent is the rig root riding on the bullet
    engine::Ref<engine::GameObject> bulletModel;   // the visible bullet; its first child spins
    engine::Ref<engine::GameObject> Trail;         // kept for the scene; nothing reads it
    engine::AudioClipPtr fire;                     // at launch
    engine::AudioClipPtr hit;                      // on arrival
    engine::AudioClipPtr trail;                    // the flight's whoosh, at launch
    double tempDelay = 0.0;                        // game time until which the launch speed holds
    float maxSpeed = 5.0f;                         // metres per second while far from the target
    float minSpeed = 5.0f;                         // metres per second in the last quarter
    float speedChangeDistance = 10.0f;             // metres; a quarter of the flight at launch
    float tempSpeed = 0.0f;                        // the speed being eased toward
    engine::Vec3 hitPoint{0.0f};                   // where the bullet flies
    engine::Ref<engine::AudioSource> audioSource;  // the rig's own source
    int tempActionId = 0;                          // the animal's camera move index
    bool isTrigger = false;                        // arrived
    float actionDistance = 0.0f;                   // metres: arrival distance of the chosen set
    float maskDistance = 0.0f;                     // metres: rig release distance of the chosen set
    bool IsCameraSwitch = false;                   // the rig has been left behind

    HX::BodyComponent* hitTransform() const;  // the bullet camera's target zone
    bool IsAction() const { return isTrigger || fromDistance <= actionDistance; }
    bool IsCameraRotate() const { return fromDistance < maskDistance || isTrigger; }

    void OnEnable() override;  // the launch set-up
    void Update() override;

    void RaycastCheck();
    engine::Routine HitAction();
    engine::Routine Timer();  // the slow motion, on real time

    // The camera rig's root (the parent of the camera animator's object), or null.
    engine::Transform* RigRoot() const;

  private:
    void OnFadeMiddle();
    bool launched = false;  // the set-up found a target
};
