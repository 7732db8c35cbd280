/*
 * Batch edits on the objects held in objectsFound, each exposed to the registry as an operation.
 * GetAllObjects fills the list from the direct children, and the other operations read it through
 * found(), which passes over objects that are gone. The mesh operations go through meshHolders(),
 * which can step down one level, while the scale and trigger operations work on grandchildren of
 * the found objects. The settings fields must be set before the operation that uses them is
 * called.
 */
#include "game/behaviours/GoUTility.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace furrow {

// The result keeps the list's order but can be shorter than objectsFound, so indices into the two
// need not agree.
std::vector<SceneObject*> GoUTility::found() const {
    std::vector<SceneObject*> out;
    for (const Ref<SceneObject>& o : objectsFound)
        if (SceneObject* p = o.get()) out.push_back(p);
    return out;
}

// With getChildObject set, the direct children of the found objects replace the objects
// themselves.
std::vector<SceneObject*> GoUTility::meshHolders() const {
    if (!getChildObject) return found();
    std::vector<SceneObject*> out;
    for (SceneObject* o : found())
        for (const auto& child : o->children()) out.push_back(child.get());
    return out;
}

// True means there is nothing to work on and the caller must stop. A list holding only gone
// objects counts as empty too.
bool GoUTility::reportEmpty() const {
    if (!found().empty()) return false;
    log::error(" objectsFound {} have no values", 0);
    return true;
}

void GoUTility::GetAllObjects() {
    // Clearing first keeps a repeated call from listing the same child twice.
    objectsFound.clear();
    for (const auto& child : object().children()) objectsFound.emplace_back(child.get());
    counter = static_cast<int>(objectsFound.size());
}

void GoUTility::MakeDuplicate() {
    const std::vector<SceneObject*> objects = found();
    if (objects.empty()) return;
    // The first object's parent is used for the whole batch, so copies of objects from elsewhere
    // also end up under it.
    SceneObject* parent = objects.front()->parent();
    for (SceneObject* o : objects) {
        SceneObject& copy = world().instantiate(*o, parent);
        // Placed from the original after parenting, because the copy's parent may differ from the
        // original's.
        copy.transform().setPosition(o->transform().position());
        copy.transform().setRotation(o->transform().rotation());
    }
}

void GoUTility::RenameAllObjects() {
    if (reportEmpty()) return;
    int i = 0;
    // Numbers follow list order and gone objects use none: with "name" and three live objects the
    // result is "name (0)", "name (1)", "name (2)".
    for (SceneObject* o : found()) o->setName(objName + " (" + std::to_string(i++) + ")");
}

void GoUTility::OrderAllObjects() {
    if (reportEmpty()) return;
    std::vector<SceneObject*> objects = found();
    // Letters before case, then as written: "a", "B", "c" (not "B", "a", "c").
    auto key = [](const std::string& s) {
        std::string k = s;
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return k;
    };
    std::stable_sort(objects.begin(), objects.end(), [&](SceneObject* a, SceneObject* b) {
        const std::string ka = key(a->name()), kb = key(b->name());
        // Names that differ only in case fall back to plain comparison, which puts "A" before "a".
        // Identical names keep their list order because the sort is stable.
        return ka != kb ? ka < kb : a->name() < b->name();
    });
    // The sorted objects share out the sibling places they already hold. Objects at 5, 2 and 7
    // give the places 2, 5, 7, and the first name in order is sent to 2.
    std::vector<std::size_t> places;
    for (SceneObject* o : found()) places.push_back(o->siblingIndex());
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->setSiblingIndex(places[i]);
    // Stores the sorted order, so a later RenameAllObjects numbers by it; handles to gone objects
    // drop out here.
    objectsFound.assign(objects.begin(), objects.end());
}

// Works exactly two levels below the found objects, whatever getChildObject says. Set scale first,
// as it starts at 0 on each axis.
void GoUTility::ResetSize() {
    for (SceneObject* o : found())
        for (const auto& child : o->children())
            for (const auto& grandchild : child->children()) grandchild->transform().setLocalScale(scale);
}

void GoUTility::DisableMesh() {
    // Follows enableCom, so with its default of true this switches the renderers on.
    for (SceneObject* o : meshHolders())
        if (auto* renderer = o->get<MeshRenderer>()) renderer->setEnabled(enableCom);
}

void GoUTility::ChangeMaterial() {
    // Replaces the whole material list, so a renderer that had several materials is left with one.
    for (SceneObject* o : meshHolders())
        if (auto* renderer = o->get<MeshRenderer>()) renderer->materials = {mat};
}

// Reaches the same two levels down as ResetSize and only ever turns the flag on.
void GoUTility::ColliderTrigger() {
    for (SceneObject* o : found())
        for (const auto& child : o->children())
            for (const auto& grandchild : child->children())
                if (auto* collider = grandchild->get<Collider>()) collider->isTrigger = true;
}

void GoUTility::reflect(TypeRegistry& r) {
    r.component<GoUTility>("GoUTility")
        .field("objectsFound", &GoUTility::objectsFound)
        .field("objName", &GoUTility::objName)
        .field("enableCom", &GoUTility::enableCom)
        .field("getChildObject", &GoUTility::getChildObject)
        .field("scale", &GoUTility::scale)
        .field("mat", &GoUTility::mat)
        .field("counter", &GoUTility::counter)
        .field("childCounter", &GoUTility::childCounter)
        .operation("GetAllObjects", &GoUTility::GetAllObjects)
        .operation("MakeDuplicate", &GoUTility::MakeDuplicate)
        .operation("RenameAllObjects", &GoUTility::RenameAllObjects)
        .operation("OrderAllObjects", &GoUTility::OrderAllObjects)
        .operation("ResetSize", &GoUTility::ResetSize)
        .operation("DisableMesh", &GoUTility::DisableMesh)
        .operation("ChangeMaterial", &GoUTility::ChangeMaterial)
        .operation("ColliderTrigger", &GoUTility::ColliderTrigger);
}

}  // namespace furrow
