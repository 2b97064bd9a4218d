/*
 * Fills the briefing labels from a StartMessage and hides the panel again when the start button is
 * clicked. Show activates the panel, and the handler wired in Start leads to OnStartClick, which
 * closes it. Each label is optional, so an unset one is skipped.
 */
#include "mission/MissionStart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace HX {

void MissionStart::Start() {
    if (auto* button = startButton.get()) {
        // Clearing first keeps a single handler on the button, so one click cannot run
        // OnStartClick twice.
        button->onClick.RemoveAll();
        button->onClick.Add([self = engine::Ref<MissionStart>(this)] {
            if (auto* panel = self.get()) panel->OnStartClick();
        });
    }
}

std::string MissionStart::FormatTime(float seconds) {
    // Components of a time span: whole minutes and the seconds left over, both toward zero.
    const double s = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), -1e12, 1e12) : 0.0;
    // The clamp keeps this cast within range. For example, 125.9 becomes 125, which splits into 2
    // and 5 and reads "02 : 05"; a NaN or infinite time counts as 0.
    const long long total = static_cast<long long>(std::trunc(s));
    return engine::text::FormatPadded(static_cast<double>(total / 60), 2) + " : " +
           engine::text::FormatPadded(static_cast<double>(total % 60), 2);
}

void MissionStart::Show(const StartMessage& message) {
    gameObject()->SetActive(true);
    if (auto* t = Detail.get()) t->text = message.detail;
    if (auto* t = title.get()) t->text = message.title;
    if (auto* t = enemy.get()) t->text = engine::text::FormatPattern(message.enemy, "00");
    if (auto* t = time.get()) t->text = FormatTime(message.time);
}

void MissionStart::OnStartClick() {
    engine::Time::SetTimeScale(1.0);
    gameObject()->SetActive(false);
}

}  // namespace HX
