/*
 * Hands one registry to the static reflect of each menu component, in a fixed order.
 */
#include "game/menu/MenuTypes.h"

#include "game/menu/AsynLoadingScreen.h"
#include "game/menu/AsynLoadingScreenBase.h"
#include "game/menu/AsynLoadingScreenSlider.h"
#include "game/menu/AvatarSelection.h"
#include "game/menu/DailyReward.h"
#include "game/menu/GameMainMenu.h"
#include "game/menu/GunInfo.h"
#include "game/menu/GunSelection.h"
#include "game/menu/GunSelectionEffect.h"
#include "game/menu/Item_Selecter.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/LevelSelectionSimple.h"
#include "game/menu/MissionSelection.h"
#include "game/menu/ModeSelectionNormal.h"
#include "game/menu/SoundSetting.h"
#include "game/menu/Swipe_LevelType.h"
#include "game/menu/TouchToRotate.h"

namespace furrow {

// A class comes after its base and the classes it holds in its fields.
void registerMenuTypes(TypeRegistry& r) {
    // Stays ahead of the other loading screens, as the ordering rule above asks for bases first. A
    // new component needs its header included and its own call at a place that keeps this rule.
    AsynLoadingScreenBase::reflect(r);
    AsynLoadingScreen::reflect(r);
    AsynLoadingScreenSlider::reflect(r);
    AvatarSelection::reflect(r);
    GameMainMenu::reflect(r);
    ModeSelectionNormal::reflect(r);
    Swipe_LevelType::reflect(r);
    LevelSelectionSimple::reflect(r);
    LevelSelection::reflect(r);
    MissionSelection::reflect(r);
    GunInfo::reflect(r);
    GunSelection::reflect(r);
    TouchToRotate::reflect(r);
    GunSelectionEffect::reflect(r);
    // No header above carries this name; the class is declared through one of the others, as is
    // SettingManager below.
    TruckPlayerSeletion::reflect(r);
    DailyReward::reflect(r);
    SoundSetting::reflect(r);
    SettingManager::reflect(r);
    Item_Selecter::reflect(r);
}

}  // namespace furrow
