#pragma once
// Loads scenes (see SceneFile.h for the format) by build-list name, build index or file path.
//
//   loadNow     reads, checks, builds and switches at once; outside a frame only.
//   load        reads and checks at once; the new scene replaces the running one at the end of
//               the current frame (at once when called outside a frame).
//   loadAsync   reads and checks on a background thread (reusing the parsed form of a file
//               loaded before that did not change). Progress runs 0 to 0.9 and waits there
//               until activation is allowed; the scene is then built and switched in at the end
//               of a frame, and progress becomes 1.
//
// A file that cannot be read or has errors is refused before anything is built: the errors are
// logged, the running scene stays. Roots marked "keep" move to the persistent scene once their
// scene has started (right after the switch, before the next frame).
//
// The owner constructs the loader (and destroys it before the world); it registers itself as the
// world's SceneLoader service and as a world system (its frame hooks do the deferred work).
#include "engine/base/Ref.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneFile.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace furrow {

class AsyncSceneLoad {
public:
    AsyncSceneLoad() = default;
    ~AsyncSceneLoad();
    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    // 0 to 0.9 while reading and checking; 0.9 while waiting for activation; 1 once switched in.
    float progress() const { return progress_.load(); }
    // Finished: switched in, or failed.
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    // Read and checked, waiting for activation to be allowed.
    bool readyToActivate() const { return checked_.load() && !done_.load(); }
    std::string error() const;
    // Until allowed (false at first), a checked scene waits at 0.9 and the running one stays.
    void setAllowActivation(bool allow) { allow_.store(allow); }
    bool allowActivation() const { return allow_.load(); }

    const std::string& sceneName() const { return name_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneLoader;
    void fail(std::string message);

    std::string name_;
    int buildIndex_ = -1;
    std::uint64_t sequence_ = 0;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> checked_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> allow_{false};
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::string error_;
    std::shared_ptr<const ScenePlan> plan_;
    std::thread thread_;
    // Filled by the thread when it parsed the file: what the loader's plan cache keeps of it.
    std::string cacheKey_;
    std::size_t textSize_ = 0, textHash_ = 0, generation_ = 0;
    std::string prefabStamp_;
    bool parsed_ = false;
};

class SceneLoader : public WorldSystem {
public:
    SceneLoader(World& world, std::filesystem::path assetsRoot);
    ~SceneLoader() override;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    const BuildList& buildList() const { return buildList_; }
    // Reads scenes/build.json again (after editing it); on an error the old list stays.
    bool reloadBuildList(std::string* error = nullptr);
    const std::filesystem::path& assetsRoot() const { return assetsRoot_; }

    // `nameOrIndex`: a build-list name ("menu"), a build index ("1") or a path to a .json file.
    bool loadNow(std::string_view nameOrIndex, std::string* error = nullptr);
    bool load(std::string_view nameOrIndex);
    bool load(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadAsync(std::string_view nameOrIndex);
    std::shared_ptr<AsyncSceneLoad> loadAsync(int buildIndex);
    // loadNow from text, named `fileLabel` in messages; the scene is named after its stem.
    bool loadFromText(std::string_view json, std::string_view fileLabel, std::string* error = nullptr);
    // Reads and checks without building (for tools and tests of the shipped scenes).
    bool check(std::string_view nameOrIndex, std::string* error = nullptr) const;

    // Called with each plan about to be built (by every way of loading); returns plan objects to
    // leave out of the build with their subtrees (see buildScene): those a scene's own set-up is
    // known to destroy before anything could see them, so they are neither built nor torn down.
    // The choice belongs to the game; none is made by default.
    using LeaveOutChooser = std::function<std::vector<std::size_t>(const ScenePlan&)>;
    void setLeaveOut(LeaveOutChooser chooser) { leaveOut_ = std::move(chooser); }

    // A scene waiting to replace the running one at the end of the frame (load, or an allowed
    // async load whose checks are done).
    bool isLoadPending() const;
    // Scene files parsed so far: loading one again that did not change reuses its parsed form.
    std::size_t parsesMade() const { return parses_; }

    void frameStarted(World& world) override;
    void frameEnded(World& world) override;
    void sceneStarted(World& world, Scene& scene) override;

private:
    struct Target {
        std::filesystem::path file;
        std::string name;
        int index = -1;
    };
    struct PendingLoad {
        Target target;
        std::shared_ptr<const ScenePlan> plan;
        std::uint64_t sequence = 0;
    };

    bool resolve(std::string_view nameOrIndex, Target& out, std::string& error) const;
    // The file's plan: the one made before when neither the file, the prefabs nor the registry
    // changed since, a new one otherwise (null with `errors` when refused).
    std::shared_ptr<const ScenePlan> planFor(const std::filesystem::path& file, std::vector<SceneError>& errors) const;
    std::string prefabStamp() const;
    SceneParseOptions parseOptions() const;
    static bool refuse(const std::string& scene, const std::string& errors, std::string* error);
    bool install(const ScenePlan& plan, const Target& target, std::string* error);
    void applyKeeps();
    void reap(bool all);

    World& world_;
    std::filesystem::path assetsRoot_;
    BuildList buildList_;
    std::unique_ptr<PendingLoad> pendingSync_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> async_;
    std::vector<Ref<SceneObject>> pendingKeeps_;
    std::uint64_t nextSequence_ = 1;
    struct CachedPlan {
        std::size_t textSize = 0;  // the scene file as it was parsed, by size and hash (not
        std::size_t textHash = 0;  // a second copy of a large file)
        std::string prefabStamp;  // names, sizes and times of the prefab files then
        std::size_t generation = 0;
        std::shared_ptr<const ScenePlan> plan;
        // Whether the plan still stands for a file of this size and hash, these prefabs and
        // this registry.
        bool holds(std::size_t size, std::size_t hash, const std::string& stamp, std::size_t registryGeneration) const {
            return plan && textSize == size && textHash == hash && prefabStamp == stamp && generation == registryGeneration;
        }
    };
    mutable std::unordered_map<std::string, CachedPlan> plans_;
    mutable std::size_t parses_ = 0;
    LeaveOutChooser leaveOut_;
};

}  // namespace furrow
