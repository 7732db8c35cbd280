/*
 * Resolves a scene request to a file, takes a checked plan for it from the cache or the parser,
 * builds that into a detached scene and switches it in for the running one. Outside a frame,
 * loadNow, load and loadFromText do all this within the call; a load during a frame and each
 * loadAsync leave their plan to frameEnded, which installs what is ready in the order of one
 * shared sequence counter. The plan cache, the pending load and the keep list have no lock: worker
 * threads stay away from them and hand over through their AsyncSceneLoad.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/base/TextFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>

namespace furrow {

// ---------------------------------------------------------------- AsyncSceneLoad

AsyncSceneLoad::~AsyncSceneLoad() {
    // Cancelling first lets the parse give up at its next progress call, which shortens the join.
    // The join itself is required, as destroying a joinable std::thread terminates the program.
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

std::string AsyncSceneLoad::error() const {
    // The worker may be writing the text through fail at this moment, so a copy is made under the
    // lock.
    std::lock_guard lock(mutex_);
    return error_;
}

// Stores the text before the flags, so whoever sees failed() or isDone() turn true finds error()
// filled in. failed_ is set before done_ for the same reason: a caller polling isDone() can then
// rely on failed(). Runs on the worker as well as in frameEnded.
void AsyncSceneLoad::fail(std::string message) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(message);
        plan_.reset();
    }
    failed_.store(true);
    done_.store(true);
}

// ---------------------------------------------------------------- SceneLoader

namespace {

std::size_t objectsIn(const SceneObject& o) {
    std::size_t n = 1;
    for (const auto& child : o.children()) n += objectsIn(*child);
    return n;
}

std::size_t objectsIn(const Scene& scene) {
    std::size_t n = 0;
    for (const auto& root : scene.roots()) n += objectsIn(*root);
    return n;
}

// A hash of a scene file's text, eight bytes at a step (std::hash goes a byte at a time, a few
// hundred thousand instructions for the gameplay scene on every load that checks its cache).
std::size_t hashText(std::string_view text) {
    // The length goes into the seed because the tail below is padded with zeros: "a" and "a"
    // followed by a zero byte give the same last word and differ just by their length.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ text.size();
    const auto mix = [&h](std::uint64_t word) {
        h ^= word;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    std::size_t i = 0;
    // A text of 20 bytes is mixed at 0 and 8, then the loop stops as 16 + 8 exceeds 20, and the
    // last 4 bytes go into the tail. memcpy is used because the text need not be aligned for
    // eight-byte reads.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    mix(tail);
    return static_cast<std::size_t>(h);
}

}  // namespace

SceneLoader::SceneLoader(World& world, std::filesystem::path assetsRoot)
    : world_(world), assetsRoot_(std::move(assetsRoot)) {
    std::string error;
    if (!reloadBuildList(&error)) log::error("{}; scenes can only be loaded by path until it is fixed", error);
    world_.provide<SceneLoader>(this);
    world_.addSystem(*this);
}

SceneLoader::~SceneLoader() {
    // All loads are told to cancel before the first join, so they wind down together and not one
    // after another. They must end here because they read the registry of the world through a
    // plain pointer.
    for (auto& op : async_) op->cancel_.store(true);
    for (auto& op : async_)
        if (op->thread_.joinable()) op->thread_.join();
    world_.removeSystem(*this);
    // Another loader may have registered since; its entry is left alone.
    if (world_.service<SceneLoader>() == this) world_.provide<SceneLoader>(nullptr);
}

bool SceneLoader::reloadBuildList(std::string* error) {
    return buildList_.read(assetsRoot_ / "scenes" / "build.json", "scenes/build.json", error);
}

SceneParseOptions SceneLoader::parseOptions() const {
    SceneParseOptions options;
    options.prefabDirectory = assetsRoot_ / "prefabs";
    options.displayRoot = assetsRoot_;
    return options;
}

// Gives one "name:size:time" line for each entry of the prefab directory. Any difference makes
// cached plans stale, also for scenes that do not use the changed prefab. A directory that cannot
// be opened gives an empty stamp.
std::string SceneLoader::prefabStamp() const {
    std::string stamp;
    std::error_code ec;
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(assetsRoot_ / "prefabs", ec)) {
        std::error_code e;
        const auto size = entry.file_size(e);
        const auto time = entry.last_write_time(e).time_since_epoch().count();
        entries.push_back(fmt::format("{}:{}:{}", entry.path().filename().string(), size, time));
    }
    // Directory iteration has no fixed order, so without the sort an unchanged directory could
    // give a different stamp.
    std::sort(entries.begin(), entries.end());
    for (const std::string& e : entries) stamp += e + '\n';
    return stamp;
}

std::shared_ptr<const ScenePlan> SceneLoader::planFor(const std::filesystem::path& file,
                                                      std::vector<SceneError>& errors) const {
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        // The parser words the refusal.
        SceneParseResult result = parseSceneFile(world_.registry(), file, parseOptions());
        errors = std::move(result.errors);
        // The file may have become readable between the two attempts. Such a plan is returned but
        // not cached.
        return result.plan ? std::shared_ptr<const ScenePlan>(std::move(result.plan)) : nullptr;
    }
    // The key is normalised as text, so "scenes/./menu.json" and "scenes/menu.json" share one
    // entry.
    const std::string key = file.lexically_normal().string();
    // Stamp and generation are taken before the parse. If a prefab changes while parsing, the
    // entry is stored under the old stamp and the next lookup parses again.
    std::string stamp = prefabStamp();
    const std::size_t generation = world_.registry().generation();
    const std::size_t hash = hashText(text);
    if (auto it = plans_.find(key); it != plans_.end()) {
        if (it->second.holds(text.size(), hash, stamp, generation)) return it->second.plan;
        // Dropped before parsing, so a file that is now refused leaves no old plan behind.
        plans_.erase(it);
    }
    ++parses_;
    SceneParseResult result = parseSceneText(world_.registry(), text, sceneFileLabel(file, assetsRoot_), parseOptions());
    if (!result.ok()) {
        errors = std::move(result.errors);
        return nullptr;
    }
    std::shared_ptr<const ScenePlan> plan(std::move(result.plan));
    plans_[key] = CachedPlan{text.size(), hash, std::move(stamp), generation, plan};
    return plan;
}

// Tries three readings in turn: a number, a path (ends in .json or contains a slash or backslash),
// then a build-list name. A listed name made of digits alone is therefore read as a number.
bool SceneLoader::resolve(std::string_view what, Target& out, std::string& error) const {
    const std::filesystem::path scenes = assetsRoot_ / "scenes";
    auto listed = [&] {
        std::string all;
        for (int i = 0; i < buildList_.count(); ++i) all += fmt::format("{}{} {}", i ? ", " : "", i, buildList_.nameAt(i));
        return all.empty() ? std::string("it is empty") : "it has " + all;
    };
    if (what.empty()) {
        error = "no scene given: name one of the build list, give its number or a path to a .json file";
        return false;
    }
    const bool negative = what.size() > 1 && what.front() == '-';
    const std::string_view digits = negative ? what.substr(1) : what;
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        // Up to eight digits fit an int, so std::stoi cannot overflow. Nine or more become
        // count(), which the next check refuses as out of range, and any negative number becomes
        // -1 and is refused there too.
        const int index = negative ? -1 : digits.size() < 9 ? std::stoi(std::string(digits)) : buildList_.count();
        if (index < 0 || index >= buildList_.count()) {
            error = fmt::format("there is no scene number {} in the build list (scenes/build.json: {})", what, listed());
            return false;
        }
        out.name = buildList_.nameAt(index);
        out.index = index;
        out.file = scenes / (out.name + ".json");
    } else if (what.ends_with(".json") || what.find('/') != std::string_view::npos ||
               what.find('\\') != std::string_view::npos) {
        std::filesystem::path file{std::string(what)};
        std::error_code ec;
        // A relative path is tried from the working directory first and under the assets root
        // second, so "scenes/menu.json" works from anywhere.
        if (file.is_relative() && !std::filesystem::exists(file, ec) && std::filesystem::exists(assetsRoot_ / file, ec))
            file = assetsRoot_ / file;
        if (!std::filesystem::exists(file, ec)) {
            error = fmt::format("there is no scene file {}", file.generic_string());
            return false;
        }
        out.file = file;
        out.name = file.stem().string();
        out.index = -1;
        const int index = buildList_.indexOf(out.name);
        // A matching stem is not enough for a build index: a menu.json in another directory keeps
        // -1. The comparison is by file on disk, so a different spelling of the same path still
        // counts.
        if (index >= 0 && std::filesystem::equivalent(file, scenes / (out.name + ".json"), ec)) out.index = index;
        return true;
    } else {
        const int index = buildList_.indexOf(what);
        if (index < 0) {
            const std::string match = closestMatch(what, buildList_.names());
            error = fmt::format("scene \"{}\" is not in the build list (scenes/build.json: {}){}; add it there, "
                                "or load its file by path",
                                what, listed(), match.empty() ? "" : " (did you mean \"" + match + "\"?)");
            return false;
        }
        out.name = std::string(what);
        out.index = index;
        out.file = scenes / (out.name + ".json");
    }
    // A listed name or number says nothing about the disk, so the file is checked here for both.
    // Paths have returned above.
    std::error_code ec;
    if (!std::filesystem::exists(out.file, ec)) {
        error = fmt::format("scene \"{}\" is number {} of the build list, but its file scenes/{}.json does not exist "
                            "yet",
                            out.name, out.index, out.name);
        return false;
    }
    return true;
}

// Logs each non-empty line as its own entry and returns false, so callers can return its result
// directly. For "a\nb" the ends are 1 and 3, and start then becomes 4, past the size, which stops
// the loop. It uses no loader member because worker threads call it too.
bool SceneLoader::refuse(const std::string& scene, const std::string& errors, std::string* error) {
    std::size_t start = 0;
    while (start <= errors.size()) {
        const std::size_t end = std::min(errors.find('\n', start), errors.size());
        if (end > start) log::error("{}", errors.substr(start, end - start));
        start = end + 1;
    }
    log::error("scene \"{}\" was not loaded; the running scene stays", scene);
    if (error) *error = errors;
    return false;
}

// Moves the waiting "keep" roots out of the active scene. An object that is gone, has been given a
// parent or sits in another scene by now is passed over. The list is emptied either way, so each
// entry gets one try.
void SceneLoader::applyKeeps() {
    Scene& active = world_.activeScene();
    for (const Ref<SceneObject>& ref : pendingKeeps_) {
        SceneObject* o = ref.get();
        if (o && !o->parent() && o->scene() == &active && active.isRunning()) world_.keepAcrossLoads(*o);
    }
    pendingKeeps_.clear();
}

bool SceneLoader::install(const ScenePlan& plan, const Target& target, std::string* error) {
    applyKeeps();  // those of the scene before, if it has started since
    std::unique_ptr<Scene> scene = world_.makeScene(target.name, target.index);
    std::vector<SceneObject*> keep;
    const std::vector<std::size_t> leaveOut = leaveOut_ ? leaveOut_(plan) : std::vector<std::size_t>{};
    std::vector<SceneError> errors = buildScene(plan, *scene, &keep, leaveOut);
    // Nothing has been switched yet: returning drops the half-built scene and the running one goes
    // on.
    if (!errors.empty()) return refuse(target.name, formatErrors(errors), error);
    // Counted before the scene is moved away below. The tree is walked just when something was
    // left out; otherwise the plan already knows the number.
    const std::size_t built = leaveOut.empty() ? plan.objectCount() : objectsIn(*scene);
    // Set before the switch, so the list is in place should the new scene start during it and call
    // sceneStarted.
    pendingKeeps_.assign(keep.begin(), keep.end());
    world_.switchScene(std::move(scene));
    // During a frame the keeps are left to sceneStarted or the next frameStarted.
    if (!world_.inFrame()) applyKeeps();
    if (built == plan.objectCount())
        log::info("scene \"{}\" loaded ({} objects)", target.name, built);
    else
        log::info("scene \"{}\" loaded ({} of its {} objects built; the game left the rest out)", target.name,
                  built, plan.objectCount());
    return true;
}

bool SceneLoader::loadNow(std::string_view nameOrIndex, std::string* error) {
    assert(!world_.inFrame() && "loadNow runs between frames; during one, use load() or loadAsync()");
    Target target;
    std::string why;
    if (!resolve(nameOrIndex, target, why)) return refuse(std::string(nameOrIndex), why, error);
    std::vector<SceneError> errors;
    const auto plan = planFor(target.file, errors);
    if (!plan) return refuse(target.name, formatErrors(errors), error);
    return install(*plan, target, error);
}

// Bypasses the plan cache and the parse count. The label "scenes/test.json" names the scene
// "test", and its build index stays -1.
bool SceneLoader::loadFromText(std::string_view json, std::string_view fileLabel, std::string* error) {
    assert(!world_.inFrame() && "loadFromText runs between frames");
    Target target;
    target.name = std::filesystem::path(std::string(fileLabel)).stem().string();
    SceneParseResult result = parseSceneText(world_.registry(), json, std::string(fileLabel), parseOptions());
    if (!result.ok()) return refuse(target.name, formatErrors(result.errors), error);
    return install(*result.plan, target, error);
}

// Errors go to the caller and are not logged. A plan made here stays in the cache, so loading the
// same unchanged file afterwards does not parse it again.
bool SceneLoader::check(std::string_view nameOrIndex, std::string* error) const {
    Target target;
    std::string why;
    if (!resolve(nameOrIndex, target, why)) {
        if (error) *error = why;
        return false;
    }
    std::vector<SceneError> errors;
    const bool ok = planFor(target.file, errors) != nullptr;
    if (!ok && error) *error = formatErrors(errors);
    return ok;
}

// Within a frame, true means that the plan is queued. Bad names and file errors are reported by
// this call, but a failure while building comes later, in frameEnded, and is just logged.
bool SceneLoader::load(std::string_view nameOrIndex) {
    Target target;
    std::string why;
    if (!resolve(nameOrIndex, target, why)) return refuse(std::string(nameOrIndex), why, nullptr);
    std::vector<SceneError> errors;
    std::shared_ptr<const ScenePlan> plan = planFor(target.file, errors);
    if (!plan) return refuse(target.name, formatErrors(errors), nullptr);
    if (!world_.inFrame()) return install(*plan, target, nullptr);
    // The latest request of the frame wins.
    pendingSync_ = std::make_unique<PendingLoad>(PendingLoad{std::move(target), std::move(plan), nextSequence_++});
    return true;
}

// A negative index becomes text such as "-1", which resolve refuses with a message.
bool SceneLoader::load(int buildIndex) { return load(std::to_string(buildIndex)); }

std::shared_ptr<AsyncSceneLoad> SceneLoader::loadAsync(int buildIndex) { return loadAsync(std::to_string(buildIndex)); }

std::shared_ptr<AsyncSceneLoad> SceneLoader::loadAsync(std::string_view nameOrIndex) {
    auto op = std::make_shared<AsyncSceneLoad>();
    // Numbered at the request and not when the parse finishes, so a slow file does not change the
    // order in which scenes switch.
    op->sequence_ = nextSequence_++;
    Target target;
    std::string why;
    if (!resolve(nameOrIndex, target, why)) {
        op->name_ = std::string(nameOrIndex);
        refuse(op->name_, why, nullptr);
        op->fail(why);
        return op;
    }
    op->name_ = target.name;
    op->buildIndex_ = target.index;

    // The thread reads only the file, the prefabs, the registry and its copy of what the cache
    // held for the file, and writes only `op`.
    SceneParseOptions options = parseOptions();
    // The thread gets a plain pointer. If it shared ownership, it could drop the last reference
    // and run the destructor, which would then join the thread from itself.
    AsyncSceneLoad* raw = op.get();
    options.progress = [raw](float share) {
        // Maps the parser's 0 to 1 onto 0.1 to 0.9: a share of 0.25 shows as 0.3. The value 1 is
        // kept for a scene that has been switched in.
        raw->progress_.store(std::min(0.1f + 0.8f * share, 0.9f));
        return !raw->cancel_.load();
    };
    // Taken on the calling thread before the worker starts. The worker compares them with the
    // cached entry, and frameEnded stores them with a new plan.
    raw->cacheKey_ = target.file.lexically_normal().string();
    raw->prefabStamp_ = prefabStamp();
    raw->generation_ = world_.registry().generation();
    CachedPlan before;
    if (auto it = plans_.find(raw->cacheKey_); it != plans_.end()) before = it->second;
    const TypeRegistry* registry = &world_.registry();
    auto parse = [raw, registry, file = target.file, label = sceneFileLabel(target.file, assetsRoot_),
                  options = std::move(options), before = std::move(before)] {
        SceneParseResult result;
        std::shared_ptr<const ScenePlan> plan;
        try {
            std::string text, why;
            if (!readTextFile(file, text, why)) {
                result = parseSceneFile(*registry, file, options);  // it words the refusal
            } else if (const std::size_t hash = hashText(text);
                       before.holds(text.size(), hash, raw->prefabStamp_, raw->generation_)) {
                plan = before.plan;  // unchanged since it was parsed
            } else {
                result = parseSceneText(*registry, text, label, options);
                raw->textSize_ = text.size();
                raw->textHash_ = hash;
                // Stays false when the cached plan is reused, which tells frameEnded that there is
                // nothing new to store.
                raw->parsed_ = result.ok();
            }
        } catch (const std::exception& e) {
            // Nothing may leave the thread: an escaping exception would end the program.
            result = SceneParseResult{};
            result.errors.push_back({file.string(), "", 0, 0, std::string("loading failed: ") + e.what(), ""});
        }
        if (!plan && result.ok()) plan = std::shared_ptr<const ScenePlan>(std::move(result.plan));
        if (!plan) {
            const std::string errors = formatErrors(result.errors);
            // A cancelled load is not logged as refused, but it is still marked failed so that it
            // counts as done.
            if (!raw->cancel_.load()) refuse(raw->name_, errors, nullptr);
            raw->fail(errors);
            return;
        }
        {
            // The plan is in place before checked_ is set below, since checked_ is what makes
            // frameEnded come for it.
            std::lock_guard lock(raw->mutex_);
            raw->plan_ = std::move(plan);
        }
        raw->progress_.store(0.9f);
        raw->checked_.store(true);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    parse();  // a browser build without threads parses at once, in this frame
#else
    op->thread_ = std::thread(std::move(parse));
#endif
    // The list shares ownership, so the caller may drop the handle and an allowed load still
    // switches in.
    async_.push_back(op);
    return op;
}

bool SceneLoader::isLoadPending() const {
    if (pendingSync_) return true;
    return std::any_of(async_.begin(), async_.end(), [](const auto& op) {
        return !op->done_.load() && op->checked_.load() && op->allow_.load();
    });
}

// Joins before erasing. A finished load costs little waiting, because a failing worker sets done_
// as its last step.
void SceneLoader::reap(bool all) {
    std::erase_if(async_, [all](const std::shared_ptr<AsyncSceneLoad>& op) {
        if (!all && !op->done_.load()) return false;
        if (op->thread_.joinable()) op->thread_.join();
        return true;
    });
}

void SceneLoader::sceneStarted(World&, Scene&) { applyKeeps(); }

void SceneLoader::frameStarted(World&) {
    applyKeeps();
    reap(false);
}

void SceneLoader::frameEnded(World&) {
    // Everything ready to switch in, in the order it was asked for; the last one wins.
    std::vector<AsyncSceneLoad*> ready;
    // Collected first, so that a loadAsync made during an install can grow async_ without
    // disturbing the loop below. async_ keeps these loads alive until the reap at the end.
    for (const auto& op : async_)
        if (!op->done_.load() && op->checked_.load() && op->allow_.load()) ready.push_back(op.get());
    std::sort(ready.begin(), ready.end(), [](auto* a, auto* b) { return a->sequence_ < b->sequence_; });

    auto installSync = [this] {
        // Moved out before installing, so a load asked for meanwhile gets the slot to itself.
        std::unique_ptr<PendingLoad> pending = std::move(pendingSync_);
        install(*pending->plan, pending->target, nullptr);
    };
    for (AsyncSceneLoad* op : ready) {
        // With async loads 3 and 5 and a load numbered 4, this installs 3, 4, 5, and scene 5 is
        // the one that stays.
        if (pendingSync_ && pendingSync_->sequence < op->sequence_) installSync();
        // After the join, the fields the worker wrote without a lock can be read directly.
        if (op->thread_.joinable()) op->thread_.join();
        std::shared_ptr<const ScenePlan> plan;
        {
            std::lock_guard lock(op->mutex_);
            plan = std::move(op->plan_);
        }
        // A plan the thread made goes to the cache, unless the registry changed meanwhile.
        if (plan && op->parsed_) {
            ++parses_;
            if (op->generation_ == world_.registry().generation())
                plans_[op->cacheKey_] = CachedPlan{op->textSize_, op->textHash_, op->prefabStamp_, op->generation_, plan};
        }
        // The file stays empty, as install uses just the name and the index.
        Target target;
        target.name = op->name_;
        target.index = op->buildIndex_;
        std::string error;
        if (plan && install(*plan, target, &error)) {
            // Progress is set before done_, so whoever sees the load done also reads 1.
            op->progress_.store(1.f);
            op->done_.store(true);
        } else {
            op->fail(error);
        }
    }
    // A load still pending here was asked for after all the async loads just handled, so it goes
    // last.
    if (pendingSync_) installSync();
    reap(false);
}

}  // namespace furrow
