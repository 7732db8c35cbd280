/*
 * Makes inactive copies of a template and hands them out in a fixed rotation. A copy's active
 * state is the only record of whether it is taken, so takers must activate what they get and
 * deactivate it to return it. Lists are pruned of destroyed copies before they are taken from or
 * switched as a whole. The simple pool and the callers' own lists go through the same functions
 * and share one empty-pool warning flag.
 */
#include "game/behaviours/ObjectPooler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace furrow {

ObjectPooler& ObjectPooler::instance() {
    static ObjectPooler pooler;
    return pooler;
}

std::vector<Ref<SceneObject>> ObjectPooler::makeCopies(const SceneObject& original, int count, SceneObject* parent,
                                                       const std::string& separator) {
    std::vector<Ref<SceneObject>> copies;
    // A negative count must become 0 here, since cast to size_t it would ask for an enormous
    // reservation.
    copies.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        SceneObject& copy = original.world().instantiate(original, parent);
        copy.setName(original.name() + separator + std::to_string(i));
        // Inactive is what marks a slot as free to GetPooledObject.
        copy.setActive(false);
        copies.emplace_back(&copy);
    }
    return copies;
}

PooledList ObjectPooler::CreatePooledObject(const SceneObject& objectPoolable, int maxToPool, SceneObject* parent) {
    emptyWarned_ = false;
    return PooledList{makeCopies(objectPoolable, maxToPool, parent, " "), 0};
}

void ObjectPooler::CreatePooledObject(const SceneObject& objectPoolable, SceneObject* parent, int maxToPool) {
    emptyWarned_ = false;
    // Replaces the handles only; copies from an earlier call are not destroyed here.
    objectsPooled = PooledList{makeCopies(objectPoolable, maxToPool, parent, ""), 0};
    log::info("pooled {} copies of \"{}\"", objectsPooled.objects.size(), objectPoolable.name());
}

void pruneGone(PooledList& list) {
    const std::size_t before = list.objects.size();
    std::erase_if(list.objects, [](const Ref<SceneObject>& o) { return !o; });
    // A counter at or past the end is reset too, so that it can index a list that is not empty.
    // With five copies, counter 4 and two gone, three remain and the counter returns to 0.
    if (list.objects.size() != before || list.counter >= static_cast<int>(list.objects.size())) list.counter = 0;
}

SceneObject* ObjectPooler::GetPooledObject(PooledList& list) {
    pruneGone(list);
    if (list.objects.empty()) {
        if (!emptyWarned_) log::warn("the pool is empty: create it before taking from it");
        emptyWarned_ = true;
        return nullptr;
    }
    SceneObject* slot = list.objects[static_cast<std::size_t>(list.counter)].get();
    // Only the slot at the counter is examined, even if a later one is free, and the counter stays
    // put so the next call tries the same slot. A copy under an inactive parent counts as free.
    if (slot->activeInHierarchy()) {
        log::debug("No ative pooled object found {} all are activated ", list.objects.size());
        return nullptr;
    }
    // Three copies are offered as 0, 1, 2, then 0 again.
    list.counter = (list.counter + 1) % static_cast<int>(list.objects.size());
    return slot;
}

void ObjectPooler::EnablePooledObject(PooledList& list, bool enable) {
    // Pruning first is what allows the handles below to be used without a null check.
    pruneGone(list);
    for (const Ref<SceneObject>& o : list.objects) o->setActive(enable);
}

bool ObjectPooler::RecyclePooledObject(PooledList& list, SceneObject& objtoRecycel) {
    // Compares identity, not name, so a similarly named object from elsewhere is refused.
    const bool member = std::any_of(list.objects.begin(), list.objects.end(),
                                    [&](const Ref<SceneObject>& o) { return o.get() == &objtoRecycel; });
    if (!member) {
        log::warn("\"{}\" is not a copy of this pool; it is left as it is", objtoRecycel.path());
        return false;
    }
    // The counter is left alone: the copy is offered again when the rotation reaches its slot.
    objtoRecycel.setActive(false);
    return true;
}

void ObjectPooler::clear() {
    objectsPooled = PooledList{};
    emptyWarned_ = false;
}

}  // namespace furrow
