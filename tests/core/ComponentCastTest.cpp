// Component lookups remember each class's cast: the remembered answer must be dynamic_cast's,
// also for a T that does not sit at the start of the object, for classes that are no T, and once
// more classes were cast than the table holds. Pooled component classes reuse their places.
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/PooledComponent.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace furrow;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
// A second base before the component part, so that neither cast is at offset 0 from the other.
class Extra {
public:
    virtual ~Extra() = default;
    double payload[3] = {1, 2, 3};
};
class Mixed : public Extra, public Derived {};

template <int N>
class Numbered : public std::conditional_t<N % 2 == 0, Base, Other> {};

template <class T>
void expectSameAsDynamicCast(Component* c) {
    for (int again = 0; again < 2; ++again) EXPECT_EQ(componentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name();
}

template <int... N>
void addNumbered(std::vector<std::unique_ptr<Component>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Numbered<N>>()), ...);
}

TEST(ComponentCastTest, EveryClassGetsDynamicCastsAnswerFirstAndLater) {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<Base>());
    all.push_back(std::make_unique<Derived>());
    all.push_back(std::make_unique<Other>());
    all.push_back(std::make_unique<Mixed>());
    addNumbered(all, std::make_integer_sequence<int, 90>{});  // more classes than one table holds
    for (int round = 0; round < 2; ++round)
        for (const auto& c : all) {
            expectSameAsDynamicCast<Base>(c.get());
            expectSameAsDynamicCast<Derived>(c.get());
            expectSameAsDynamicCast<Other>(c.get());
            expectSameAsDynamicCast<Extra>(c.get());
            expectSameAsDynamicCast<Mixed>(c.get());
            EXPECT_EQ(componentCast<Component>(c.get()), c.get());
        }
    EXPECT_EQ(componentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
    // The offset case read back through the pointer it gives.
    auto* mixed = static_cast<Component*>(all[3].get());
    ASSERT_NE(componentCast<Extra>(mixed), nullptr);
    EXPECT_EQ(componentCast<Extra>(mixed)->payload[2], 3);
}

TEST(ComponentCastTest, LookupsAndLiveListsFindTheMixedClassThroughEachBase) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    World world(registry);
    SceneObject& o = world.createObject("o");
    o.add<Other>();
    Mixed& mixed = o.add<Mixed>();
    EXPECT_EQ(o.get<Extra>(), static_cast<Extra*>(&mixed));
    EXPECT_EQ(o.get<Base>(), static_cast<Base*>(&mixed));
    EXPECT_EQ(o.get<const Derived>(), static_cast<const Derived*>(&mixed));
    std::vector<Extra*> live;
    world.forEachLive<Extra>([&](Extra* e) { live.push_back(e); });
    EXPECT_EQ(live, std::vector<Extra*>{&mixed});
}

}  // namespace

namespace {

class Pooled : public Component, public PooledComponent<Pooled, 4> {
public:
    int value = 7;
};
class PooledMore : public Pooled {
public:
    double more[8] = {};
};

// A pooled class's objects reuse the places of destroyed ones, across blocks; a class derived
// from it (another size) is made and freed by the heap.
TEST(PooledComponentTest, DestroyedPlacesAreTakenAgainAndDerivedClassesStillWork) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    World world(registry);
    SceneObject& o = world.createObject("o");
    std::vector<const void*> first;
    for (int i = 0; i < 10; ++i) first.push_back(&o.add<Pooled>());  // three blocks of four
    // Side by side in a block, no heap header between them.
    const std::size_t place = (sizeof(Pooled) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                              alignof(std::max_align_t);
    EXPECT_EQ(static_cast<const char*>(first[1]) - static_cast<const char*>(first[0]), static_cast<std::ptrdiff_t>(place));
    PooledMore& derived = o.add<PooledMore>();
    EXPECT_EQ(derived.value, 7);
    std::vector<Component*> all;
    for (const auto& c : o.components()) all.push_back(c.get());
    for (Component* c : all) world.destroy(*c);
    world.runFrame(1.f / 60);
    ASSERT_TRUE(o.components().empty());
    for (int i = 0; i < 10; ++i) {
        const void* again = &o.add<Pooled>();
        EXPECT_NE(std::find(first.begin(), first.end(), again), first.end()) << i;
    }
    EXPECT_EQ(o.get<Pooled>()->value, 7);
}

}  // namespace
