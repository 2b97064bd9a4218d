/*
 * Writes a current and a full amount into a row's text and bar, with every Show overload ending in
 * SetValue; 5 of 10 gives "05 / 10" and a bar at 0.5.
 */
#include "menu/UIDetail.h"

#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void UIDetail::Show(float min, float max) {
    SetValue(min, max, nullptr, nullptr);
    engine::Log::Debug("mIN" + engine::text::ShortestDecimal(min) +
                       "\b Max :" + engine::text::ShortestDecimal(max));
}

void UIDetail::SetValue(float min, float max, const std::string* name, const engine::ui::SpritePtr* picture) {
    if (auto* label = value.get())
        label->text = engine::text::FormatPattern(min, "00") + " / " + engine::text::FormatPattern(max, "00");
    // An empty clip size shows an empty bar rather than a division by zero.
    if (auto* bar = fill.get()) bar->fillAmount = max != 0.0f ? min / max : 0.0f;
    // A null name or picture means "leave as it is", so the short Show overloads keep the title
    // and icon set earlier.
    if (name)
        if (auto* label = title.get()) label->text = *name;
    if (picture)
        if (auto* image = icon.get()) image->sprite = *picture;
}

void UIDetail::SetText(engine::ui::Text* _title, engine::ui::Text* _value) {
    title = _title;
    value = _value;
}

}  // namespace HX
