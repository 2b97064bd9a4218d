/*
 * Builds the daily reward popup: a claim window over a shade, one hidden picture per day of the
 * cycle, and a column of test buttons. The DailyRewardClaim component sits on the shade, so
 * switching that one object shows or hides the whole popup. Its rewards, fallbackRewards and
 * grants lists are filled side by side from the meta content, and one index means the same day in
 * all three. The claim state lives on a separate object, which hiding the popup does not switch
 * off.
 */
#include "scenes/prefabs/DailyPopup.h"

#include "meta/DailyReward.h"
#include "meta/MetaData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/MetaPanelKit.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using namespace scenes::meta;

// Built hidden, so that no picture shows until the popup picks one. `day` is the number the player
// reads, counted from 1.
engine::GameObject* RewardPicture(ui::RectTransform* parent, const std::string& name, int day,
                                  const std::string& caption, HX::MetaPicture picture) {
    ui::RectTransform* rect = ui::CreateElement(name, parent, {{0.5f, 0.5f}, {0, 0}, {700, 420}});
    Label("Day", rect, "DAY " + std::to_string(day), 44, kDim, {{0.5f, 1.0f}, {0, -30}, {600, 60}}, true);
    ui::CreateImage("Glow", rect, ui::UiSprites::Disc(), engine::Color(0.98f, 0.80f, 0.30f, 0.18f),
                    {{0.5f, 0.5f}, {0, 10}, {300, 300}});
    ui::Image* icon = ui::CreateImage("Icon", rect, Picture(picture), engine::Color::White(),
                                      {{0.5f, 0.5f}, {0, 10}, {230, 230}});
    icon->preserveAspect = true;
    Label("Caption", rect, caption, 56, kGold, {{0.5f, 0.0f}, {0, 40}, {680, 80}}, true);
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
}

// `handler` is a pointer to a DailyRewardClaim method, called through the reference only while the
// popup still exists.
template <class H>
ui::Button* DebugButton(ui::RectTransform* column, const char* name, const char* caption, float y,
                        HX::Reward::DailyRewardClaim* popup, H handler) {
    ui::Button* b = ui::CreateButton(name, column, ui::UiSprites::Button(), kTile, caption,
                                     {{0.5f, 1.0f}, {0, y}, {180, 70}}, 28);
    b->onClick.Add([ref = engine::Ref<HX::Reward::DailyRewardClaim>(popup), handler] {
        if (auto* p = ref.get()) (p->*handler)();
    });
    return b;
}

}  // namespace

HX::Reward::DailyRewardClaim* MakeDailyRewardPopup(ui::RectTransform* parent, const std::string& name) {
    engine::GameObject::Create("DailyRewardState")->AddComponent<HX::Reward::DailyReward>();

    ui::RectTransform* window = ModalWindow(name, parent, {1100, 760});
    engine::GameObject* shade = window->transform()->parent()->gameObject();
    auto* popup = shade->AddComponent<HX::Reward::DailyRewardClaim>();

    // First among the buttons: the one a claim greys out.
    ui::Button* claim = ui::CreateButton("Claim", window, ui::UiSprites::Button(), kMoss, "CLAIM",
                                         {{0.5f, 0.0f}, {0, 100}, {440, 124}}, 54);
    claim->onClick.Add([ref = engine::Ref<HX::Reward::DailyRewardClaim>(popup)] {
        if (auto* p = ref.get()) p->OnClaimReward();
    });
    Label("Title", window, "DAILY REWARD", 68, kInk, {{0.5f, 1.0f}, {0, -80}, {900, 100}}, true);

    ui::RectTransform* pictures = ui::CreateElement("Rewards", window, {{0.5f, 0.5f}, {0, 40}, {700, 420}});
    const HX::MetaData& content = HX::MetaContent();
    for (size_t i = 0; i < content.dailyRewards.size(); ++i) {
        const HX::ClaimReward& r = content.dailyRewards[i];
        const int day = static_cast<int>(i) + 1;
        popup->rewards.emplace_back(
            RewardPicture(pictures, "Reward_" + std::to_string(i), day, r.title, r.grant.picture));
        // Only a day that grants DinoMode gets a second picture, for when that mode is already
        // open. Other days push null rather than nothing, so that the index still lines up: with
        // DinoMode on the third day, the first three entries are null, null, picture.
        popup->fallbackRewards.emplace_back(r.grant.kind == HX::MetaRewardKind::DinoMode
                                                ? RewardPicture(pictures, "Fallback_" + std::to_string(i),
                                                                day, r.fallbackTitle, r.fallback.picture)
                                                : nullptr);
        popup->grants.push_back(r);
    }

    ui::Button* close = CloseButton(window);
    close->onClick.Add([ref = engine::Ref<HX::Reward::DailyRewardClaim>(popup)] {
        if (auto* p = ref.get()) p->OnEnd();
    });

    // The test buttons, in a column down the window's left edge.
    ui::RectTransform* debug = ui::CreateElement("Debug", window, {{0.0f, 0.5f}, {115, 0}, {180, 260}});
    using C = HX::Reward::DailyRewardClaim;
    // Each button is 70 high with its centre 95 below the last, which leaves gaps of 25. The first
    // starts at the top of the column, at 35 - 35 = 0, and the last ends at 225 + 35 = 260, the
    // column's full height.
    DebugButton(debug, "Reset", "RESET", -35, popup, &C::OnResetClick);
    DebugButton(debug, "AdvanceDay", "+1 DAY", -130, popup, &C::OnAdvanceDayClick);
    DebugButton(debug, "AdvanceHour", "+1 HOUR", -225, popup, &C::OnAdvanceHourClick);
    debug->gameObject()->SetActive(DebugButtonsShown());

    shade->SetActive(false);
    return popup;
}

}  // namespace scenes
