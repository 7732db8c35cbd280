/*
 * Lays out the object and component tables of a Unit from parsed JSON. addObject walks the tree
 * depth first and hands prefab and grid nodes to addInstance and addGrid, which copy an already
 * compiled prefab unit with shifted indices. Fields and overrides are not converted here but
 * queued in the Work, because a reference may name an id that appears later. Two layout rules hold
 * throughout: a parent comes before its children, and an object's components form one contiguous
 * run.
 */
#include "engine/scene/file/Compiler.h"

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace furrow {

namespace scenefile {

// Keys every kind of object shares. Only keys present change `o`.
void Compiler::readCommon(Work& w, const Json& node, const Path& where, PlanObject& o, int depth) {
    // Keys outside this set are passed over in silence, as the callers run checkKeys first. For an
    // instance, o is already a copy of the prefab root, so absent keys keep the prefab's values.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const Path at = where / key;
        if (key == "name") readString(w.src, at, v, o.name);
        else if (key == "tag") readString(w.src, at, v, o.tag);
        else if (key == "active") readBool(w.src, at, v, o.active);
        else if (key == "position") readVec3(w.src, at, v, o.position);
        else if (key == "rotation") readRotation(w.src, at, v, o.rotation);
        else if (key == "scale") readScale(w.src, at, v, o.scale);
        else if (key == "keep") {
            // A false keep is accepted anywhere. A true one counts only at depth 0 of a scene;
            // elsewhere it is reported and reset, so buildScene does not collect the object.
            if (readBool(w.src, at, v, o.keep) && o.keep && !(w.isScene && depth == 0)) {
                error(w.src, at, w.isScene ? "only root objects of a scene can be kept across loads; move "
                                             "\"keep\" to the root object"
                                           : "a prefab cannot keep itself across loads; put \"keep\" on the "
                                             "instance in the scene");
                o.keep = false;
            }
        }
    }
}

void Compiler::registerId(Work& w, const Json& node, const Path& where, IdEntry entry) {
    auto it = node.find("id");
    if (it == node.end()) return;
    const Path at = where / "id";
    std::string id;
    if (!readString(w.src, at, *it, id)) return;
    if (!validId(id)) {
        error(w.src, at, "the id \"" + id + "\" may use only letters, digits and _ - . ('/' reaches inside "
                         "prefab instances, so it cannot be part of an id)");
        return;
    }
    entry.pointer = at.str();
    // The first holder of an id keeps it. try_emplace leaves the existing entry untouched, so its
    // pointer can still be turned into the line number shown in the message.
    auto [slot, inserted] = w.unit.ids.try_emplace(id, std::move(entry));
    if (!inserted) {
        int line = 0, column = 0;
        lineAndColumn(w.src.text, locate(w.src.text, slot->second.pointer), line, column);
        error(w.src, at, fmt::format("duplicate id \"{}\": line {} ({}) has it already; ids must be unique in a file",
                                     id, line, slot->second.pointer));
    }
}

// ---- pass 1: structure
void Compiler::addObject(Work& w, const Json& node, const Path& where, int parent, int depth) {
    if (full()) return;
    if (!node.is_object()) {
        error(w.src, where, "expected an object {\"name\": ..., \"components\": [...]}, got " + describeJson(node));
        return;
    }
    // prefab is tested first, so a node with both keys is treated as an instance.
    if (node.contains("prefab")) return addInstance(w, node, where, parent, depth);
    if (node.contains("grid")) return addGrid(w, node, where, parent, depth);
    checkKeys(w.src, where, node, kObjectKeys, "on an object");
    if (!roomFor(w, 1, where)) return;

    PlanObject o;
    o.name = defaultName(node, "Object");
    o.parent = parent;
    readCommon(w, node, where, o, depth);
    // The order matters: pushObject fixes where the component run starts, addComponents extends
    // it, and children come last. A child added earlier would put its own components into the
    // middle of the parent's run. From here the object is addressed by index, since adding more
    // objects may move the vector's storage.
    const int index = pushObject(w.unit, std::move(o));
    registerId(w, node, where, idEntry(index));
    if (auto c = node.find("components"); c != node.end()) addComponents(w, *c, where / "components", index);
    if (auto c = node.find("children"); c != node.end()) {
        const Path list = where / "children";
        if (!c->is_array()) {
            error(w.src, list, "expected a list of objects [...], got " + describeJson(*c));
            return;
        }
        for (std::size_t i = 0; i < c->size(); ++i) addObject(w, (*c)[i], list[i], index, depth + 1);
    }
}

// The new object starts with an empty component run at the current end of the list, whatever o
// held before. Its components must be appended before those of any other object.
int Compiler::pushObject(Unit& unit, PlanObject o) {
    o.firstComponent = static_cast<int>(unit.components.size());
    o.componentCount = 0;
    unit.objects.push_back(std::move(o));
    return static_cast<int>(unit.objects.size()) - 1;
}

// An entry with a bad shape or type adds no component, and the loop goes on with the next.
// componentCount grows only when a component is really pushed, so the run matches the list
// exactly.
void Compiler::addComponents(Work& w, const Json& list, const Path& where, int object) {
    if (!list.is_array()) {
        error(w.src, where, "expected a list of components [{\"type\": ...}], got " + describeJson(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const Path at = where[i];
        if (!c.is_object()) {
            error(w.src, at, "expected a component {\"type\": \"Name\", \"fields\": {...}}, got " + describeJson(c));
            continue;
        }
        checkKeys(w.src, at, c, kComponentKeys, "on a component");
        auto type = c.find("type");
        if (type == c.end()) {
            error(w.src, at, "a component needs a \"type\": the registered name of its class");
            continue;
        }
        std::string typeName;
        if (!readString(w.src, at / "type", *type, typeName)) continue;
        const ClassInfo* info = componentType(w.src, at / "type", typeName);
        if (!info) continue;
        PlanComponent pc;
        pc.type = info;
        if (auto e = c.find("enabled"); e != c.end()) readBool(w.src, at / "enabled", *e, pc.enabled);
        auto origin = std::make_shared<Origin>();
        origin->file = w.src.label;
        origin->pointer = at.str();
        if (auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) {
                error(w.src, at / "fields", "expected {\"fieldName\": value, ...}, got " + describeJson(*f));
            } else {
                // Queued before the push below, so the current size is the index this component is
                // about to get. The entry points into the JSON, which must stay alive and
                // unchanged until finish has run.
                w.components.push_back({static_cast<int>(w.unit.components.size()), &*f, origin->pointer + "/fields"});
            }
        }
        pc.origin = std::move(origin);
        w.unit.components.push_back(std::move(pc));
        ++w.unit.objects[object].componentCount;
    }
}

// Applies the same conditions as componentType, so suggestions name only types it would accept.
std::vector<std::string> Compiler::componentTypeNames() const {
    std::vector<std::string> names;
    for (const ClassInfo* c : registry_.classes())
        if (!c->isRecord && c->castFrom && c->factory) names.push_back(c->name);
    return names;
}

const ClassInfo* Compiler::componentType(const Source& src, const Path& where, const std::string& name) {
    const ClassInfo* info = registry_.find(name);
    if (!info) {
        error(src, where, "unknown component type \"" + name + "\"" + didYouMean(name, componentTypeNames()) +
                              "; component types are registered by their reflect() function");
        return nullptr;
    }
    if (info->isRecord || !info->castFrom) {
        error(src, where, "\"" + name + "\" is not a component type");
        return nullptr;
    }
    if (!info->factory) {
        error(src, where, "\"" + name + "\" cannot be created from a scene (it is abstract or has no default "
                              "constructor); use one of its concrete types");
        return nullptr;
    }
    return info;
}

// Copies a prefab's plan under `parent`; returns the index of the copy's root.
int Compiler::instantiate(Unit& unit, const Unit& prefab, int parent) {
    const int objectOffset = static_cast<int>(unit.objects.size());
    const int componentOffset = static_cast<int>(unit.components.size());
    // The prefab's indices count from its own start. Parents -1, 0, 1 copied to offset 10 under
    // parent 4 become 4, 10, 11: the root takes the given parent, the others are shifted, and
    // component runs move by the component offset.
    for (std::size_t j = 0; j < prefab.objects.size(); ++j) {
        PlanObject o = prefab.objects[j];
        o.parent = j == 0 ? parent : o.parent + objectOffset;
        o.firstComponent += componentOffset;
        unit.objects.push_back(std::move(o));
    }
    for (const PlanComponent& c : prefab.components) {
        unit.components.push_back(c);  // shares the prefab's field values
        // Only values that are not constant can hold indices. edit() is called only when one must
        // change, so components with constant fields keep sharing the prefab's list. With both
        // offsets at 0 the indices are already right.
        const bool refers = std::any_of(c.fields.begin(), c.fields.end(), [](const FieldEntry& f) { return !f.value.isConstant(); });
        if (!refers || (objectOffset == 0 && componentOffset == 0)) continue;
        for (FieldEntry& f : unit.components.back().fields.edit())
            if (!f.value.isConstant()) shift(f.value, objectOffset, componentOffset);
    }
    return objectOffset;
}

void Compiler::addInstance(Work& w, const Json& node, const Path& where, int parent, int depth) {
    checkKeys(w.src, where, node, kInstanceKeys, "on a prefab instance",
              "Components and children belong in the prefab; change them here with \"overrides\"");
    const Unit* p = prefab(w, node["prefab"], where / "prefab");
    if (full()) return;
    // Room is checked for the whole copy before anything is appended, so a refused instance leaves
    // no partial subtree.
    if (p && !roomFor(w, p->objects.size(), where)) return;
    if (!p) {
        // Keep a stand-in so ids stay known and the rest of the file is still checked.
        PlanObject o;
        o.name = defaultName(node, "Object");
        o.parent = parent;
        const int index = pushObject(w.unit, std::move(o));
        registerId(w, node, where, idEntry(index, nullptr, 0, true));
        return;
    }
    const int root = instantiate(w.unit, *p, parent);
    readCommon(w, node, where, w.unit.objects[root], depth);
    registerId(w, node, where, idEntry(root, p));
    if (auto o = node.find("overrides"); o != node.end())
        w.overrides.push_back({{root}, p, &*o, (where / "overrides").str()});
}

// The grid becomes an object of its own whose children are the prefab copies. Count, spacing,
// origin and prefab are all examined before giving up, so several mistakes can be reported
// together.
void Compiler::addGrid(Work& w, const Json& node, const Path& where, int parent, int depth) {
    checkKeys(w.src, where, node, kGridObjectKeys, "on a grid object",
              "A grid's children are its instances; put other objects beside it");
    const Json& grid = node["grid"];
    const Path at = where / "grid";
    PlanObject o;
    o.name = defaultName(node, "Grid");
    o.parent = parent;
    readCommon(w, node, where, o, depth);
    const int index = pushObject(w.unit, std::move(o));
    // The grid's own components go in before any instance is copied; otherwise the copies'
    // components would split their run.
    if (auto c = node.find("components"); c != node.end()) addComponents(w, *c, where / "components", index);
    if (!grid.is_object()) {
        error(w.src, at, "expected {\"prefab\": ..., \"count\": [nx, nz], \"spacing\": [dx, dz]}, got " +
                             describeJson(grid));
        registerId(w, node, where, idEntry(index, nullptr, 0, true));
        return;
    }
    checkKeys(w.src, at, grid, kGridKeys, "in a grid");

    int count[2] = {0, 0};
    bool ok = true;
    auto c = grid.find("count");
    if (c == grid.end() || !c->is_array() || c->size() != 2 || !(*c)[0].is_number_integer() ||
        !(*c)[1].is_number_integer() || (*c)[0].get<std::int64_t>() < 1 || (*c)[1].get<std::int64_t>() < 1) {
        error(w.src, c == grid.end() ? at : at / "count",
              "a grid needs \"count\": [nx, nz], two whole numbers of at least 1" +
                  (c == grid.end() ? std::string() : ", not " + describeJson(*c)));
        ok = false;
    } else if ((*c)[0].get<std::int64_t>() * (*c)[1].get<std::int64_t>() > kMaxGridInstances) {
        error(w.src, at / "count", fmt::format("a grid of {} x {} instances is more than the {} one grid may hold",
                                               (*c)[0].get<std::int64_t>(), (*c)[1].get<std::int64_t>(),
                                               kMaxGridInstances));
        ok = false;
    } else {
        count[0] = (*c)[0].get<int>();
        count[1] = (*c)[1].get<int>();
    }
    glm::vec2 spacing{1, 1};
    // The reader stands before "&& ok" so that it runs, and can report, even when an earlier part
    // has failed.
    if (auto s = grid.find("spacing"); s != grid.end())
        ok = readFloats(w.src, at / "spacing", *s, &spacing.x, 2, "[dx, dz]") && ok;
    glm::vec3 origin{0};
    if (auto s = grid.find("origin"); s != grid.end()) ok = readVec3(w.src, at / "origin", *s, origin) && ok;
    auto name = grid.find("prefab");
    const Unit* p = nullptr;
    if (name == grid.end()) error(w.src, at, "a grid needs \"prefab\": the name of the prefab to lay out");
    else p = prefab(w, *name, at / "prefab");
    if (full()) return;
    // With a broken entry, references into the grid fail without further messages, while a
    // reference to the grid object itself still resolves.
    if (!p || !ok) {
        registerId(w, node, where, idEntry(index, nullptr, 0, true));
        return;
    }
    const int total = count[0] * count[1];
    if (!roomFor(w, static_cast<std::size_t>(total) * p->objects.size(), at / "count")) return;

    registerId(w, node, where, idEntry(index, p, total));
    PendingOverrides pending{{}, p, nullptr, {}};
    pending.roots.reserve(static_cast<std::size_t>(total));
    // This refers into the prefab's unit, not w.unit, so it stays valid while instantiate grows
    // w.unit. r below does point into w.unit and must be fetched again after each copy.
    const std::string& rootName = p->objects.front().name;
    for (int i = 0; i < total; ++i) {
        const int root = instantiate(w.unit, *p, index);
        PlanObject& r = w.unit.objects[root];
        r.name = fmt::format("{} ({})", rootName, i);
        // x steps fastest, and z moves on after each full row. With count [3, 2], spacing [2, 5]
        // and i = 4, the cell is (4 % 3, 4 / 3) = (1, 1), so the offset from origin is (2, 0, 5).
        // The result replaces the prefab root's own position.
        r.position = origin + glm::vec3(static_cast<float>(i % count[0]) * spacing.x, 0,
                                        static_cast<float>(i / count[0]) * spacing.y);
        pending.roots.push_back(root);
    }
    // One entry with all the roots is queued, not one per instance; without this key, pending is
    // simply dropped.
    if (auto list = grid.find("overrides"); list != grid.end()) {
        pending.list = &*list;
        pending.pointer = (at / "overrides").str();
        w.overrides.push_back(std::move(pending));
    }
}

}  // namespace scenefile

}  // namespace furrow
