#pragma once
// The zone over a field. When the player's vehicle drives in, the tool is lowered and the speed
// capped; when it drives out, the tool is raised and the speed restored. During attaching,
// detaching and parking tasks the zone only shows the current objective again.
#include "engine/core/Component.h"
#include "game/state/LevelRecords.h"

#include <string>

namespace furrow {

class TypeRegistry;

class FieldAreaTrigger : public Component {
public:
    std::string playerTag = "Player";
    CustomeEventonActionComplete OntriggerEnter;
    CustomeEventonActionComplete OntriggerExit;

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
    void onTriggerLeft(Collider& other) override;

private:
    void showOwnMesh(bool show);
};

}  // namespace furrow
