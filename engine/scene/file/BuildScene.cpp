/*
 * Turns a compiled ScenePlan into live objects and components in a Scene that is not yet running.
 * Plan values name objects and components by index, so the build first creates everything into two
 * tables that share the plan's indices, and only then writes fields, looking references up in
 * those tables. Objects are created in plan order because a child needs its parent's pointer. A
 * field write that fails becomes a SceneError in the returned list, and the build carries on with
 * the next field.
 */
#include "engine/scene/SceneFile.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/file/Plan.h"

#include <cassert>
#include <cstdint>

namespace furrow {

namespace {

// Recursively turns one plan value into a runtime Value. Object and component indices are looked
// up in the tables, which must therefore be completely filled before the first call. A record
// pairs each name with the item at the same position.
Value realize(const scenefile::PlanValue& v, const std::vector<SceneObject*>& objects,
              const std::vector<Component*>& components) {
    using Kind = scenefile::PlanValue::Kind;
    switch (v.kind) {
        case Kind::Constant: return v.constant;
        case Kind::Object: return Value(Ref<SceneObject>(objects[static_cast<std::size_t>(v.index)]));
        case Kind::Component: return Value(Ref<Component>(components[static_cast<std::size_t>(v.index)]));
        case Kind::List: {
            ValueList list;
            list.reserve(v.items().size());
            for (const auto& item : v.items()) list.push_back(realize(item, objects, components));
            return Value(std::move(list));
        }
        case Kind::Record: {
            RecordValue record;
            record.type = v.record();
            record.fields.reserve(v.items().size());
            for (std::size_t i = 0; i < v.items().size(); ++i)
                record.fields.emplace_back(v.names()[i], realize(v.items()[i], objects, components));
            return Value(std::move(record));
        }
    }
    return {};
}

}  // namespace

std::vector<SceneError> buildScene(const ScenePlan& plan, Scene& scene, std::vector<SceneObject*>* keep,
                                   const std::vector<std::size_t>& leaveOut) {
    assert(!scene.isRunning() && "scenes are built detached, before they start");
    const scenefile::Unit& unit = plan.data().unit;
    const TypeRegistry& registry = scene.world().registry();
    // Left out objects and components stay null here, so references to them realize as none.
    std::vector<SceneObject*> objects(unit.objects.size());
    std::vector<Component*> components(unit.components.size());

    // What is left out: the named objects and, as a parent comes before its children, every
    // object whose parent is left out.
    std::vector<char> skip;
    // An empty skip means nothing is left out, and indices past the end are ignored. One forward
    // pass covers whole subtrees: with parents -1, 0, 1 and object 0 left out, object 1 is marked
    // through 0, then object 2 through 1.
    if (!leaveOut.empty()) {
        skip.assign(unit.objects.size(), 0);
        for (std::size_t i : leaveOut)
            if (i < skip.size()) skip[i] = 1;
        for (std::size_t i = 0; i < unit.objects.size(); ++i)
            if (const int parent = unit.objects[i].parent; parent >= 0 && skip[static_cast<std::size_t>(parent)]) skip[i] = 1;
    }
    const auto made = [&skip](std::size_t i) { return skip.empty() || !skip[i]; };

    // Each object's children counted first, so its child list is made to size once.
    std::vector<std::uint32_t> childCounts(unit.objects.size(), 0);
    for (std::size_t i = 0; i < unit.objects.size(); ++i)
        if (const int parent = unit.objects[i].parent; parent >= 0 && made(i)) ++childCounts[static_cast<std::size_t>(parent)];

    // Objects and components first, so references can point anywhere; nothing runs yet.
    for (std::size_t i = 0; i < unit.objects.size(); ++i) {
        // An object that is made never has a left out parent, as skipping spreads downwards, so
        // the parent lookup below finds a pointer already stored.
        if (!made(i)) continue;
        const scenefile::PlanObject& p = unit.objects[i];
        SceneObject& o = scene.createObject(p.name, p.parent >= 0 ? objects[static_cast<std::size_t>(p.parent)] : nullptr);
        objects[i] = &o;
        o.reserve(childCounts[i], static_cast<std::size_t>(p.componentCount));
        if (p.tag != "Untagged") o.setTag(p.tag);
        if (!p.active) o.setActive(false);
        if (p.position != glm::vec3(0)) o.transform().setLocalPosition(p.position);
        if (p.rotation != glm::quat(1, 0, 0, 0)) o.transform().setLocalRotation(p.rotation);
        if (p.scale != glm::vec3(1)) o.transform().setLocalScale(p.scale);
        // An object's components are one contiguous run of the unit's list: firstComponent 5 with
        // componentCount 2 means entries 5 and 6.
        for (int c = p.firstComponent; c < p.firstComponent + p.componentCount; ++c) {
            const scenefile::PlanComponent& pc = unit.components[static_cast<std::size_t>(c)];
            std::unique_ptr<Component> component = pc.type->factory();
            if (!pc.enabled) component->setEnabled(false);
            components[static_cast<std::size_t>(c)] = &o.addComponent(std::move(component));
        }
        if (keep && p.keep) keep->push_back(&o);
    }

    std::vector<SceneError> errors;
    for (std::size_t c = 0; c < unit.components.size(); ++c) {
        const scenefile::PlanComponent& pc = unit.components[c];
        if (!components[c]) continue;  // left out
        void* self = static_cast<void*>(components[c]);
        for (const scenefile::FieldEntry& f : pc.fields) {
            // A constant is written straight from the plan; anything else goes through realize,
            // which builds a new Value with the indices replaced by references.
            std::string error = f.value.isConstant() ? f.field->write(self, f.value.constant, registry)
                                                     : f.field->write(self, realize(f.value, objects, components), registry);
            if (!error.empty())
                errors.push_back({*pc.origin->file, pc.origin->pointer + "/fields/" + f.field->name, 0, 0,
                                  pc.type->name + "." + f.field->name + ": " + error, ""});
        }
    }
    return errors;
}

}  // namespace furrow
