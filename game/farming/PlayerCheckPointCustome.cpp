/*
 * Turns the vehicle's contacts into effects and sounds. Trigger contacts with the wanted tag are
 * taken as checkpoints, while collisions with the two body tags only play a sound. Both paths
 * reach the sound manager through playSound, by class and operation name, but delayCounter limits
 * the collision path alone.
 */
#include "game/farming/PlayerCheckPointCustome.h"

#include "engine/core/LateBinding.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

namespace {
void playSound(World& world, const char* operation) {
    callOperation(findComponentByClass(world, "SoundManager"), operation, {Value(false)});
}
}  // namespace

// Hits in the first two seconds stay silent, and a delayCounter set in the scene is overwritten
// here.
void PlayerCheckPointCustome::onFirstFrame() {
    delayCounter = static_cast<float>(time().gameTime()) + hitSoundInterval;
}

void PlayerCheckPointCustome::onTriggerEntered(Collider& other) {
    SceneObject& checkPoint = other.object();
    if (checkPoint.tag() != tagtoDetect) return;
    // Hidden at once, because the object itself lives on until the delayed destroy below.
    checkPoint.setActive(false);
    if (!checkPointParticles.empty()) {
        const std::size_t pick = world().random().index(checkPointParticles.size());
        if (SceneObject* effect = checkPointParticles[pick].get()) effect->setActive(true);
    }
    playSound(world(), "PlayPickUpSound");
    world().destroy(checkPoint, checkPointLifetime);
}

// A true answer also claims the turn. A hit at 10 s moves the limit to 12, so one at 11.5 is
// silent and one at 12 plays.
bool PlayerCheckPointCustome::hitSoundDue() {
    const float now = static_cast<float>(time().gameTime());
    if (now < delayCounter) return false;
    delayCounter = now + hitSoundInterval;
    return true;
}

void PlayerCheckPointCustome::onCollided(Collider& other) {
    const std::string& tag = other.object().tag();
    // The tag is tested first, so bumping into anything else doesn't use up the interval.
    if (tag == "male" && hitSoundDue()) playSound(world(), "PlayHitSound");
    if (tag == "female" && hitSoundDue()) playSound(world(), "PlayHitSoundsFemale");
}

void PlayerCheckPointCustome::ShowWinParticles(bool enable) {
    for (const Ref<SceneObject>& p : winParticles)
        if (SceneObject* effect = p.get()) effect->setActive(enable);
}

void PlayerCheckPointCustome::reflect(TypeRegistry& r) {
    r.component<PlayerCheckPointCustome>("PlayerCheckPointCustome")
        .field("tagtoDetect", &PlayerCheckPointCustome::tagtoDetect)
        .field("checkPointParticles", &PlayerCheckPointCustome::checkPointParticles)
        .field("winParticles", &PlayerCheckPointCustome::winParticles)
        .field("delayCounter", &PlayerCheckPointCustome::delayCounter)
        .operation("ShowWinParticles", &PlayerCheckPointCustome::ShowWinParticles);
}

}  // namespace furrow
