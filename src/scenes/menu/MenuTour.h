#pragma once
// The guided menu tour as content (content/tutorials.xml) and its parts in the menu scene: the
// three invisible blockers, the pulsing indicator, the hint labels and the MainMenuTutorial with
// one TutorialStep per step. Objects are named by path in the built menu, e.g.
// "MenuCanvas/Screens/MainScreen/Play".
//
//   <Tutorials>
//     <Hints><Hint><Name/><Parent/><Text/><Anchor/><Position/><Size/><Points/></Hint></Hints>
//     <Tours><Tour><Name/><LevelIndex/><RequiredPrice/>
//       <Steps><Step><Name/><nextStepTime/><panel/><button/><hint/><disableObject/>
//                    <IsScroller/><singleBlocker/></Step></Steps>
//     </Tour></Tours>
//   </Tutorials>
//
// A hint is a label the menu builds under its Parent (a path inside MenuCanvas), placed by
// Anchor, Position and Size in canvas units; Points (left, right, up or down) adds an arrow on
// that side. A step's hint names such a label by its path.

#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine::ui {
class RectTransform;
}

namespace scenes::menu {

inline constexpr const char* kTutorialsResource = "tutorials.xml";

struct TourHint {
    std::string Name, Parent, Text;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0.0f, 0.0f};  // canvas units from the anchor
    engine::Vec2 size{600.0f, 100.0f};  // canvas units [> 0]
    std::string Points;                 // "", left, right, up or down
    int line = 0;
};

struct TourStep {
    std::string Name;
    float nextStepTime = 0.3f;  // seconds [>= 0]
    std::string panel, button, hint, disableObject;
    bool IsScroller = false;
    bool singleBlocker = false;  // without it the step needs a panel
    int line = 0;
};

struct Tour {
    std::string Name;
    int LevelIndex = 0;     // [>= 0]
    int RequiredPrice = 0;  // cash [>= 0]
    std::vector<TourStep> steps;
    int line = 0;
};

struct TourContent {
    std::string file;
    std::vector<TourHint> hints;
    std::vector<Tour> tours;
};

// False with every problem, one a line, as "file:line: ..." when the text is not a sound tour file.
bool ParseTourContent(const std::string& xml, const std::string& file, TourContent& out, std::string& error);
// Reads content/tutorials.xml once; a missing or bad file is logged and gives no tours.
const TourContent* LoadTourContent();

// Builds the tour into the menu being built, over `canvas` (MenuCanvas) and `topBar`. Without
// content no tour component is made, so a broken file never marks the tour as done.
void AddMenuTour(engine::ui::RectTransform& canvas, engine::ui::RectTransform& topBar);

}  // namespace scenes::menu
