// Reading a plan before it is built: its objects' tree and its components' field values.
#include "engine/scene/SceneFile.h"

#include "engine/reflect/Value.h"
#include "engine/scene/file/Plan.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace furrow {

using scenefile::PlanValue;

const Value* PlanValueView::constant() const {
    if (constant_) return constant_;
    return plan_ && plan_->isConstant() ? &plan_->constant : nullptr;
}

int PlanValueView::object() const {
    // References are plan parts only: a constant never holds a handle of a built object.
    return plan_ && plan_->kind == PlanValue::Kind::Object ? plan_->index : -1;
}

int PlanValueView::component() const {
    return plan_ && plan_->kind == PlanValue::Kind::Component ? plan_->index : -1;
}

double PlanValueView::number(double fallback) const {
    const Value* v = constant();
    if (!v) return fallback;
    if (const bool* b = v->as<bool>()) return *b ? 1 : 0;
    double out = 0;
    return v->toNumber(out) ? out : fallback;
}

std::size_t PlanValueView::size() const {
    if (const Value* v = constant()) {
        if (const ValueList* list = v->list()) return list->size();
        if (const RecordValue* record = v->record()) return record->fields.size();
        return 0;
    }
    const bool parts = plan_ && (plan_->kind == PlanValue::Kind::List || plan_->kind == PlanValue::Kind::Record);
    return parts ? plan_->items().size() : 0;
}

PlanValueView PlanValueView::item(std::size_t index) const {
    if (index >= size()) return {};
    if (const Value* v = constant()) {
        if (const ValueList* list = v->list()) return PlanValueView(&(*list)[index]);
        return PlanValueView(&v->record()->fields[index].second);
    }
    return PlanValueView(&plan_->items()[index]);
}

PlanValueView PlanValueView::field(std::string_view name) const {
    if (const Value* v = constant()) {
        const RecordValue* record = v->record();
        const Value* found = record ? record->find(name) : nullptr;
        return found ? PlanValueView(found) : PlanValueView();
    }
    if (!plan_ || plan_->kind != PlanValue::Kind::Record) return {};
    const auto& names = plan_->names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return PlanValueView(&plan_->items()[i]);
    return {};
}

int ScenePlan::parentOf(std::size_t object) const { return data_->unit.objects.at(object).parent; }

bool ScenePlan::activeSelf(std::size_t object) const { return data_->unit.objects.at(object).active; }

bool ScenePlan::activeInHierarchy(std::size_t object) const {
    for (int o = static_cast<int>(object); o >= 0; o = parentOf(static_cast<std::size_t>(o)))
        if (!activeSelf(static_cast<std::size_t>(o))) return false;
    return true;
}

bool ScenePlan::isWithin(std::size_t object, std::size_t ancestor) const {
    // A parent comes before its children, so the walk up can stop below the ancestor's index.
    for (int o = static_cast<int>(object); o >= static_cast<int>(ancestor); o = parentOf(static_cast<std::size_t>(o)))
        if (static_cast<std::size_t>(o) == ancestor) return true;
    return false;
}

std::vector<std::size_t> ScenePlan::componentsOfType(std::string_view typeName) const {
    std::vector<std::size_t> out;
    const auto& components = data_->unit.components;
    for (std::size_t c = 0; c < components.size(); ++c)
        if (components[c].type->name == typeName) out.push_back(c);
    return out;
}

std::size_t ScenePlan::objectOf(std::size_t component) const {
    // Objects hold their components in one run each, in object order: the owner is the last
    // object whose run starts at or before the component (an object without components starts
    // where the next one's run does, so it is never that last one).
    const auto& objects = data_->unit.objects;
    const int c = static_cast<int>(component);
    const auto after = std::partition_point(objects.begin(), objects.end(),
                                            [c](const scenefile::PlanObject& o) { return o.firstComponent <= c; });
    assert(after != objects.begin() && c < std::prev(after)->firstComponent + std::prev(after)->componentCount &&
           "a component outside every object's range");
    return static_cast<std::size_t>(std::distance(objects.begin(), after) - 1);
}

bool ScenePlan::componentEnabled(std::size_t component) const { return data_->unit.components.at(component).enabled; }

PlanValueView ScenePlan::field(std::size_t component, std::string_view name) const {
    for (const scenefile::FieldEntry& f : data_->unit.components.at(component).fields)
        if (f.field->name == name) return PlanValueView(&f.value);
    return {};
}

}  // namespace furrow
