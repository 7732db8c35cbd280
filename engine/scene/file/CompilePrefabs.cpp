/*
 * Turns a prefab name into a compiled plan and fits overrides onto copies of that plan. Each
 * prefab is compiled once, into an entry of prefabs_ that later uses share, and a nested prefab
 * re-enters the same code, with stack_ and sites_ recording the way in. Overrides go through two
 * steps: resolveOverrides checks the JSON against the prefab's plan and yields indices local to
 * that plan, then apply shifts those indices to one copy in a larger unit. An override can
 * therefore be resolved once and applied to many copies, as long as a copy keeps the prefab's
 * order of objects and components.
 */
#include "engine/scene/file/Compiler.h"

#include "engine/base/TextFile.h"

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace furrow {

namespace scenefile {

// The compiled plan of a prefab, read and compiled on first use; nullptr when it cannot be had
// (the reason is reported at its first use).
const Unit* Compiler::prefab(Work& w, const Json& nameNode, const Path& where) {
    std::string name;
    if (!readString(w.src, where, nameNode, name)) return nullptr;
    // The name is both the key in prefabs_ and a path joined to the prefab directory, so it must
    // be relative and use forward slashes. The empty test has to come first because front() needs
    // a character. ".." is refused anywhere, so "a..b" fails as well.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        name.find('\\') != std::string::npos || name.ends_with(".json")) {
        error(w.src, where, "\"" + name + "\" is not a prefab name: write the file name under prefabs/ without "
                            "\".json\" (\"wheat_plant\", \"crops/wheat\")");
        return nullptr;
    }
    auto found = prefabs_.find(name);
    if (found != prefabs_.end()) {
        Prefab& p = *found->second;
        // Meeting an entry that is still compiling means the prefab was reached from inside
        // itself. Its unit is half built and must not be handed out.
        if (p.compiling) {
            std::string chain;
            // The chain starts where the name first appears on the stack, which leaves out the
            // prefabs that merely led to the cycle. With a stack of a, b, c and the name b, the
            // message reads "b -> c -> b".
            auto start = std::find(stack_.begin(), stack_.end(), name);
            for (auto it = start; it != stack_.end(); ++it) chain += *it + " -> ";
            error(w.src, where, "prefab cycle: " + chain + name + "; a prefab cannot contain itself");
            return nullptr;
        }
        // A prefab that failed before yields nullptr with no second message.
        return p.ok ? &p.unit : nullptr;
    }
    // The entry is made before the file is looked for, so a missing or unreadable prefab stays in
    // the map with ok false and is not tried again. The pointer stays valid while nested prefabs
    // add entries of their own.
    Prefab* p = prefabs_.emplace(name, std::make_unique<Prefab>()).first->second.get();

    const std::filesystem::path file = options_.prefabDirectory / (name + ".json");
    p->src.label = std::make_shared<const std::string>(displayName(file, options_.displayRoot));
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::string message = "there is no prefab \"" + name + "\" (no file " + *p->src.label + ")";
        message += didYouMean(name, prefabNames());
        error(w.src, where, std::move(message));
        return nullptr;
    }
    if (std::string why; !readTextFile(file, p->src.text, why)) {
        error(w.src, where, "cannot read the prefab \"" + name + "\" (" + *p->src.label + "): " + why);
        return nullptr;
    }

    // Pushed only now, so that the messages above count as errors of the using file, while those
    // raised from here on carry this use as context. The three markers set here are undone
    // together after the compile.
    sites_.push_back({name, &w.src, where.str()});
    stack_.push_back(name);
    p->compiling = true;
    // Success is judged by the error count, so errors of nested prefabs first compiled during this
    // one make it fail too.
    const std::size_t errorsBefore = errors_.size();
    Json doc;
    if (parseJson(p->src, doc)) {
        Work inner{p->unit, p->src, false};
        // A prefab document is itself one object: it gets no parent (-1) and, being added first to
        // an empty unit, becomes object 0, which overrides without a path rely on.
        addObject(inner, doc, Path(), -1, 0);
        finish(inner, -1, -1);
    }
    p->compiling = false;
    stack_.pop_back();
    sites_.pop_back();
    // At the error cap the prefab's errors are no longer recorded and its compile stops short:
    // what it left is not a prefab.
    p->ok = errors_.size() == errorsBefore && !full() && !p->unit.objects.empty();
    // Nested prefabs look up their use sites in this text, so it can go only after their compiles
    // are over.
    p->src.text.clear();  // only messages need the text, and the prefab's are written
    p->src.text.shrink_to_fit();
    return p->ok ? &p->unit : nullptr;
}

// Lists names in the form prefab() accepts, for suggestions: crops/wheat.json under the prefab
// directory becomes "crops/wheat". A directory that cannot be read ends the walk through ec
// instead of throwing, and the names found so far are returned.
std::vector<std::string> Compiler::prefabNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(options_.prefabDirectory, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::filesystem::path rel = it->path().lexically_relative(options_.prefabDirectory);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    return names;
}

// Checks each entry on its own: a bad entry is reported and left out while the following ones are
// still read, so one run can show several mistakes. The results hold indices into the prefab's
// plan, not into the unit being built; apply makes that shift.
std::vector<Override> Compiler::resolveOverrides(Work& w, const PendingOverrides& po) {
    std::vector<Override> out;
    if (!po.list) return out;
    const Path list = Path::from(po.pointer);
    if (!po.list->is_array()) {
        error(w.src, list, "expected a list of overrides [{\"path\": ..., \"component\": ...}], got " + describeJson(*po.list));
        return out;
    }
    const Unit& p = *po.prefab;
    for (std::size_t i = 0; i < po.list->size() && !full(); ++i) {
        const Json& entry = (*po.list)[i];
        const Path at = list[i];
        if (!entry.is_object()) {
            error(w.src, at, "expected an override {\"path\": ..., \"component\": ..., \"fields\": {...}}, got " +
                                 describeJson(entry));
            continue;
        }
        Override o;
        // Without a "path" the object index stays 0, the prefab's root.
        if (auto path = entry.find("path"); path != entry.end()) {
            std::string text;
            if (!readString(w.src, at / "path", *path, text)) continue;
            if (!findByPath(w.src, at / "path", p, text, o.object)) continue;
        }
        // The "component" key alone decides the kind of override. An entry either changes one
        // component or the settings of the object, and each kind has its own list of allowed keys.
        if (entry.contains("component")) {
            checkKeys(w.src, at, entry, kComponentOverrideKeys, "in a component override");
            std::string name;
            if (!readString(w.src, at / "component", entry["component"], name)) continue;
            const ClassInfo* type = componentType(w.src, at / "component", name);
            if (!type) continue;
            int nth = 0;
            if (auto n = entry.find("index"); n != entry.end()) {
                if (!n->is_number_integer() || n->get<int>() < 0) {
                    error(w.src, at / "index", "expected a whole number from 0, got " + describeJson(*n));
                    continue;
                }
                nth = n->get<int>();
            }
            // "index" counts from 0 among the matching components of the object, so 1 asks for the
            // second one. If there is only one, the message below says the object has fewer
            // components than 2; with index 0 it says it has none.
            o.component = findComponent(p, o.object, type, nth);
            if (o.component < 0) {
                error(w.src, at / "component",
                      fmt::format("the prefab's object \"{}\" has {} {} component{} (it has {}); an override changes "
                                  "components the prefab has",
                                  p.objects[o.object].name, nth == 0 ? "no" : "fewer", name,
                                  nth == 0 ? "" : fmt::format("s than {}", nth + 1), componentNamesOn(p, o.object)));
                continue;
            }
            if (auto e = entry.find("enabled"); e != entry.end()) {
                bool enabled = true;
                // The optional is filled only by a valid value; left empty, it tells apply to keep
                // the prefab's setting.
                if (readBool(w.src, at / "enabled", *e, enabled)) o.enabled = enabled;
            }
            if (auto f = entry.find("fields"); f != entry.end()) {
                if (!f->is_object()) {
                    error(w.src, at / "fields", "expected {\"fieldName\": value, ...}, got " + describeJson(*f));
                    continue;
                }
                // Fields are looked up on the type of the component found, which may derive from
                // the type named in the entry, so fields of the derived type can be overridden
                // too.
                const ClassInfo& ctype = *p.components[o.component].type;
                for (auto it = f->begin(); it != f->end(); ++it) {
                    const Path fields = at / "fields";
                    const Path fieldAt = fields / it.key();
                    const FieldInfo* field = findWritableField(w.src, fieldAt, ctype, it.key());
                    if (!field) continue;
                    PlanValue value;
                    // A value that does not convert drops just this field; the rest of the
                    // override is kept.
                    if (convert(w, it.value(), *field->type, fieldAt, value)) o.fields.push_back({field, std::move(value)});
                }
            }
        } else {
            checkKeys(w.src, at, entry, kObjectOverrideKeys, "in an object override",
                      "To change a component, name it with \"component\"");
            // readCommon writes into a whole PlanObject, so it gets a scratch copy of the prefab's
            // object. The tests below then pick out the keys the entry really has; without them,
            // every setting would count as overridden.
            PlanObject settings = p.objects[o.object];
            readCommon(w, entry, at, settings, 1);
            if (entry.contains("active")) o.active = settings.active;
            if (entry.contains("name")) o.name = settings.name;
            if (entry.contains("tag")) o.tag = settings.tag;
            if (entry.contains("position")) o.position = settings.position;
            if (entry.contains("rotation")) o.rotation = settings.rotation;
            if (entry.contains("scale")) o.scale = settings.scale;
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Walks down from the root one name at a time. For "body/arm" the first pass takes "body" and sets
// start to 5, the second takes "arm" and sets start to 9, past the end. An empty path gives the
// root, and empty parts are skipped, so "body//arm" means the same. After a failure, out holds the
// last object reached and is not the answer.
bool Compiler::findByPath(const Source& src, const Path& where, const Unit& p, std::string_view path, int& out) {
    out = 0;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        int found = -1;
        std::vector<std::string> names;
        // The search starts after the parent, which relies on children being stored behind their
        // parent in the plan. Among siblings with equal names the first one wins.
        for (std::size_t k = static_cast<std::size_t>(out) + 1; k < p.objects.size(); ++k) {
            if (p.objects[k].parent != out) continue;
            if (p.objects[k].name == name) {
                found = static_cast<int>(k);
                break;
            }
            names.push_back(p.objects[k].name);
        }
        if (found < 0) {
            std::string all;
            for (const std::string& n : names) all += (all.empty() ? "" : ", ") + ("\"" + n + "\"");
            error(src, where, "the prefab has no object \"" + std::string(path) + "\": \"" + p.objects[out].name +
                                  "\" has no child \"" + std::string(name) + "\"" + didYouMean(name, names) +
                                  (all.empty() ? " (it has no children)" : " (its children: " + all + ")"));
            return false;
        }
        out = found;
    }
    return true;
}

// Here root is the index of the copy's root in unit, and the override's indices count from the
// start of the prefab. With root 12, object 3 of the prefab is object 15 of the unit.
void Compiler::apply(Unit& unit, int root, const Override& o) {
    PlanObject& target = unit.objects[static_cast<std::size_t>(root + o.object)];
    if (o.component >= 0) {
        // Components are shifted by the first component of the copy's root, not of the target
        // object, because o.component counts over the whole prefab. If the root's components start
        // at 40, component 4 is found at 44.
        PlanComponent& c = unit.components[static_cast<std::size_t>(unit.objects[root].firstComponent + o.component)];
        if (o.enabled) c.enabled = *o.enabled;
        // The last argument asks for a merge, so a record keeps the fields the override does not
        // name.
        for (const FieldEntry& f : o.fields) setField(c, f.field, f.value, true);
        return;
    }
    if (o.active) target.active = *o.active;
    if (o.name) target.name = *o.name;
    if (o.tag) target.tag = *o.tag;
    if (o.position) target.position = *o.position;
    if (o.rotation) target.rotation = *o.rotation;
    if (o.scale) target.scale = *o.scale;
}

// With root "/game", the file "/game/./prefabs/a.json" is shown as "prefabs/a.json". A file
// outside the root, whose relative path is empty or starts with "..", keeps its full path.
std::string Compiler::displayName(const std::filesystem::path& file, const std::filesystem::path& root) {
    if (!root.empty()) {
        const std::filesystem::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.generic_string();
}

}  // namespace scenefile

}  // namespace furrow
