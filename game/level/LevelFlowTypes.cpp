#include "game/level/LevelFlowTypes.h"

#include "game/audio/ChangeBgSounds.h"
#include "game/audio/IgnoreAudioLister.h"
#include "game/audio/PlayAuidoDelay.h"
#include "game/audio/PlayButtonPressSound.h"
#include "game/audio/SoundClipChange.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundHelper.h"
#include "game/audio/SoundManager.h"
#include "game/level/CutScenHandler.h"
#include "game/level/GamePlayHandler.h"
#include "game/menu/AsynLoadingScreen.h"
#include "game/menu/AsynLoadingScreenBase.h"
#include "game/menu/AsynLoadingScreenSlider.h"

namespace furrow {

// A base class comes before the classes derived from it.
void registerLevelFlowTypes(TypeRegistry& r) {
    // sound manager and companions
    SoundData::reflect(r);
    SoundManager::reflect(r);
    ChangeBgSounds::reflect(r);
    PlayAuidoDelay::reflect(r);
    PlayButtonPressSound::reflect(r);
    IgnoreAudioLister::reflect(r);
    SoundClipChange::reflect(r);
    SoundHelper::reflect(r);

    // loading screens
    AsynLoadingScreenBase::reflect(r);
    AsynLoadingScreen::reflect(r);
    AsynLoadingScreenSlider::reflect(r);

    // level flow
    GamePlayHandler::reflect(r);
    CutScenHandler::reflect(r);
}

}  // namespace furrow
