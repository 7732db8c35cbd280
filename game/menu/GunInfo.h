#pragma once
// One vehicle of the tractor showroom: its stored id, name, description, price, four stat values,
// the turntable spin of its model, and whether particular levels give (and force) it. The bought
// flag is stored under "Gun" followed by the id; the vehicle "0" is owned from the first start.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

class GunInfo : public Component {
public:
    std::string GunPlayerPrefID;
    std::string GunName;
    std::string GunDesc;
    int GunPrice = 0;
    bool isBought = false;
    glm::vec3 gunRotation{0};
    bool specificUnlock = false;
    std::vector<int> pecificlevels;
    bool lockOthers = false;
    bool unlockedBySpecific = false;
    float damageSliderVal = 0;
    float powerySliderVal = 0;
    float accuracySliderVal = 0;
    float rangeSliderVal = 0;

    int GetBuyState();
    // Stores the bought flag (and saves it) and sets isBought.
    void SetBuyState();
    bool UnlockSpecifically(int currentLevel);

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFrame() override;
};

}  // namespace furrow
