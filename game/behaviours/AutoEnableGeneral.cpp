/*
 * Acts once per enabling and does not undo it: the target stays switched off when this component
 * is disabled.
 */
#include "game/behaviours/AutoEnableGeneral.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoEnableGeneral::onEnabled() {
    // Copied on each enabling, so a changed `component` is followed and a value the scene gave to
    // `behaviour` is overwritten.
    behaviour = component;
    Component* target = behaviour.get();
    if (!target) {
        log::error("AutoEnableGeneral on \"{}\": no component to switch off; set its 'component' field",
                   object().path());
        return;
    }
    log::info("AutoEnableGeneral switches off a component of \"{}\"", target->object().name());
    target->setEnabled(false);
}

void AutoEnableGeneral::reflect(TypeRegistry& r) {
    r.component<AutoEnableGeneral>("AutoEnableGeneral")
        .field("component", &AutoEnableGeneral::component)
        .field("behaviour", &AutoEnableGeneral::behaviour);
}

}  // namespace furrow
