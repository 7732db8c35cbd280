/*
 * Null-tolerant helpers for the menu components: optional objects may be missing, and the call
 * then does nothing or returns false or nullptr.
 */
#include "game/menu/MenuSupport.h"

#include "engine/app/Application.h"
#include "engine/core/LateBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/audio/SoundManager.h"
#include "game/services/AdmobVantorAds_Multiple.h"

namespace furrow {

void setActive(SceneObject* object, bool active) {
    // Compares the object's own flag, while isActive asks about the whole hierarchy. Under an
    // inactive parent an object can have its flag set, so setActive(true) does nothing and
    // isActive still returns false.
    if (object && object->activeSelf() != active) object->setActive(active);
}

bool isActive(const Ref<SceneObject>& object) {
    SceneObject* o = object.get();
    return o && o->activeInHierarchy();
}

SoundManager& menuSounds(World& world) { return SoundManager::instance(world); }

// Through the manager's handle: the one kept across loads, not a copy a later scene made.
void callAds(World&, const char* operation) { callOperation(AdmobVantorAds_Multiple::instance.get(), operation); }

bool openLink(World& world, const std::string& url) {
    Application* app = world.service<Application>();
    if (!app) {
        log::warn("no application service: the link is not opened");
        return false;
    }
    return app->openLink(url);
}

bool openStorePage(World& world) {
    Application* app = world.service<Application>();
    return app && app->openStorePage();
}

Image* imageOf(const Ref<Button>& button) {
    Button* b = button.get();
    return b ? b->get<Image>() : nullptr;
}

void moveTo(SceneObject* object, const SceneObject* target) {
    if (!object || !target) return;
    // Widgets sit by their layouts: centre the object's rectangle on the target's.
    RectLayout* layout = object->get<RectLayout>();
    const RectLayout* targetLayout = target->get<RectLayout>();
    if (layout && targetLayout) {
        // Shifting by the difference of the centres aligns widgets of different sizes and anchors.
        // With centres at (30, 10) and (100, 40) the anchored position grows by (70, 30).
        layout->anchoredPosition += targetLayout->rect().centre() - layout->rect().centre();
        return;
    }
    // Reached when either object lacks a layout; world positions are then the common ground.
    object->transform().setPosition(target->transform().position());
}

}  // namespace furrow
