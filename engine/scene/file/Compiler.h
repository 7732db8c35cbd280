#pragma once
// The compiler from scene text to a plan. Its work is spread over the files beside this one:
//   Compiler.cpp        the document, messages and the small readers of positions and names
//   CompileObjects.cpp  pass 1: objects, components, prefab instances and grids
//   CompilePrefabs.cpp  prefabs read on first use, and the overrides of their instances
//   CompileFields.cpp   pass 2: fields and references, once every id of the file is known
//   ConvertValues.cpp   JSON to plan values, one function per kind of field; scene events
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/file/Plan.h"
#include "engine/scene/file/SceneText.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace furrow {

namespace scenefile {

constexpr std::string_view kObjectKeys[] = {"id", "name", "tag", "active", "position", "rotation", "scale",
                                            "keep", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab", "id", "name", "tag", "active", "position", "rotation",
                                              "scale", "keep", "overrides"};
constexpr std::string_view kGridObjectKeys[] = {"grid", "id", "name", "tag", "active", "position", "rotation",
                                                "scale", "keep", "components"};
constexpr std::string_view kGridKeys[] = {"prefab", "count", "spacing", "origin", "overrides"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};
constexpr std::string_view kComponentOverrideKeys[] = {"path", "component", "index", "enabled", "fields"};
constexpr std::string_view kObjectOverrideKeys[] = {"path", "active", "name", "tag", "position", "rotation", "scale"};
constexpr std::string_view kSceneKeys[] = {"objects", "version"};

constexpr int kMaxGridInstances = 100000;
// All objects of one scene, prefab instances and grids counted out: the shipped scenes have a few
// thousand; a few bytes of grids must not build millions.
constexpr std::size_t kMaxSceneObjects = 100000;

struct Override {
    int object = 0;      // in the prefab's plan
    int component = -1;  // in the prefab's plan; -1 for object settings
    std::optional<bool> enabled;
    std::vector<FieldEntry> fields;
    std::optional<bool> active;
    std::optional<std::string> name, tag;
    std::optional<glm::vec3> position, scale;
    std::optional<glm::quat> rotation;
};

class Compiler {
public:
    Compiler(const TypeRegistry& registry, const SceneParseOptions& options, std::vector<SceneError>& errors)
        : registry_(registry), options_(options), errors_(errors),
          sceneObjectInfo_(registry.find(typeid(SceneObject))),
          eventCallInfo_(registry.find(typeid(EventCall))) {}

    // At the error cap (or cancelled, or over the object cap) compiling stops: what is left
    // unfinished must not be used.
    bool full() const { return errors_.size() >= options_.maxErrors || cancelled_ || tooManyObjects_; }
    bool cancelled() const { return cancelled_; }

    void error(const Source& src, const Path& where, std::string message);

    bool reportProgress(float share);

    bool parseJson(const Source& src, Json& out);

    // The scene document: {"objects": [...]}.
    void compileScene(const Source& src, const Json& doc, Unit& unit);

private:
    // Where a prefab being compiled was used; its line and column are found only for an error.
    struct Site {
        std::string prefab;
        const Source* src;
        std::string pointer;
    };
    struct Prefab {
        Source src;
        Unit unit;
        bool ok = false;
        bool compiling = false;
    };
    struct PendingComponent {
        int component;
        const Json* fields;
        std::string pointer;  // of "fields"
    };
    struct PendingOverrides {
        std::vector<int> roots;
        const Unit* prefab;
        const Json* list;
        std::string pointer;  // of "overrides"
    };
    // One file being compiled.
    struct Work {
        Work(Unit& u, const Source& s, bool scene) : unit(u), src(s), isScene(scene) {}
        Unit& unit;
        const Source& src;
        bool isScene;
        std::vector<PendingComponent> components;
        std::vector<PendingOverrides> overrides;
    };
    // Whether `more` objects still fit the object cap; reports it and stops compiling when not.
    bool roomFor(const Work& w, std::size_t more, const Path& where);

    template <std::size_t N>
    bool checkKeys(const Source& src, const Path& where, const Json& node, const std::string_view (&allowed)[N],
                   std::string_view what, std::string_view hint = {}) {
        bool ok = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (std::find(std::begin(allowed), std::end(allowed), key) != std::end(allowed)) continue;
            std::vector<std::string> names(std::begin(allowed), std::end(allowed));
            std::string message = "unknown key \"" + key + "\" " + std::string(what) + didYouMean(key, names);
            std::string known;
            for (std::string_view k : allowed) known += (known.empty() ? "" : ", ") + std::string(k);
            message += "; known keys: " + known;
            if (!hint.empty()) message += ". " + std::string(hint);
            error(src, where / key, std::move(message));
            ok = false;
        }
        return ok;
    }

    // ---- small readers

    bool readString(const Source& src, const Path& where, const Json& j, std::string& out);

    bool readBool(const Source& src, const Path& where, const Json& j, bool& out);

    bool readFloats(const Source& src, const Path& where, const Json& j, float* out, std::size_t n, std::string_view shape);

    bool readVec3(const Source& src, const Path& where, const Json& j, glm::vec3& out);

    bool readRotation(const Source& src, const Path& where, const Json& j, glm::quat& out);

    bool readScale(const Source& src, const Path& where, const Json& j, glm::vec3& out);

    static bool validId(std::string_view id);

    // Keys every kind of object shares. Only keys present change `o`.
    void readCommon(Work& w, const Json& node, const Path& where, PlanObject& o, int depth);

    void registerId(Work& w, const Json& node, const Path& where, IdEntry entry);

    static std::string defaultName(const Json& node, std::string fallback);

    // ---- pass 1: structure

    void addObject(Work& w, const Json& node, const Path& where, int parent, int depth);

    static int pushObject(Unit& unit, PlanObject o);

    void addComponents(Work& w, const Json& list, const Path& where, int object);

    std::vector<std::string> componentTypeNames() const;

    const ClassInfo* componentType(const Source& src, const Path& where, const std::string& name);

    // The compiled plan of a prefab, read and compiled on first use; nullptr when it cannot be had
    // (the reason is reported at its first use).
    const Unit* prefab(Work& w, const Json& nameNode, const Path& where);

    static std::string siteText(const Site& site);
    std::string siteContext() const;

    std::vector<std::string> prefabNames() const;

    // Copies a prefab's plan under `parent`; returns the index of the copy's root.
    static int instantiate(Unit& unit, const Unit& prefab, int parent);

    void addInstance(Work& w, const Json& node, const Path& where, int parent, int depth);

    void addGrid(Work& w, const Json& node, const Path& where, int parent, int depth);

    // ---- pass 2: fields and overrides, once every id of the file is known

    void finish(Work& w, float progressFrom, float progressTo);

    const FieldInfo* findWritableField(const Source& src, const Path& where, const ClassInfo& type, const std::string& name);

    static bool isRecordValue(const PlanValue& v);

    // A record plan value as named items.
    static void recordItems(const PlanValue& v, std::vector<std::string>& names, std::vector<PlanValue>& items);

    static PlanValue makeRecord(const ClassInfo* type, std::vector<std::string> names, std::vector<PlanValue> items);

    // An override of a record changes only the fields it names.
    static PlanValue mergeRecords(const PlanValue& base, const PlanValue& over);

    static void setField(PlanComponent& c, const FieldInfo* field, PlanValue value, bool merge);

    bool isDerived(const ClassInfo* type, const ClassInfo* base) const;

    // The object in `u` that `id` names ("a", "instance/inner", "grid/3/inner").
    bool lookupId(const Unit& u, std::string_view id, int& out, std::string& why, bool& silent) const;

    // {"ref": "id"} → the object's index; `extra` may name one more allowed key.
    bool readRef(Work& w, const Json& j, const Path& where, int& object, std::string_view extra, std::string_view shape);

    std::string componentNamesOn(const Unit& u, int object) const;

    // The first component of `type` (or derived) on the object; -1 when none.
    int findComponent(const Unit& u, int object, const ClassInfo* type, int nth = 0) const;

    static std::string expected(const TypeDesc& t, const TypeRegistry& r);

    bool wrongType(Work& w, const Json& j, const TypeDesc& t, const Path& where);

    static PlanValue constant(Value v);

    static bool parseHexColor(std::string_view s, Color& out);

    // JSON → plan value, by the field's type.
    bool convert(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);
    bool convertInt(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);
    bool convertColor(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);
    bool convertEnum(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);
    bool convertObjectRef(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);
    bool convertList(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);

    bool convertComponentRef(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);

    bool convertRecord(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out);

    bool convertAny(Work& w, const Json& j, const Path& where, PlanValue& out);

    std::vector<std::string> operationNames(const ClassInfo& info) const;

    // A scene event's call must name an operation its target can run with these arguments.
    bool checkEventCall(Work& w, const Json& j, const Path& where, const std::vector<std::string>& names,
                        const std::vector<PlanValue>& items);

    std::vector<Override> resolveOverrides(Work& w, const PendingOverrides& po);

    bool findByPath(const Source& src, const Path& where, const Unit& p, std::string_view path, int& out);

    static void apply(Unit& unit, int root, const Override& o);

public:
    static std::string displayName(const std::filesystem::path& file, const std::filesystem::path& root);

private:
    const TypeRegistry& registry_;
    const SceneParseOptions& options_;
    std::vector<SceneError>& errors_;
    const ClassInfo* sceneObjectInfo_;
    const ClassInfo* eventCallInfo_;
    std::unordered_map<std::string, std::unique_ptr<Prefab>> prefabs_;
    std::vector<std::string> stack_;
    std::vector<Site> sites_;
    bool cancelled_ = false;
    bool tooManyObjects_ = false;
};

}  // namespace scenefile

}  // namespace furrow
