#pragma once
// The alarms an animal can react to and the moment it starts walking. The numbers travel through
// the mission controller's int events, so they never change.

#include <cstdint>

#include "core/EnumText.h"

namespace HX {

enum class EnemyAlert : int32_t {
    No = 0,             // never takes alarm
    OnFire = 1,         // the player fired, hit or miss
    OnHit = 2,          // a live animal was hit without starting the bullet camera
    OnDeath = 3,        // any animal died
    OnTargetDeath = 4,  // a target animal died (raised just before its OnDeath)
};

// The name of each alarm as the level files spell it (see core/EnumText.h).
constexpr const char* EnemyAlertText(EnemyAlert alert) {
    switch (alert) {
        case EnemyAlert::No:
            return "No";
        case EnemyAlert::OnFire:
            return "OnFire";
        case EnemyAlert::OnHit:
            return "OnHit";
        case EnemyAlert::OnDeath:
            return "OnDeath";
        case EnemyAlert::OnTargetDeath:
            return "OnTargetDeath";
    }
    return nullptr;
}
inline constexpr int kEnemyAlertCount = EnumCount(EnemyAlertText);

// When an animal starts its walk (spelled so across the game).
enum class OnTraget : int32_t {
    GamePlay = 0,   // at once, during the intro
    GameStart = 1,  // when the hunt begins
};

// The name of each start as the level files spell it (see core/EnumText.h).
constexpr const char* OnTragetText(OnTraget when) {
    switch (when) {
        case OnTraget::GamePlay:
            return "GamePlay";
        case OnTraget::GameStart:
            return "GameStart";
    }
    return nullptr;
}

}  // namespace HX
