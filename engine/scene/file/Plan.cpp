/*
 * Implements the storage behind plan values and field lists, and the read access to a finished
 * ScenePlan. List and record parts are allocated on first change and copied deeply, while field
 * lists are shared until edited.
 */
#include "engine/scene/file/Plan.h"

namespace furrow {

namespace scenefile {

PlanValue::PlanValue(const PlanValue& other)
    : kind(other.kind), index(other.index), constant(other.constant),
      parts_(other.parts_ ? std::make_unique<Parts>(*other.parts_) : nullptr) {}

PlanValue& PlanValue::operator=(const PlanValue& other) {
    // Copies first and then moves the copy in, so a failed allocation leaves this value as it was.
    if (this != &other) *this = PlanValue(other);
    return *this;
}

PlanValue::~PlanValue() = default;

const std::vector<PlanValue>& PlanValue::items() const {
    // Reading a value without parts yields this shared empty list, so it allocates nothing.
    static const std::vector<PlanValue> none;
    return parts_ ? parts_->items : none;
}

const std::vector<std::string>& PlanValue::names() const {
    static const std::vector<std::string> none;
    return parts_ ? parts_->names : none;
}

const ClassInfo* PlanValue::record() const { return parts_ ? parts_->record : nullptr; }
std::vector<PlanValue>& PlanValue::items() { return parts().items; }
std::vector<std::string>& PlanValue::names() { return parts().names; }
void PlanValue::setRecord(const ClassInfo* type) { parts().record = type; }

PlanValue::Parts& PlanValue::parts() {
    if (!parts_) parts_ = std::make_unique<Parts>();
    return *parts_;
}

// An Object index of 2 copied behind 10 objects becomes 12. Lists and records are shifted item by
// item; a value must be shifted once per copy.
void shift(PlanValue& v, int objects, int components) {
    switch (v.kind) {
        case PlanValue::Kind::Constant: return;
        case PlanValue::Kind::Object: v.index += objects; return;
        case PlanValue::Kind::Component: v.index += components; return;
        case PlanValue::Kind::List:
        case PlanValue::Kind::Record:
            for (PlanValue& item : v.items()) shift(item, objects, components);
            return;
    }
}

std::vector<FieldEntry>& FieldList::edit() {
    // One owner means no other copy can be reading it (copies are made from an owner).
    if (!entries_) entries_ = std::make_shared<std::vector<FieldEntry>>();
    else if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<FieldEntry>>(*entries_);
    // Don't keep this reference across a copy of the FieldList: writes through it would then reach
    // both.
    return *entries_;
}

const std::vector<FieldEntry>& FieldList::none() {
    static const std::vector<FieldEntry> empty;
    return empty;
}

IdEntry idEntry(int object, const Unit* inner, int gridCount, bool broken) {
    IdEntry e;
    e.object = object;
    e.inner = inner;
    e.gridCount = gridCount;
    e.broken = broken;
    return e;
}

}  // namespace scenefile

ScenePlan::ScenePlan(std::unique_ptr<Data> data) : data_(std::move(data)) {}
ScenePlan::~ScenePlan() = default;
ScenePlan::ScenePlan(ScenePlan&&) noexcept = default;
ScenePlan& ScenePlan::operator=(ScenePlan&&) noexcept = default;
// These accessors dereference data_, so a moved-from plan must not be asked.
const std::string& ScenePlan::file() const { return data_->file; }
std::size_t ScenePlan::objectCount() const { return data_->unit.objects.size(); }
std::size_t ScenePlan::componentCount() const { return data_->unit.components.size(); }

}  // namespace furrow
