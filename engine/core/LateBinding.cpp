/*
 * Looks up components by registered class name and reaches their operations and fields by name,
 * through the registry of the world they live in. Calls, reads and writes start from the target's
 * runtime class as classOf gives it, so a caller needs only a Component pointer. A null target is
 * quietly ignored, while a missing field or a failed call is logged with the object's path.
 */
#include "engine/core/LateBinding.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

Component* componentByClass(const SceneObject& object, std::string_view className) {
    const TypeRegistry& registry = object.world().registry();
    const ClassInfo* info = registry.find(className);
    if (!info) return nullptr;
    // A destroyed component can still be in the list, so it is passed over and a later live one of
    // the class can match.
    for (const auto& c : object.components())
        if (!c->isDestroyed() && registry.isInstance(*c, *info)) return c.get();
    return nullptr;
}

Component* findComponentByClass(const World& world, std::string_view className) {
    // An unknown name ends here, before the walk repeats the same failing lookup on each object.
    if (!world.registry().find(className)) return nullptr;
    Component* found = nullptr;
    // found is assigned at each active object visited, so the walk has to end when the visitor
    // returns true, or a later object would overwrite the match.
    world.visitObjects([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return false;
        found = componentByClass(o, className);
        return found != nullptr;
    });
    return found;
}

Value callOperation(Component* target, std::string_view operation, std::span<const Value> args) {
    if (!target) return {};
    const TypeRegistry& registry = target->world().registry();
    const ClassInfo* info = registry.classOf(*target);
    if (!info) return {};
    std::string error;
    Value result = registry.call(*info, target, operation, args, error);
    if (!error.empty()) log::error("call to {} on \"{}\" failed: {}", operation, target->object().path(), error);
    return result;
}

Value readField(const Component* target, std::string_view field) {
    if (!target) return {};
    const TypeRegistry& registry = target->world().registry();
    const ClassInfo* info = registry.classOf(*target);
    const FieldInfo* f = info ? registry.findField(*info, field) : nullptr;
    if (!f) {
        log::error("\"{}\" has no field {}", target->object().path(), field);
        return {};
    }
    return f->read(target, registry);
}

bool writeField(Component* target, std::string_view field, const Value& value) {
    if (!target) return false;
    const TypeRegistry& registry = target->world().registry();
    const ClassInfo* info = registry.classOf(*target);
    const FieldInfo* f = info ? registry.findField(*info, field) : nullptr;
    // An empty error means success, so a missing field and a refused value share the log line and
    // the false result.
    std::string error = f ? f->write(target, value, registry) : "no such field";
    if (!error.empty()) log::error("writing {} on \"{}\" failed: {}", field, target->object().path(), error);
    return error.empty();
}

}  // namespace furrow
