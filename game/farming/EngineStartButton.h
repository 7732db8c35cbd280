#pragma once
// The ignition button. The player's vehicle cannot be driven until the button has been held for
// `delay` seconds: each time the button is enabled it disables the active player vehicle's
// controller; holding it turns the key and runs the starter, releasing early starts over, and a
// full hold enables the vehicle, switches its engine sound on and fires onComplete.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

class Animator;
class AudioSource;
class Image;
class TypeRegistry;

class EngineStartButton : public Component, public PointerHandler {
public:
    Ref<Animator> engineKeyAnim;  // triggers "on" and "off"
    Ref<Image> filler;            // radial fill of the hold time left
    Ref<AudioSource> engineSound;  // the starter
    bool startTingEngine = false;  // held
    float delay = 3;               // hold time that starts the engine
    float delayCounter = 3;        // hold time left
    SceneEvent onComplete;

    void PointerDown();
    void PointerUp();
    // Enables the active player vehicle and switches its engine sound on.
    void OnPlayerVehicles();

    void onPointerPressed(const PointerEvent&) override { PointerDown(); }
    void onPointerReleased(const PointerEvent&) override { PointerUp(); }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;
};

}  // namespace furrow
