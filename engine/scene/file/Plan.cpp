#include "engine/scene/file/Plan.h"

namespace furrow {

namespace scenefile {

void shift(PlanValue& v, int objects, int components) {
    switch (v.kind) {
        case PlanValue::Kind::Constant: return;
        case PlanValue::Kind::Object: v.index += objects; return;
        case PlanValue::Kind::Component: v.index += components; return;
        case PlanValue::Kind::List:
        case PlanValue::Kind::Record:
            for (PlanValue& item : v.items) shift(item, objects, components);
            return;
    }
}

std::vector<FieldEntry>& FieldList::edit() {
    // One owner means no other copy can be reading it (copies are made from an owner).
    if (!entries_) entries_ = std::make_shared<std::vector<FieldEntry>>();
    else if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<FieldEntry>>(*entries_);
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
const std::string& ScenePlan::file() const { return data_->file; }
std::size_t ScenePlan::objectCount() const { return data_->unit.objects.size(); }
std::size_t ScenePlan::componentCount() const { return data_->unit.components.size(); }

}  // namespace furrow
