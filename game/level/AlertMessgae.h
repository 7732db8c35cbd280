#pragma once
// The tool detector behind the tractor: a body tagged "attach" entering its trigger volume makes
// the objective panel say on which side tools are attached. Only an object whose name contains
// "ToolDetector" speaks.
#include "engine/core/Component.h"

namespace furrow {

class AlertMessgae : public Component {
public:
    static constexpr const char* message = "Attach Tool on ' BACK ' Side of Tractor";

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
