#pragma once
// On a tool's working volume (active only while the tool works): each physics step it marks the
// volume's footprint (its BoxCollider's x and z extent) on the FieldPaint of the field below.
#include "engine/core/Component.h"
#include "game/farming/FieldPaint.h"

namespace furrow {

class TypeRegistry;

class FieldPainter : public Component {
public:
    FieldWorkState state = FieldWorkState::Ploughed;

    // One stamp now; returns the samples it changed (0 off every field).
    int paint();

    static void reflect(TypeRegistry& registry);

protected:
    void onPhysicsStep() override { paint(); }
};

}  // namespace furrow
