/*
 * Serves level buttons from scene bindings: it switches the button on its own object, or spawns a
 * locked copy of a template at its own position. Enabling looks up the button and attaches one
 * click listener to it. The bool form of SetInteractable depends on that lookup, while the object
 * form works on the copy's own components.
 */
#include "game/behaviours/ButtonClickEventRunTime.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace furrow {

void ButtonClickEventRunTime::onEnabled() {
    RVideoButton = get<Button>();
    Button* button = RVideoButton.get();
    // listenedTo_ remembers the button already served, so enabling again doesn't add a second
    // listener.
    if (button && listenedTo_.get() != button) {
        button->onClick.addListener([self = Ref<ButtonClickEventRunTime>(this)] {
            if (auto* me = self.get()) me->Button_Click();
        });
        listenedTo_ = button;
    }
}

void ButtonClickEventRunTime::SetInteractable(bool interaction) {
    if (Button* button = RVideoButton.get()) button->interactable = interaction;
    else log::warn("ButtonClickEventRunTime on \"{}\": no button to lock or unlock", object().path());
}

// The template itself is only read. Position comes from this object, and the rotation is set to
// identity whatever the template had.
void ButtonClickEventRunTime::SetInteractable(Ref<SceneObject> InstentiateableLevleBtn) {
    const SceneObject* original = InstentiateableLevleBtn.get();
    if (!original) {
        log::warn("ButtonClickEventRunTime on \"{}\": no template to copy", object().path());
        return;
    }
    SceneObject& copy = world().instantiate(*original);
    copy.transform().setPosition(object().transform().position());
    copy.transform().setRotation(glm::quat(1, 0, 0, 0));
    auto* helper = copy.get<ButtonClickEventRunTime>();
    auto* button = copy.get<Button>();
    // Both parts are checked before either is changed; a copy that lacks one stays in the scene,
    // placed but not locked.
    if (!helper || !button) {
        log::error("ButtonClickEventRunTime on \"{}\": the copy of \"{}\" has no {}; it is left as copied",
                   object().path(), original->name(), helper ? "Button" : "ButtonClickEventRunTime");
        return;
    }
    // Level 0 is a starting value; AddButtonCLickRuntime sets another one.
    helper->levelNumber = 0;
    button->interactable = false;
}

void ButtonClickEventRunTime::reflect(TypeRegistry& r) {
    // SetInteractable is registered twice under one name, and the lambdas pick the overload, since
    // a bare member pointer would be ambiguous.
    r.component<ButtonClickEventRunTime>("ButtonClickEventRunTime")
        .field("RVideoButton", &ButtonClickEventRunTime::RVideoButton)
        .field("levelNumber", &ButtonClickEventRunTime::levelNumber)
        .operationWith<void, bool>("SetInteractable", [](ButtonClickEventRunTime& s, bool on) { s.SetInteractable(on); })
        .operationWith<void, Ref<SceneObject>>("SetInteractable",
                                               [](ButtonClickEventRunTime& s, Ref<SceneObject> t) { s.SetInteractable(t); })
        .operation("AddButtonCLickRuntime", &ButtonClickEventRunTime::AddButtonCLickRuntime)
        .operation("Button_Click", &ButtonClickEventRunTime::Button_Click);
}

}  // namespace furrow
