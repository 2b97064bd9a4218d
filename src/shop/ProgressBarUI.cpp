/*
 * Fills a titled bar and its percentage text from one shared fraction, so 3 of 4 gives 75 %.
 */
#include "shop/ProgressBarUI.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void ProgressBarUI::Show(const std::string& _title, float current, float max) {
    gameObject()->name = _title;
    if (auto* t = title.get()) t->text = _title;
    const float fraction = max > 0.0f ? current / max : 0.0f;
    // Only the bar is clamped: 5 of 4 fills it completely while the text reads 125 %.
    if (auto* f = filler.get()) f->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
    if (auto* r = ratio.get()) r->text = engine::text::FormatPattern(fraction * 100.0, "00") + " %";
}

}  // namespace HX
