#pragma once
// The plan a scene file compiles to: the scene flattened, values converted, references as indices.
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace furrow {

// ================================================================ the plan
//
// A plan is the scene flattened: objects in creation order (depth first, file order; a parent
// comes before its children), each with a contiguous range of components, whose field values are
// converted already. References are indices into the plan's own object and component lists;
// building turns them into handles. Prefab instances are copies of the prefab's compiled plan
// with indices shifted.
namespace scenefile {

struct PlanValue {
    enum class Kind : std::uint8_t { Constant, Object, Component, List, Record };
    Kind kind = Kind::Constant;
    int index = -1;                  // Object, Component
    Value constant;                  // Constant

    PlanValue() = default;
    PlanValue(const PlanValue& other);
    PlanValue& operator=(const PlanValue& other);
    PlanValue(PlanValue&&) noexcept = default;
    PlanValue& operator=(PlanValue&&) noexcept = default;
    ~PlanValue();

    bool isConstant() const { return kind == Kind::Constant; }

    // List elements and Record fields, with the record's names and type beside. Most values are
    // constants and references, so these live apart (a plan holds tens of thousands of values).
    const std::vector<PlanValue>& items() const;
    const std::vector<std::string>& names() const;
    const ClassInfo* record() const;
    std::vector<PlanValue>& items();
    std::vector<std::string>& names();
    void setRecord(const ClassInfo* type);

private:
    struct Parts;
    Parts& parts();
    std::unique_ptr<Parts> parts_;
};

struct PlanValue::Parts {
    const ClassInfo* record = nullptr;
    std::vector<PlanValue> items;
    std::vector<std::string> names;
};

// Moves the indices of a copied value by the sizes of what came before the copy.
void shift(PlanValue& v, int objects, int components);

// Where a component was written, for the rare error only a build can find.
struct Origin {
    std::shared_ptr<const std::string> file;
    std::string pointer;
};

struct FieldEntry {
    const FieldInfo* field;
    PlanValue value;
};

// A component's field values. The copies of a prefab's component share one list until a copy
// changes it (an override, or references moved to the copy's place), so a prefab placed a thousand
// times keeps its values once.
class FieldList {
public:
    const std::vector<FieldEntry>& entries() const { return entries_ ? *entries_ : none(); }
    std::vector<FieldEntry>::const_iterator begin() const { return entries().begin(); }
    std::vector<FieldEntry>::const_iterator end() const { return entries().end(); }
    bool sharedWith(const FieldList& other) const { return entries_ && entries_ == other.entries_; }
    // The list to change: this copy's own (copied first when another copy shares it).
    std::vector<FieldEntry>& edit();

private:
    static const std::vector<FieldEntry>& none();
    std::shared_ptr<std::vector<FieldEntry>> entries_;
};

struct PlanComponent {
    const ClassInfo* type = nullptr;
    bool enabled = true;
    FieldList fields;
    std::shared_ptr<const Origin> origin;
};

struct PlanObject {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    bool keep = false;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    int parent = -1;
    int firstComponent = 0;
    int componentCount = 0;
};

struct Unit;

// What an id names: an object, and for prefab instances and grids the plan inside them.
struct IdEntry {
    int object = -1;
    const Unit* inner = nullptr;
    int gridCount = 0;
    bool broken = false;  // its prefab could not be read; the error is reported already
    std::string pointer;  // where the id was given, for duplicate messages
};

IdEntry idEntry(int object, const Unit* inner = nullptr, int gridCount = 0, bool broken = false);

struct Unit {
    std::vector<PlanObject> objects;
    std::vector<PlanComponent> components;
    std::unordered_map<std::string, IdEntry> ids;
};

}  // namespace scenefile

struct ScenePlan::Data {
    std::string file;
    scenefile::Unit unit;
};

}  // namespace furrow
