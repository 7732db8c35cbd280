#pragma once
// Scene files: the format level designers write, and the two steps that turn one into a scene.
//
// FORMAT
// ------
// A scene is a JSON file under assets/scenes/ (// and /* */ comments are allowed):
//
//   {
//     "objects": [
//       { "id": "tractor", "name": "Tractor", "tag": "Player",
//         "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [
//           { "type": "TractorDrive", "enabled": true,
//             "fields": { "speed": 4.5, "crop": "Wheat", "trailer": {"ref": "trailer"} } } ],
//         "children": [ { "id": "cab", "name": "Cab" } ] },
//       { "prefab": "wheat_plant", "id": "plant", "position": [3, 0, 0],
//         "overrides": [ { "component": "Crop", "fields": { "growth": 0.5 } },
//                        { "path": "Leaves", "active": false } ] },
//       { "id": "field", "name": "Plants", "position": [10, 0, 10],
//         "grid": { "prefab": "wheat_plant", "count": [20, 10], "spacing": [1.5, 1.5] } }
//     ]
//   }
//
// Objects are created in file order, depth first, and start in that order (each component is
// created, then enabled, before the next one).
//
// Object keys (all optional):
//   "id"          unique within the file; letters, digits and _ - . (a '/' is a scope separator).
//   "name"        default: the id, else "Object".       "tag"   default "Untagged".
//   "active"      default true.
//   "position"    [x, y, z], local.     "rotation"  [x, y, z] Euler degrees, local.
//   "scale"       [x, y, z] or one number.
//   "keep"        true on a root object of a scene: the object (with its subtree) is kept across
//                 later scene loads once this scene has started.
//   "components"  [ { "type": "RegisteredName", "enabled": bool, "fields": { name: value } } ]
//   "children"    [ objects ]
//
// Field values follow the field's type:
//   bool true/false · int 3 · float 2.5 · string "text" · enumeration "Wheat" (or its number)
//   vector [x, y(, z(, w))] · rotation [x, y, z] Euler degrees
//   colour [r, g, b(, a)] in 0..1, or "#rrggbb" / "#rrggbbaa" (each byte / 255)
//   record { "field": value, ... } (fields left out keep their defaults) · list [ values ]
//   object reference {"ref": "id"} · component reference {"ref": "id"} (the object's first
//     component of the field's type) or {"ref": "id", "component": "TypeName"} · null: none
//   scene event {"calls": [ {"target": {"ref": "id"}, "component": "Type" (absent: the object
//     itself), "operation": "Name", "arguments": [constants]} ]}; arguments: integers, decimals,
//     strings, bools, [lists] and {"ref": "id"} object references.
//
// References name ids of the file they are written in. An id of a prefab instance also opens
// its inside: "plant/stalk" is the object with id "stalk" in that instance, "field/7/stalk" the
// same object in instance 7 of a grid, "field/7" that instance's root.
//
// Prefabs: assets/prefabs/<name>.json holds one object (written like a scene object; it may be
// a prefab instance or a grid itself) with ids of its own. An instance is
//   { "prefab": "name", "id", "name", "tag", "active", "position", "rotation", "scale", "keep",
//     "overrides": [ ... ] }
// where the given keys replace those of the prefab's root. Each override targets the object at
// "path" (names below the prefab root, "Body/Wheel"; absent: the root) and is either
//   { "path", "component": "Type", "index": n (nth of that type, default 0), "enabled": bool,
//     "fields": { ... } }            record fields merge, every other field is replaced, or
//   { "path", "active", "name", "tag", "position", "rotation", "scale" }.
// References in overrides name ids of the file with the override. A prefab that instances
// itself, directly or through others, is refused.
//
// Grids lay out repeated objects:
//   { "id", "name", "position", ..., "components": [...],
//     "grid": { "prefab": "name", "count": [nx, nz], "spacing": [dx, dz],
//               "origin": [x, y, z] (default 0), "overrides": [ ...applied to every instance ] } }
// makes the object with nx * nz prefab instances as children: instance i = iz * nx + ix is named
// "<prefab root name> (i)" and sits at local origin + (ix * dx, 0, iz * dz).
//
// Errors read "file:line:column: /json/pointer: what is wrong" and name the fix where they can.
//
// LOADING
// -------
// parseScene* reads and checks a file against a type registry only (no world, no handles), so it
// may run on any thread; buildScene then makes the objects in a detached scene on the main thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Scene;
class SceneObject;
class TypeRegistry;

struct SceneError {
    std::string file;     // as shown to the reader: relative to the assets root when inside it
    std::string pointer;  // JSON pointer of the offending value ("" for the whole file)
    int line = 0;         // 1-based; 0 when unknown
    int column = 0;
    std::string message;
    std::string context;  // where a prefab with the error was used, when it was
    std::string format() const;
};

std::string formatErrors(const std::vector<SceneError>& errors);

namespace scenefile {
struct PlanValue;
}
class Value;

// A field value of a plan, read before anything is built: a constant, a reference to a plan
// object (by its index in the plan), or a list or record of such values. An empty view stands for
// a value the file left out (the field keeps its default) or one of another kind than asked for.
class PlanValueView {
public:
    PlanValueView() = default;
    explicit PlanValueView(const scenefile::PlanValue* plan) : plan_(plan) {}
    explicit PlanValueView(const Value* constant) : constant_(constant) {}

    explicit operator bool() const { return plan_ || constant_; }
    // The constant, or nullptr when this is a reference, list or record held as plan parts.
    const Value* constant() const;
    // The plan index of the object referenced; -1 when this is not an object reference.
    int object() const;
    // The plan index of the component referenced; -1 when this is not a component reference.
    int component() const;
    // A number (integer, decimal, enumeration or bool) or `fallback`.
    double number(double fallback) const;
    // The items of a list, or the fields of a record in the file's order (0 for anything else).
    std::size_t size() const;
    PlanValueView item(std::size_t index) const;
    // A record's field by name.
    PlanValueView field(std::string_view name) const;

private:
    const scenefile::PlanValue* plan_ = nullptr;
    const Value* constant_ = nullptr;
};

// A scene file read and checked, ready to build any number of times.
class ScenePlan {
public:
    struct Data;
    explicit ScenePlan(std::unique_ptr<Data> data);
    ~ScenePlan();
    ScenePlan(ScenePlan&&) noexcept;
    ScenePlan& operator=(ScenePlan&&) noexcept;

    const std::string& file() const;
    std::size_t objectCount() const;
    std::size_t componentCount() const;
    const Data& data() const { return *data_; }

    // Looking into the plan before a build (objects and components by their plan index, in
    // creation order; a parent comes before its children).
    int parentOf(std::size_t object) const;  // -1 for a root
    bool activeSelf(std::size_t object) const;
    bool activeInHierarchy(std::size_t object) const;
    // Whether `object` is `ancestor` or lies below it.
    bool isWithin(std::size_t object, std::size_t ancestor) const;
    // The components of the registered type named `typeName` (exactly that type), in order.
    std::vector<std::size_t> componentsOfType(std::string_view typeName) const;
    std::size_t objectOf(std::size_t component) const;
    bool componentEnabled(std::size_t component) const;
    // The value the file gives the component's field; empty when it gives none.
    PlanValueView field(std::size_t component, std::string_view name) const;

private:
    std::unique_ptr<Data> data_;
};

struct SceneParseOptions {
    // Where "prefab": "name" finds name.json.
    std::filesystem::path prefabDirectory;
    // Files are shown relative to this directory in messages (when they are inside it).
    std::filesystem::path displayRoot;
    // Called now and then with the share of the work done (0 to 1); returning false cancels.
    std::function<bool(float)> progress;
    std::size_t maxErrors = 20;
};

struct SceneParseResult {
    std::unique_ptr<ScenePlan> plan;  // null when refused
    std::vector<SceneError> errors;
    bool ok() const { return plan != nullptr; }
};

SceneParseResult parseSceneText(const TypeRegistry& registry, std::string_view text, std::string fileLabel,
                                const SceneParseOptions& options);
// How `file` is named in messages: relative to `displayRoot` when it is inside it.
std::string sceneFileLabel(const std::filesystem::path& file, const std::filesystem::path& displayRoot);
SceneParseResult parseSceneFile(const TypeRegistry& registry, const std::filesystem::path& file,
                                const SceneParseOptions& options);

// Makes the planned objects and components in `scene`, which must not be running, and sets
// their fields. Roots marked "keep" are added to `keep`. The plan objects named in `leaveOut`
// (plan indices) are not made, nor anything below them; references to them or into them read as
// none, as references to a destroyed object do. Returns the errors of field writes the plan could
// not foresee (a property setter refusing a value); `scene` is then to be thrown away.
std::vector<SceneError> buildScene(const ScenePlan& plan, Scene& scene, std::vector<SceneObject*>* keep = nullptr,
                                   const std::vector<std::size_t>& leaveOut = {});

// "Did you mean ...?" support shared with the loader: the closest candidate, or empty.
std::string closestMatch(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace furrow
