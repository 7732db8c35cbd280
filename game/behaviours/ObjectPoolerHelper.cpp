/*
 * Gives scene objects access to pooling in two ways: through the process-wide simple pool, or
 * through a pool kept in each record of this component. Record pools are made on the first take if
 * createOnStart is set, or by calling CreatePoolList; the simple pool must be filled beforehand.
 * Taking moves a record's handles into a PooledList, lets ObjectPooler choose a copy, moves them
 * back, and then spawn places and activates that copy. Recycling by type borrows the handles in
 * the same way.
 */
#include "game/behaviours/ObjectPoolerHelper.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace furrow {

// Runs at each take from a record, so pools appear when first needed. While the helper is hidden
// nothing is made and the flag stays clear, so a later take can still make them.
void ObjectPoolerHelper::makePoolsOnce() {
    // Objects hidden or destroyed while a scene unloads must not make new ones.
    if (poolsMade_ || !createOnStart || object().isDestroyed() || !object().activeInHierarchy()) return;
    poolsMade_ = true;
    CreatePoolList();
}

void ObjectPoolerHelper::CreatePoolSimple() {
    // The argument order matters: parent before count selects the overload that refills the shared
    // pool, while count before parent returns a separate list.
    for (const Pooler& record : pooler)
        if (const SceneObject* original = record.objecttoPool.get())
            ObjectPooler::instance().CreatePooledObject(*original, nullptr, record.maxtoPool);
}

void ObjectPoolerHelper::CreatePoolList() {
    // Set here as well, so that after a direct call the next take does not make the pools a second
    // time.
    poolsMade_ = true;
    for (Pooler& record : pooler) {
        const SceneObject* original = record.objecttoPool.get();
        if (!original) {
            log::warn("ObjectPoolerHelper on \"{}\": a pool record has no object to copy", object().path());
            // The other records still get their pools; this one keeps whatever handles it had.
            continue;
        }
        PooledList list = ObjectPooler::instance().CreatePooledObject(*original, record.maxtoPool, nullptr);
        // The record now holds the only list of these copies, and the rotation starts again at its
        // first slot.
        record.pooledObjects = std::move(list.objects);
        record.counter = 0;
    }
}

// Passes a null through as an empty handle, so callers need not check the pooler's answer first.
Ref<SceneObject> ObjectPoolerHelper::spawn(SceneObject* taken) {
    if (!taken) return {};
    // Position and rotation are set before activation, so the copy is never active at the place
    // where it was last used.
    taken->transform().setPosition(object().transform().position());
    taken->transform().setRotation(object().transform().rotation());
    taken->setActive(true);
    return taken;
}

Ref<SceneObject> ObjectPoolerHelper::take(Pooler& record) {
    makePoolsOnce();
    // The pooler works on a PooledList, so the record's handles are moved into one. Until they are
    // moved back below, the record has no pool; an early return in between would lose it.
    PooledList list{std::move(record.pooledObjects), record.counter};
    if (list.objects.empty()) emptyWarning_.warn(*this, "ObjectPoolerHelper: the pool is empty (not made yet, or its copies are gone)");
    // The empty case is kept from the pooler, whose own warning would otherwise add to the one
    // above.
    SceneObject* taken = list.objects.empty() ? nullptr : ObjectPooler::instance().GetPooledObject(list);
    record.pooledObjects = std::move(list.objects);
    // Taking advances the counter and pruning can reset it, so it must be stored along with the
    // handles.
    record.counter = list.counter;
    return spawn(taken);
}

// Does not make pools on demand: with an unfilled simple pool the result is an empty handle. Since
// that pool is process-wide, another helper may have filled it.
Ref<SceneObject> ObjectPoolerHelper::GetFromPoolSimple() { return spawn(ObjectPooler::instance().GetPooledObject()); }

Ref<SceneObject> ObjectPoolerHelper::GetFromPoolList(int number) {
    // Valid numbers run from 0 to the record count less one; with two records, 2 is refused.
    if (number < 0 || number >= static_cast<int>(pooler.size())) {
        log::warn("ObjectPoolerHelper on \"{}\": there is no pool {} (it has {})", object().path(), number, pooler.size());
        return {};
    }
    return take(pooler[static_cast<std::size_t>(number)]);
}

Pooler* ObjectPoolerHelper::recordOf(PoolObjectType type) {
    // The first record of a type wins, so a second one with the same type can be reached only by
    // number.
    auto it = std::find_if(pooler.begin(), pooler.end(), [type](const Pooler& p) { return p.objectType == type; });
    // None is refused even when a record carries it. The pointer refers into the pooler vector and
    // is good only until that vector changes size.
    if (it != pooler.end() && type != PoolObjectType::None) return &*it;
    log::warn("ObjectPoolerHelper on \"{}\": no pool holds objects of type {}", object().path(), static_cast<int>(type));
    return nullptr;
}

Ref<SceneObject> ObjectPoolerHelper::GetFromPoolList(PoolObjectType type) {
    Pooler* record = recordOf(type);
    return record ? take(*record) : Ref<SceneObject>{};
}

void ObjectPoolerHelper::RecyclePooledObj(Ref<SceneObject> obj) {
    // Looks in the simple pool only. A copy from a record's pool is refused there with a warning
    // and stays active; it needs the form that takes a type.
    if (SceneObject* o = obj.get()) ObjectPooler::instance().RecyclePooledObject(*o);
}

void ObjectPoolerHelper::RecyclePooledObj(PoolObjectType type, Ref<SceneObject> obj) {
    Pooler* record = recordOf(type);
    SceneObject* o = obj.get();
    if (!record || !o) return;
    // Lends the handles as take does. The counter need not be written back, because recycling does
    // not change it.
    PooledList list{std::move(record->pooledObjects), record->counter};
    ObjectPooler::instance().RecyclePooledObject(list, *o);
    record->pooledObjects = std::move(list.objects);
}

void reflectPoolObjectType(TypeRegistry& r) {
    r.enumeration<PoolObjectType>("PoolObjectType", {{"None", -1}, {"Anonymouse", 0}, {"Bullet", 1}, {"Bomb", 2}});
}

void Pooler::reflect(TypeRegistry& r) {
    r.record<Pooler>("Pooler")
        .field("objectType", &Pooler::objectType)
        .field("objecttoPool", &Pooler::objecttoPool)
        .field("maxtoPool", &Pooler::maxtoPool)
        .field("pooledObjects", &Pooler::pooledObjects)
        .field("counter", &Pooler::counter);
}

void ObjectPoolerHelper::reflect(TypeRegistry& r) {
    using H = ObjectPoolerHelper;
    // Overloaded methods are wrapped in lambdas, since the address of an overloaded name is
    // ambiguous without a cast. Entries that share a name differ in their argument types, which
    // are spelled out for the registry.
    r.component<H>("ObjectPoolerHelper")
        .field("pooler", &H::pooler)
        .field("createOnStart", &H::createOnStart)
        .operation("CreatePoolSimple", &H::CreatePoolSimple)
        .operation("CreatePoolList", &H::CreatePoolList)
        .operation("GetFromPoolSimple", &H::GetFromPoolSimple)
        .operationWith<Ref<SceneObject>, int>("GetFromPoolList", [](H& h, int n) { return h.GetFromPoolList(n); })
        .operationWith<Ref<SceneObject>, PoolObjectType>("GetFromPoolList",
                                                         [](H& h, PoolObjectType t) { return h.GetFromPoolList(t); })
        .operationWith<void, Ref<SceneObject>>("RecyclePooledObj", [](H& h, Ref<SceneObject> o) { h.RecyclePooledObj(o); })
        .operationWith<void, PoolObjectType, Ref<SceneObject>>(
            "RecyclePooledObj", [](H& h, PoolObjectType t, Ref<SceneObject> o) { h.RecyclePooledObj(t, o); });
}

}  // namespace furrow
