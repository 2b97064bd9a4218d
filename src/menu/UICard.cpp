/*
 * Draws one level card from the controller's data whenever the card is enabled, and turns a click
 * on it into the selected level. The card's place among its siblings is its level number, which
 * picks the level record, and that record picks the animal and the map. The locked and selected
 * looks are worked out from the controller's state at that moment, so a later change shows only
 * after another Refresh.
 */
#include "menu/UICard.h"

#include "core/Controller.h"
#include "menu/SoundController.h"
#include "menu/UIScreenHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace HX::UI {

void UICard::OnEnable() {
    Refresh();
}

void UICard::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnLevelClick", &UICard::OnLevelClick);
}

void UICard::Refresh() {
    Controller* game = Controller::Instance;
    if (!game) return;
    engine::ui::Image* icon = CardIcon.get();
    // Must come before the picture is replaced below; otherwise a later Refresh could take an
    // animal's picture for the starting one.
    if (!startIcon && icon) startIcon = icon->sprite;
    LevelNO = gameObject()->transform()->GetSiblingIndex();
    const HX::Level& level = game->getCurrentLevel(game->SelectedMode, LevelNO);
    const Card& card = game->GetCard(level.Card);
    if (auto* t = CardName.get()) t->text = card.Name;
    if (auto* t = LevelText.get()) t->text = std::to_string(LevelNO + 1);
    const auto& envs = game->Environments();
    if (auto* t = MapName.get(); t && !envs.empty()) {
        const int n = static_cast<int>(envs.size());
        // The double remainder keeps the index in range for negative ids too: with 3 maps, MapID 7
        // gives 1 and MapID -1 gives 2.
        t->text = envs[((level.MapID % n) + n) % n].Name;
    }
    const bool dinosaur = level.Card == static_cast<int>(CardType::Dinosaur);
    if (icon) {
        if (dinosaur) {
            icon->sprite = startIcon;
        } else if (engine::ImagePtr picture = card.Icon()) {
            icon->sprite = engine::ui::Sprite::Create(picture, "CardIcons/" + card.Name);
        }
    }
    // Both numbers count from zero and the frontier itself is open: an UnlockLevel of 2 leaves
    // cards 0, 1 and 2 playable.
    const bool isLocked = LevelNO > game->UnlockLevel();
    const bool isSelected = LevelNO == game->SelectedLevel;
    if (auto* o = locked.get()) o->SetActive(isLocked);
    if (auto* o = selector.get()) o->SetActive(isSelected);
    // Locked is tested first, so a selected card beyond the frontier still gets the locked
    // backgrounds.
    if (auto* bg = mainBG.get())
        bg->sprite = isLocked ? mainLocked : isSelected ? mainSelected : mainCompleted;
    if (auto* bg = blockBG.get())
        bg->sprite = isLocked ? blockLocked : isSelected ? blockSelected : blockCompleted;
    // A card without a picture keeps the size it was given.
    if (icon && icon->sprite) {
        icon->SetNativeSize();
        engine::ui::RectTransform* rect = icon->rectTransform();
        // Uses the width SetNativeSize has just set: a picture 300 wide is placed at x = 150.
        rect->SetAnchoredPosition({rect->sizeDelta().x * 0.5f, 0.0f});
        if (dinosaur) rect->SetSizeDelta({rect->sizeDelta().x, dinosaurHeight});
    }
    gameObject()->transform()->SetLocalScale(engine::Vec3(isSelected ? 1.0f : 0.9f));
    if (engine::GameObject* video = WatchVideoToUnlockLevel.get()) {
        // The first card puts the offer away; the card after the selected one takes it.
        if (LevelNO == 0) video->SetActive(false);
        if (LevelNO == game->SelectedLevel + 1) {
            video->transform()->SetParent(gameObject()->transform(), false);
            if (auto* rect = engine::ui::RectTransform::Of(video)) rect->SetAnchoredPosition({0.0f, 0.0f});
            video->transform()->SetLocalScale(engine::Vec3(1.0f));
            video->SetActive(true);
        }
    }
}

void UICard::OnLevelClick() {
    // Refresh last set this flag, so the click follows the state the player sees on the card.
    if (const engine::GameObject* o = locked.get(); o && o->activeSelf()) return;
    Controller* game = Controller::Instance;
    if (!game) return;
    game->SelectedLevel = LevelNO;
    if (auto* sound = SoundController::Instance) sound->Click(0);
    if (auto* menu = UIScreenHandler::Instance) menu->SetScreen(UIScreenHandler::ScreenType::Weapon);
}

}  // namespace HX::UI
