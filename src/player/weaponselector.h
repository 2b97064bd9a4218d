#pragma once
// The player's weapons: one shooter per weapon model, exactly one of them active. It registers
// the player with the mission controller, brings out the Sniper_1 shooter at the start of the
// hunt (it stands for whichever weapon was selected), relays the aim and target state, keeps a
// per-weapon ammunition count, refreshes the HUD's ammunition display and owns the crosshair.

#include <vector>

#include "core/GameTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"

namespace engine {
class AudioSource;
}
namespace HX {
class UIDetail;
}
class genericShooter;
class playercontroller;

class weaponselector : public engine::Component {
  public:
    std::vector<engine::Ref<genericShooter>> weapons;  // every shooter under the player, in scene order
    engine::Ref<genericShooter> currentweapon;         // the active one; the first of weapons at start
    int grenade = 100;                                 // grenades for the shooter's grenade action
    double lastGrenade = 0.0;                          // seconds since the scene loaded, at the last one
    engine::AudioClipPtr switchsound;
    engine::Ref<engine::AudioSource> myaudioSource;  // plays switchsound
    engine::Ref<HX::UIDetail> uiDetail;              // the HUD's ammunition display
    int currentammo = 10;                            // the active shooter's clip, copied every frame
    engine::Ref<engine::GameObject> AIM;             // the crosshair
    bool canswitch = true;                           // cleared by the shooter while it reloads
    engine::Ref<engine::AudioSource> myaudio;        // kept for the scene; nothing reads it
    engine::Ref<playercontroller> playercontrol;     // the player on this object
    double switchTime = 0.0;                         // game time before which a switch is refused

    void Awake() override;
    void Start() override;

    bool IsAim() const;    // the current weapon's scope overlay is on or switching on
    bool IsEnemy() const;  // an animal is under the current weapon's aim

    void SwitchWeapon(HX::WeaponType type);
    engine::Routine SwitchWeapon(int _index);
    void ShowAmmo(int clipAmmo, int clipSize);
    void InitCurrentWeaponAmmo(int amountAmmo);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    void playSwithSound();

    static void RegisterOperations(engine::OperationTable& ops);
};
