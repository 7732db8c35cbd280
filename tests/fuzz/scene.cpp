// Fuzzes the scene loader: the input is a scene file, compiled against every type the game
// registers, with the shipped prefabs; a scene that compiles is built. Whatever the text, the
// loader refuses it with messages or builds it: it never crashes, hangs or grows without bound.
#include "app/TypeRegistration.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

struct Fixture {
    furrow::TypeRegistry registry;
    std::unique_ptr<furrow::World> world;
    furrow::SceneParseOptions options;
    Fixture() {
        furrow::registerAllTypes(registry);
        world = std::make_unique<furrow::World>(registry);
        options.prefabDirectory = std::string(FURROW_ASSETS) + "/prefabs";
        options.displayRoot = FURROW_ASSETS;
    }
};

// Never destroyed: the engine's statics may be gone when the process exits.
Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    furrow::log::setConsoleLevel(furrow::log::Level::Error);
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    furrow::SceneParseResult result = furrow::parseSceneText(f.registry, text, "scenes/fuzz.json", f.options);
    if (result.ok()) {
        std::unique_ptr<furrow::Scene> scene = f.world->makeScene("fuzz");
        (void)furrow::buildScene(*result.plan, *scene);
    } else {
        (void)furrow::formatErrors(result.errors);  // every message renders
    }
    furrow::log::clear();
    return 0;
}
