#pragma once
// Small helpers shared by the menu's components: showing and hiding optional scene objects, the
// scene's sound manager, ad requests made by name (skipped while the scene has no ad manager),
// links through the application's checked opener, and reading list entries that may be missing.
#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

namespace furrow {

class Button;
class Image;
class SceneObject;
class SoundManager;
class World;

// Activates or deactivates `object`, only when it exists and its own flag differs.
void setActive(SceneObject* object, bool active);
inline void setActive(const Ref<SceneObject>& object, bool active) { setActive(object.get(), active); }
bool isActive(const Ref<SceneObject>& object);

SoundManager& menuSounds(World& world);
// Asks the ad manager (AdmobVantorAds_Multiple) for `operation`; nothing while there is none.
void callAds(World& world, const char* operation);
// Opens `url` through the application (http, https and market links only); false when refused
// or when the world has no application.
bool openLink(World& world, const std::string& url);
// The store page of this app.
bool openStorePage(World& world);

// The image on a button's object (its art), or nullptr.
Image* imageOf(const Ref<Button>& button);

// Entry `index` of `list`, or nullptr when the list is shorter or the entry is empty.
template <class T>
T* entry(const std::vector<Ref<T>>& list, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}
template <class T>
int count(const std::vector<T>& list) {
    return static_cast<int>(list.size());
}

// Moves `object` to where `target` stands in the world.
void moveTo(SceneObject* object, const SceneObject* target);

}  // namespace furrow
