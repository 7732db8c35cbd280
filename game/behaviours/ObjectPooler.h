#pragma once
// A pool of copies of a template object, made up front, kept inactive, handed out in turn and
// given back by deactivating them. The process-wide pooler keeps a simple pool; lists made by
// the list form belong to their callers, each with its own counter. Copies are held by weak
// handles: copies destroyed with their scene drop out of every pool, so a pool of an unloaded
// scene is empty (never a source of destroyed objects) until it is made again.
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace furrow {

class SceneObject;

// A list of pooled copies and the slot to hand out next.
struct PooledList {
    std::vector<Ref<SceneObject>> objects;
    int counter = 0;
};

class ObjectPooler {
public:
    static ObjectPooler& instance();

    PooledList objectsPooled;  // the simple pool

    // `maxToPool` inactive copies named "<name> <i>", under `parent` when given.
    PooledList CreatePooledObject(const SceneObject& objectPoolable, int maxToPool, SceneObject* parent);
    // Empties the simple pool and fills it with `maxToPool` copies named "<name><i>".
    void CreatePooledObject(const SceneObject& objectPoolable, SceneObject* parent, int maxToPool);

    // The next copy in turn, or nullptr when it is still out (every slot is taken to be busy) or
    // the pool is empty. The taker activates it and gives it back by deactivating it.
    SceneObject* GetPooledObject(PooledList& pooledObjects);
    SceneObject* GetPooledObject() { return GetPooledObject(objectsPooled); }

    void EnablePooledObject(bool enable) { EnablePooledObject(objectsPooled, enable); }
    void EnablePooledObject(PooledList& pooledObjects, bool enable);
    // Gives a copy back (deactivates it). False, with a warning, for an object not of the pool.
    bool RecyclePooledObject(SceneObject& objtoRecycel) { return RecyclePooledObject(objectsPooled, objtoRecycel); }
    bool RecyclePooledObject(PooledList& pooledObjects, SceneObject& objtoRecycel);

    // Forgets the simple pool (tests, and a scene that wants a fresh pooler).
    void clear();

private:
    ObjectPooler() = default;
    bool emptyWarned_ = false;  // warned once about taking from an empty pool, until one is made
    static std::vector<Ref<SceneObject>> makeCopies(const SceneObject& original, int count, SceneObject* parent,
                                                    const std::string& separator);
};

// Drops the copies that are gone (destroyed with their scene); the counter starts over if the
// list shrank.
void pruneGone(PooledList& list);

}  // namespace furrow
