/*
 * Runs the consent dialog from the first frame to the scene switch. onFirstFrame starts analytics
 * and either shows the dialog or, if an acceptance is stored, goes straight on; Yes and No both
 * end in goOn, which hides the dialog and loads the next scene. The answered_ flag keeps a second
 * tap from starting a second load.
 */
#include "game/services/ConsentScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"
#include "sdk/analytics/Analytics.h"

namespace furrow {

void ConsentScript::onFirstFrame() {
    if (sdk::Analytics* analytics = world().service<sdk::Analytics>()) analytics->initialize();
    // The first child, if there is one, replaces a dialog set through the field.
    if (object().childCount() > 0) dialog = object().child(0);
    const Preferences* prefs = GameManager::attachedPreferences();
    // No() serves as the way past the dialog: it goes on without writing, and the acceptance is
    // already stored. Without a preferences store the dialog is shown.
    if (prefs && prefs->getInt(keyIsFirstTime, 0) != 0) No();
    else setActive(dialog, true);
}

void ConsentScript::Yes() {
    if (answered_) return;
    {
        // The scope closes before goOn(), so, unless an outer OneSave is open, the save is made
        // before the scene load is requested.
        GameManager::OneSave save;  // the answer outlives the scene switch and a crash
        if (Preferences* prefs = GameManager::attachedPreferences()) prefs->setInt(keyIsFirstTime, 1);
    }
    goOn();
}

void ConsentScript::No() {
    if (answered_) return;
    goOn();
}

void ConsentScript::goOn() {
    // Set before the load is requested, so a tap arriving meanwhile is ignored.
    answered_ = true;
    setActive(dialog, false);
    SceneLoader* loader = world().service<SceneLoader>();
    if (!loader) {
        log::error("ConsentScript on \"{}\": this world has no scene loader; scene {} is not loaded", object().path(),
                   nextSceneIndex);
        return;
    }
    if (!loader->load(nextSceneIndex)) answered_ = false;  // refused (logged): the dialog may answer again
}

void ConsentScript::openPrivacyPolicy() { openLink(world(), PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { openLink(world(), TermConditionsLink); }

void ConsentScript::reflect(TypeRegistry& r) {
    using C = ConsentScript;
    r.component<C>("ConsentScript")
        .field("nextSceneIndex", &C::nextSceneIndex)
        .field("PrivacyPolicyLink", &C::PrivacyPolicyLink)
        .field("TermConditionsLink", &C::TermConditionsLink)
        .field("dialog", &C::dialog)
        .operation("Yes", &C::Yes)
        .operation("No", &C::No)
        .operation("openPrivacyPolicy", &C::openPrivacyPolicy)
        .operation("openTermPolicy", &C::openTermPolicy);
}

void Consent_LogoScreen::reflect(TypeRegistry& r) { r.component<Consent_LogoScreen>("Consent_LogoScreen"); }

}  // namespace furrow
