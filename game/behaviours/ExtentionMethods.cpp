/*
 * Three independent helpers for text, mesh fading and component copying. The fade is a routine
 * that changes alpha a little each frame and looks its renderer up again after every wait. The
 * component copy works through the type registry, so it carries over only what a class has
 * registered.
 */
#include "game/behaviours/ExtentionMethods.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cctype>

namespace furrow {

bool ExtentionMethods::Contains(const std::string* source, std::string_view value, StringComparison comparisonType) {
    if (!source) return false;
    if (comparisonType == StringComparison::Ordinal) return source->find(value) != std::string::npos;
    auto equal = [](char a, char b) {
        // The casts matter: std::tolower is undefined for a negative char, which bytes above 127
        // can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(source->begin(), source->end(), value.begin(), value.end(), equal) != source->end();
}

Routine ExtentionMethods::FadeOut3D(Ref<SceneObject> t, float targetAlpha, bool enableObject, float duration) {
    SceneObject* o = t.get();
    MeshRenderer* renderer = o ? o->get<MeshRenderer>() : nullptr;
    if (!renderer) co_return;
    // The renderer can be destroyed while the routine waits, so only this handle is kept across
    // frames, not the raw pointer.
    const Ref<MeshRenderer> kept(renderer);
    const float start = renderer->color().a;
    const float difference = targetAlpha - start;
    if (enableObject) o->setActive(false);
    float elapsed = 0;
    while (duration > 0 && elapsed < duration) {
        co_await wait::nextFrame();
        MeshRenderer* r = kept.get();
        if (!r) co_return;
        const float dt = r->time().delta();
        elapsed += dt;
        Color c = r->color();
        // Adds this frame's share of the whole change: going from 1 to 0 over 2 seconds, a frame
        // of 0.5 adds -0.25. The colour is read afresh, so changes made to it elsewhere during the
        // fade are kept.
        c.a += dt * difference / duration;
        r->setColor(c);
    }
    // The last frame usually runs past the duration, so the summed steps miss the target slightly;
    // this sets it exactly. It is also the only step when the duration is 0 or less.
    if (MeshRenderer* r = kept.get()) {
        Color c = r->color();
        c.a = targetAlpha;
        r->setColor(c);
    }
}

Component* ExtentionMethods::CopyComponent(const Component& original, SceneObject& destination) {
    const TypeRegistry& registry = destination.world().registry();
    const ClassInfo* info = registry.classOf(original);
    if (!info) {
        log::error("CopyComponent: the component on \"{}\" is of no registered class", original.object().path());
        return nullptr;
    }
    Component* copy = nullptr;
    // Reuses the first live component whose registered class is exactly the original's, so its
    // values are overwritten. A component of a derived registered class does not match.
    for (const auto& c : destination.components())
        if (!c->isDestroyed() && registry.classOf(*c) == info) { copy = c.get(); break; }
    if (!copy) {
        if (!info->factory) {
            log::error("CopyComponent: {} cannot be added to \"{}\"", info->name, destination.path());
            return nullptr;
        }
        copy = &destination.addComponent(info->factory());
    }
    for (const FieldInfo* field : registry.allFields(*info)) {
        if (field->name == "name" || !field->writable()) continue;
        // A refused value is logged and skipped; the remaining fields are still copied and the
        // component is returned.
        const std::string error = field->write(copy, field->read(&original, registry), registry);
        if (!error.empty()) log::warn("CopyComponent: {}.{} not copied: {}", info->name, field->name, error);
    }
    return copy;
}

}  // namespace furrow
