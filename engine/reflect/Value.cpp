/*
 * Reads and describes dynamically typed values. The accessors signal a kind that doesn't match
 * with nullptr or false, so callers test the result instead of catching an error. Describing a
 * list or record recurses into its elements.
 */
#include "engine/reflect/Value.h"

#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

namespace furrow {

// Searches in field order, so the first of two equal names wins. The pointer leads into `fields`
// and may go stale when that vector changes.
const Value* RecordValue::find(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

// Bools and strings don't count as numbers: the result is false and `out` keeps what it had.
// Integers beyond 2^53 may be rounded.
bool Value::toNumber(double& out) const {
    if (auto i = as<std::int64_t>()) { out = static_cast<double>(*i); return true; }
    if (auto d = as<double>()) { out = *d; return true; }
    if (auto e = as<EnumValue>()) { out = static_cast<double>(e->value); return true; }
    return false;
}

// nullptr both for another kind and for an empty pointer. Copies of a Value share one list.
const ValueList* Value::list() const {
    auto p = as<std::shared_ptr<ValueList>>();
    return p && *p ? p->get() : nullptr;
}

const RecordValue* Value::record() const {
    auto p = as<std::shared_ptr<RecordValue>>();
    return p && *p ? p->get() : nullptr;
}

// Nested values print in place: a record of type Crop may read Crop{count = 3, rows = [1, 2]}.
std::string Value::describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(glm::vec2 v) const { return fmt::format("{{{}, {}}}", v.x, v.y); }
        std::string operator()(glm::vec3 v) const { return fmt::format("{{{}, {}, {}}}", v.x, v.y, v.z); }
        std::string operator()(glm::vec4 v) const { return fmt::format("{{{}, {}, {}, {}}}", v.x, v.y, v.z, v.w); }
        std::string operator()(Color c) const { return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a); }
        std::string operator()(glm::quat q) const { return fmt::format("quat({}, {}, {}, {})", q.w, q.x, q.y, q.z); }
        std::string operator()(EnumValue e) const { return e.type ? e.type->format(e.value) : std::to_string(e.value); }
        // The handle is looked up during the call, so a reference whose object is gone reads as
        // none even if its id is still set.
        std::string operator()(const Ref<SceneObject>& r) const { return live(r.id()) ? "object" : "none (object)"; }
        std::string operator()(const Ref<Component>& r) const { return live(r.id()) ? "component" : "none (component)"; }
        static bool live(HandleId id) { return HandleTable::instance().lookup(id) != nullptr; }
        std::string operator()(const std::shared_ptr<ValueList>& l) const {
            std::string out = "[";
            if (l) for (std::size_t i = 0; i < l->size(); ++i) out += (i ? ", " : "") + (*l)[i].describe();
            return out + "]";
        }
        std::string operator()(const std::shared_ptr<RecordValue>& r) const {
            std::string out = (r && r->type ? r->type->name : std::string()) + "{";
            if (r) for (std::size_t i = 0; i < r->fields.size(); ++i)
                out += (i ? ", " : "") + r->fields[i].first + " = " + r->fields[i].second.describe();
            return out + "}";
        }
    };
    return std::visit(Visitor{}, storage_);
}

}  // namespace furrow
