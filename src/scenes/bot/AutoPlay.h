#pragma once
// The autoplay bot (--autoplay). It plays as a person would, only through the game's own input:
// taps on the interface's buttons (consent, the intro's play button, the results), drags on the
// look area and on the zoom dial, and the named buttons "Aim", "Thermal" and "Fire1". It reads
// the scene to know where the animals and their hit zones are and what the mission still owes.
// When the results panel has run it prints one JSON line with the outcome and the profile's
// balances, and asks the application to quit.
//
// It lives in the persistent scene, so it follows the game from the start-up scene into the
// mission. All of its work happens in LateUpdate, after the frame's updates: what it injects
// takes effect in the next frame, and what it reads then includes it.

#include <cstdint>
#include <string>
#include <vector>

#include "mission/BodyPart.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace HX {
class AI;
class BodyComponent;
class GameController;
}  // namespace HX
namespace engine::ui {
class Button;
}
class raycastfire;

namespace scenes::bot {

class AutoPlay : public engine::Component {
  public:
    double giveUpSeconds = 900.0;  // game seconds after which a mission that never ends is given up
    bool windowed = false;         // someone may be watching: the results stay up a moment
    std::string shotsDir;          // --shots: a PNG of each moment of the hunt goes here
    bool huntOnly = false;         // a script's hunt: no consent, no menu, no quit; hands back

    void LateUpdate() override;
    bool finished() const { return reported_; }  // the results' line is out

    // The JSON line of a finished mission, as printed; `result` is "win", "loss" or "unfinished".
    static std::string ResultLine(int mode, int level, int weapon, const std::string& result, int kills,
                                  int required, double gameSeconds, int cash, int gold, int xps, int rank);
    static std::string ResultLine(int mode, int level, int weapon, bool win, int kills, int required,
                                  double gameSeconds, int cash, int gold, int xps, int rank) {
        return ResultLine(mode, level, weapon, std::string(win ? "win" : "loss"), kills, required,
                          gameSeconds, cash, gold, xps, rank);
    }
    // Prints the line with "unfinished" unless an outcome was reported.
    void ReportUnfinished();

  private:
    struct Finger {
        int64_t id = 0;
        bool down = false;
        bool dragging = false;        // moved past the drag threshold since it went down
        engine::Vec2 position{0.0f};  // screen pixels, +y up
    };

    // In the menu: one tap toward the selected level's hunt.
    void Menu();
    void Hunt(HX::GameController& mission);
    void Steer(raycastfire& sight, engine::Vec3 aimPoint);
    // The line of sight is on the aim point (the zone's centre, led when the animal runs) and
    // its first hit is the animal (the zone itself when `exact`).
    bool Aimed(raycastfire& sight, const HX::AI& animal, const HX::BodyComponent& zone, engine::Vec3 aimPoint,
               bool exact) const;
    void TurnDial(float fieldOfView);
    // Walks forward ("Vertical") while `on`, stepping aside when the player gets stuck.
    void Walk(bool on, engine::Vec3 position);
    void ReleaseAll();
    void Report(HX::GameController& mission);
    void Print(const std::string& result, const HX::GameController* mission);

    // Writes <shotsDir>/<moment>.png at the end of this frame, once per moment; with no folder
    // nothing. True once the picture of that moment has been asked for.
    bool Picture(const char* moment);
    engine::Routine SavePicture(std::string path);

    void Tap(engine::ui::Button& button);
    void Down(Finger& f, engine::Vec2 at);
    void Move(Finger& f, engine::Vec2 by);
    void Up(Finger& f);

    Finger look_{101};
    Finger dial_{102};
    int dialSteps_ = 0;  // frames of dial drag left
    engine::Vec2 dialStep_{0.0f};
    int64_t lastSteer_ = 0;  // frame of the last look drag
    engine::Ref<HX::AI> target_;
    engine::Ref<HX::AI> tracked_;  // the animal whose velocity is being measured
    engine::Vec3 trackedPosition_{0.0f};
    engine::Vec3 trackedVelocity_{0.0f};  // m/s, smoothed
    double trackedAt_ = 0.0;
    bool fireHeld_ = false;
    bool thermalHeld_ = false;
    bool dialSet_ = false;        // the zoom was chosen for this scope-in
    float dialWant_ = 0.0f;       // degrees: the field of view it was turned to
    double nextTap_ = 0.0;        // real time before which no tap is made (lets a tap land)
    double introStart_ = -1.0;    // game time when the intro screen first showed
    double huntStart_ = -1.0;     // game time when the hunt screen first showed
    int mode_ = -1, level_ = -1;  // the level being played, taken when the hunt starts
    bool reported_ = false;
    double quitAt_ = 0.0;     // real time at which the application is asked to quit, once reported
    double walkCheck_ = 0.0;  // game time of the last progress check while walking
    engine::Vec3 walkFrom_{0.0f};
    float sideStep_ = 1.0f;  // "Horizontal" of the current side step
    double sideStepUntil_ = 0.0;
    engine::Ref<HX::GameController> watched_;  // the mission whose alarms are counted
    int shots_ = 0;                            // shots fired (each raises the fire alarm)
    int hits_ = 0;                             // hits that did not start the bullet camera
    std::vector<std::string> pictures_;        // moments already pictured
    double bulletSince_ = -1.0;                // real time the bullet camera has played since
    int scopeFrames_ = 0;                      // frames the scope overlay has been up
};

// Adds the bot to the persistent scene.
void StartAutoPlay(bool windowed, const std::string& shotsDir = {});
// When the run ended (by --frames) before the bot reported an outcome, prints its line with the
// result "unfinished".
void ReportIfUnfinished();

}  // namespace scenes::bot
