/*
 * Fills in component fields and overrides once the object tree is laid out, and holds the lookups
 * this needs. finish walks the pending lists of a Work: each named field is checked against its
 * class, converted to a PlanValue and stored through setField, then override lists are resolved
 * and applied to their roots. The record helpers merge partial record values, while lookupId and
 * readRef turn textual ids into object indices of the unit. A bad field is skipped and the next
 * one is still tried.
 */
#include "engine/scene/file/Compiler.h"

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

// ---- pass 2: fields and overrides, once every id of the file is known
void Compiler::finish(Work& w, float progressFrom, float progressTo) {
    // Components and override lists both count towards the total, but progress is reported only
    // after every 64th component, and not at all when progressFrom is negative. With 200
    // components, 56 override lists and a range of 0.5 to 0.9, the report at 128 is 0.5 + 0.4 *
    // 128 / 256 = 0.7. A false return from reportProgress ends the pass early.
    const std::size_t total = w.components.size() + w.overrides.size();
    std::size_t done = 0;
    for (const PendingComponent& pc : w.components) {
        if (full()) return;
        const Path base = Path::from(pc.pointer);
        const ClassInfo& type = *w.unit.components[pc.component].type;
        for (auto it = pc.fields->begin(); it != pc.fields->end(); ++it) {
            const FieldInfo* field = findWritableField(w.src, base / it.key(), type, it.key());
            if (!field) continue;
            PlanValue value;
            if (convert(w, it.value(), *field->type, base / it.key(), value))
                setField(w.unit.components[pc.component], field, std::move(value), false);
        }
        if ((++done & 63) == 0 && progressFrom >= 0 &&
            !reportProgress(progressFrom + (progressTo - progressFrom) * static_cast<float>(done) / static_cast<float>(total)))
            return;
    }
    for (const PendingOverrides& po : w.overrides) {
        if (full()) return;
        // Resolved once per list, not per root: a grid of 100 instances resolves its overrides a
        // single time and applies the same result to each instance.
        std::vector<Override> resolved = resolveOverrides(w, po);
        for (int root : po.roots)
            for (const Override& o : resolved) apply(w.unit, root, o);
        ++done;
    }
}

// Returns null after reporting when the class lacks the field or the field is read-only. The
// suggestions name writable fields only.
const FieldInfo* Compiler::findWritableField(const Source& src, const Path& where, const ClassInfo& type, const std::string& name) {
    const FieldInfo* field = registry_.findField(type, name);
    if (!field) {
        std::vector<std::string> names;
        for (const FieldInfo* f : registry_.allFields(type))
            if (f->writable()) names.push_back(f->name);
        std::string message = type.name + " has no field \"" + name + "\"" + didYouMean(name, names);
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        message += known.empty() ? "; it has no fields" : "; its fields: " + known;
        error(src, where, std::move(message));
        return nullptr;
    }
    if (!field->writable()) {
        error(src, where, type.name + "." + name + " is read-only; a scene cannot set it");
        return nullptr;
    }
    return field;
}

bool Compiler::isRecordValue(const PlanValue& v) {
    return v.kind == PlanValue::Kind::Record || (v.isConstant() && v.constant.record());
}

// A record plan value as named items.
void Compiler::recordItems(const PlanValue& v, std::vector<std::string>& names, std::vector<PlanValue>& items) {
    if (v.kind == PlanValue::Kind::Record) {
        names = v.names();
        items = v.items();
        return;
    }
    // Only record values may come here, as record() is dereferenced; setField and mergeRecords
    // make sure of that with isRecordValue.
    for (const auto& [name, value] : v.constant.record()->fields) {
        names.push_back(name);
        PlanValue item;
        item.constant = value;
        items.push_back(std::move(item));
    }
}

// Folds back into one constant when no item holds a reference, so the value needs neither shifting
// in instantiate nor realizing in buildScene. An empty record also counts as constant. names and
// items must run in parallel.
PlanValue Compiler::makeRecord(const ClassInfo* type, std::vector<std::string> names, std::vector<PlanValue> items) {
    PlanValue out;
    const bool constant = std::all_of(items.begin(), items.end(), [](const PlanValue& v) { return v.isConstant(); });
    if (constant) {
        RecordValue record;
        record.type = type;
        record.fields.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) record.fields.emplace_back(std::move(names[i]), std::move(items[i].constant));
        out.constant = Value(std::move(record));
    } else {
        out.kind = PlanValue::Kind::Record;
        out.setRecord(type);
        out.names() = std::move(names);
        out.items() = std::move(items);
    }
    return out;
}

// An override of a record changes only the fields it names.
PlanValue Compiler::mergeRecords(const PlanValue& base, const PlanValue& over) {
    std::vector<std::string> names, overNames;
    std::vector<PlanValue> items, overItems;
    recordItems(base, names, items);
    recordItems(over, overNames, overItems);
    // Base fields keep their position and new ones go to the end: {a: 1, b: 2} overridden by {b:
    // 3, c: 4} gives {a: 1, b: 3, c: 4}. Where both sides hold a record the merge recurses;
    // otherwise the new value replaces the old.
    for (std::size_t i = 0; i < overNames.size(); ++i) {
        auto at = std::find(names.begin(), names.end(), overNames[i]);
        if (at == names.end()) {
            names.push_back(overNames[i]);
            items.push_back(std::move(overItems[i]));
            continue;
        }
        PlanValue& old = items[static_cast<std::size_t>(at - names.begin())];
        old = isRecordValue(old) && isRecordValue(overItems[i]) ? mergeRecords(old, overItems[i]) : std::move(overItems[i]);
    }
    const ClassInfo* type = base.kind == PlanValue::Kind::Record ? base.record() : base.constant.record()->type;
    return makeRecord(type, std::move(names), std::move(items));
}

// Updates the existing entry of a field, matched by FieldInfo pointer, rather than adding a second
// one. merge matters only when the old and new values are both records; in other cases the new
// value replaces the old.
void Compiler::setField(PlanComponent& c, const FieldInfo* field, PlanValue value, bool merge) {
    std::vector<FieldEntry>& fields = c.fields.edit();
    for (FieldEntry& e : fields) {
        if (e.field != field) continue;
        e.value = merge && isRecordValue(e.value) && isRecordValue(value) ? mergeRecords(e.value, value) : std::move(value);
        return;
    }
    fields.push_back({field, std::move(value)});
}

// A class counts as derived from itself; a null type gives false.
bool Compiler::isDerived(const ClassInfo* type, const ClassInfo* base) const {
    for (const ClassInfo* c = type; c; c = registry_.baseOf(*c))
        if (c == base) return true;
    return false;
}

// The object in `u` that `id` names ("a", "instance/inner", "grid/3/inner").
bool Compiler::lookupId(const Unit& u, std::string_view id, int& out, std::string& why, bool& silent) const {
    // Only the part before the first slash is looked up in this unit; the rest is resolved by
    // recursion in the prefab's own unit, whose indices start at 0.
    const std::size_t slash = id.find('/');
    const std::string head(id.substr(0, slash));
    auto it = u.ids.find(head);
    if (it == u.ids.end()) {
        std::vector<std::string> ids;
        ids.reserve(u.ids.size());
        for (const auto& [name, entry] : u.ids) ids.push_back(name);
        why = "no object has the id \"" + head + "\"" + didYouMean(head, ids);
        return false;
    }
    const IdEntry& e = it->second;
    if (slash == std::string_view::npos) {
        out = e.object;
        return true;
    }
    // What lies inside a broken entry is unknown, so silent tells readRef to fail without a
    // message of its own.
    if (e.broken) {
        silent = true;
        return false;
    }
    std::string_view rest = id.substr(slash + 1);
    int base = e.object;
    if (e.gridCount > 0) {
        const std::size_t next = rest.find('/');
        const std::string_view number = rest.substr(0, next);
        int i = -1;
        // At most eight digits are accepted, so stoi stays within int. Signs, blanks and longer
        // numbers leave i at -1 and end in the range message below.
        if (!number.empty() && number.size() < 9 &&
            std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            i = std::stoi(std::string(number));
        if (i < 0 || i >= e.gridCount) {
            why = fmt::format("\"{}\" is a grid of {} instances: write \"{}/<0 to {}>\" or \"{}/<n>/innerId\"",
                              head, e.gridCount, head, e.gridCount - 1, head);
            return false;
        }
        // A grid's instances follow its own object back to back. With the grid at 10 and a prefab
        // of 4 objects, "grid/3" is 10 + 1 + 3 * 4 = 23, and an inner index of 2 then gives 25.
        base = e.object + 1 + i * static_cast<int>(e.inner->objects.size());
        if (next == std::string_view::npos) {
            out = base;
            return true;
        }
        rest = rest.substr(next + 1);
    }
    if (!e.inner) {
        why = "\"" + head + "\" is not a prefab instance, so \"" + std::string(id) + "\" names nothing inside it";
        return false;
    }
    int inner = 0;
    std::string innerWhy;
    if (!lookupId(*e.inner, rest, inner, innerWhy, silent)) {
        why = "inside \"" + head + "\": " + innerWhy;
        return false;
    }
    out = base + inner;
    return true;
}

// {"ref": "id"} → the object's index; `extra` may name one more allowed key.
bool Compiler::readRef(Work& w, const Json& j, const Path& where, int& object, std::string_view extra, std::string_view shape) {
    auto ref = j.is_object() ? j.find("ref") : j.end();
    if (!j.is_object() || ref == j.end() || !ref->is_string()) {
        error(w.src, where, "expected " + std::string(shape) + ", got " + describeJson(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != extra) {
            error(w.src, where / it.key(), "unknown key \"" + it.key() + "\" in a reference; expected " + std::string(shape));
            return false;
        }
    std::string why;
    bool silent = false;
    if (!lookupId(w.unit, ref->get<std::string>(), object, why, silent)) {
        if (!silent) error(w.src, where / "ref", "dangling reference: " + why);
        return false;
    }
    return true;
}

std::string Compiler::componentNamesOn(const Unit& u, int object) const {
    const PlanObject& o = u.objects[object];
    std::string names;
    for (int c = o.firstComponent; c < o.firstComponent + o.componentCount; ++c)
        names += (names.empty() ? "" : ", ") + u.components[c].type->name;
    return names.empty() ? "no components" : names;
}

// The first component of `type` (or derived) on the object; -1 when none.
int Compiler::findComponent(const Unit& u, int object, const ClassInfo* type, int nth) const {
    // nth counts matches from 0 and goes down only on a type match, because && tests isDerived
    // first; nth 1 returns the second match.
    const PlanObject& o = u.objects[object];
    for (int c = o.firstComponent; c < o.firstComponent + o.componentCount; ++c)
        if (isDerived(u.components[c].type, type) && nth-- == 0) return c;
    return -1;
}

}  // namespace scenefile

}  // namespace furrow
