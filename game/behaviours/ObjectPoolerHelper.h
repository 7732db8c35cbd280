#pragma once
// Pools described in the scene as records and driven by scene bindings. Taking from a pool
// spawns: the copy is placed at this helper's object and activated (effects hide themselves, an
// AutoDisable on the template, which gives them back). Pools are made once, before the helper's
// first frame or at the first take if that comes earlier (or by CreatePool*), never while its
// scene is being torn down; they go with the helper's scene.
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/behaviours/ObjectPooler.h"

#include <cstdint>
#include <vector>

namespace furrow {

enum class PoolObjectType : std::int32_t { None = -1, Anonymouse = 0, Bullet = 1, Bomb = 2 };

struct Pooler {
    PoolObjectType objectType = PoolObjectType::Anonymouse;
    Ref<SceneObject> objecttoPool;
    int maxtoPool = 0;
    std::vector<Ref<SceneObject>> pooledObjects;  // filled at run time
    int counter = 0;                              // this list's next slot

    static void reflect(TypeRegistry& registry);
};

class ObjectPoolerHelper : public Component {
public:
    std::vector<Pooler> pooler;
    bool createOnStart = true;  // make the list pools by themselves (first frame or first take)

    void CreatePoolSimple();
    void CreatePoolList();
    Ref<SceneObject> GetFromPoolSimple();
    Ref<SceneObject> GetFromPoolList(int number);
    Ref<SceneObject> GetFromPoolList(PoolObjectType type);
    void RecyclePooledObj(Ref<SceneObject> obj);
    void RecyclePooledObj(PoolObjectType type, Ref<SceneObject> obj);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override { makePoolsOnce(); }

private:
    void makePoolsOnce();
    Pooler* recordOf(PoolObjectType type);
    Ref<SceneObject> take(Pooler& record);
    Ref<SceneObject> spawn(SceneObject* taken);
    OnceWarning emptyWarning_;
    bool poolsMade_ = false;
};

void reflectPoolObjectType(TypeRegistry& registry);

}  // namespace furrow
