/*
 * Holds one gun's shop data, turns the gun each frame, and sets isBought from the unlock that
 * GameManager keeps under GunPlayerPrefID or from a level that grants the gun.
 */
#include "game/menu/GunInfo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/state/GameManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace furrow {

void GunInfo::onCreated() {
    unlockedBySpecific = false;
    // The flag is only raised here, so a gun whose isBought is already true keeps it even with no
    // stored unlock.
    if (GetBuyState() > 0) isBought = true;
}

void GunInfo::onFrame() {
    if (gunRotation == glm::vec3(0)) return;
    Transform& t = object().transform();
    // gunRotation is in degrees per second: 90 on one axis over a 0.02 second frame gives 1.8
    // degrees. Multiplying on the right below turns the gun about its own axes.
    const glm::vec3 turn = glm::radians(gunRotation * time().delta());
    t.setLocalRotation(t.localRotation() * glm::quat(turn));
}

int GunInfo::GetBuyState() { return GameManager::Instance().GetGunUnlock(GunPlayerPrefID); }

void GunInfo::SetBuyState() {
    GameManager::Instance().SetGunUnlock(GunPlayerPrefID);
    isBought = true;
}

bool GunInfo::UnlockSpecifically(int currentLevel) {
    if (std::find(pecificlevels.begin(), pecificlevels.end(), currentLevel) != pecificlevels.end()) {
        // A listed level records the same unlock as SetBuyState, so a later call with another
        // level clears unlockedBySpecific but leaves isBought true.
        SetBuyState();
        unlockedBySpecific = true;
        return true;
    }
    unlockedBySpecific = false;
    return false;
}

void GunInfo::reflect(TypeRegistry& r) {
    using G = GunInfo;
    r.component<G>("GunInfo")
        .field("GunPlayerPrefID", &G::GunPlayerPrefID)
        .field("GunName", &G::GunName)
        .field("GunDesc", &G::GunDesc)
        .field("GunPrice", &G::GunPrice)
        .field("isBought", &G::isBought)
        .field("gunRotation", &G::gunRotation)
        .field("specificUnlock", &G::specificUnlock)
        .field("pecificlevels", &G::pecificlevels)
        .field("lockOthers", &G::lockOthers)
        .field("unlockedBySpecific", &G::unlockedBySpecific)
        .field("damageSliderVal", &G::damageSliderVal)
        .field("powerySliderVal", &G::powerySliderVal)
        .field("accuracySliderVal", &G::accuracySliderVal)
        .field("rangeSliderVal", &G::rangeSliderVal)
        .operation("GetBuyState", &G::GetBuyState)
        .operation("SetBuyState", &G::SetBuyState)
        .operation("UnlockSpecifically", &G::UnlockSpecifically);
}

}  // namespace furrow
