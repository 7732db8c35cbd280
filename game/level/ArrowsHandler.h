#pragma once
// The guide arrows of the gameplay scene: four groups, of which each Enable call shows (or hides)
// one and hides the other three, so at most one group is ever shown. Enabling the handler shows
// the tool arrows.
#include "engine/core/Component.h"

namespace furrow {

class ArrowsHandler : public Component {
public:
    Ref<SceneObject> toolsArows;
    Ref<SceneObject> levelArrows;
    Ref<SceneObject> parkingArrows;
    Ref<SceneObject> wareHouseArrows;

    // The stored handler; when none is stored, or it was destroyed, the first active one in the
    // loaded scenes is looked up and stored (nullptr when there is none).
    static ArrowsHandler* instance();

    void EnableToolsArrows(bool enable);
    void EnableLevelsArrows(bool enable);
    void EnableWareHousesArrows(bool enable);
    void EnableParkingArrows(bool enable);

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDestroyed() override;

private:
    // Shows `shown` as asked and hides the other groups.
    void showOnly(const Ref<SceneObject>& shown, bool enable);

    static Ref<ArrowsHandler> _instance;
};

}  // namespace furrow
