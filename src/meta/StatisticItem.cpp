/*
 * Fills a statistics tile from its own copy of an entry. Set stores the entry before it calls
 * SetData, which skips widgets that are not linked and can also be started as a registered
 * operation.
 */
#include "meta/StatisticItem.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void StatisticItem::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("SetData", &StatisticItem::SetData);
}

void StatisticItem::Set(const Statistic::Item& entry) {
    item = entry;
    hasItem = true;
    SetData();
}

void StatisticItem::SetData() {
    if (!hasItem) return;
    if (auto* t = title.get()) t->text = item.Title;
    if (auto* t = detail.get()) t->text = item.Detail;
    if (auto* t = count.get()) t->text = engine::text::FormatPattern(item.Count, "00");
    // An entry without an icon leaves the present sprite.
    if (auto* i = icon.get(); i && item.Icon) i->sprite = item.Icon;
}

}  // namespace HX
