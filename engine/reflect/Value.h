#pragma once
// A dynamically typed value: what scene files, scene events, delayed calls and the script console
// exchange with the typed fields and operations of registered classes.
#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace furrow {

struct EnumInfo;
struct ClassInfo;

struct EnumValue {
    const EnumInfo* type = nullptr;
    std::int64_t value = 0;
};

class Value;
using ValueList = std::vector<Value>;

// A copy of a record (a plain struct registered with its fields), field by field.
struct RecordValue {
    const ClassInfo* type = nullptr;
    std::vector<std::pair<std::string, Value>> fields;
    const Value* find(std::string_view name) const;
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2,
                                 glm::vec3, glm::vec4, Color, glm::quat, EnumValue, Ref<SceneObject>,
                                 Ref<Component>, std::shared_ptr<ValueList>, std::shared_ptr<RecordValue>>;

    Value() = default;
    Value(bool v) : storage_(v) {}
    Value(int v) : storage_(std::int64_t{v}) {}
    Value(std::int64_t v) : storage_(v) {}
    Value(float v) : storage_(double{v}) {}
    Value(double v) : storage_(v) {}
    Value(const char* v) : storage_(std::string(v)) {}
    Value(std::string v) : storage_(std::move(v)) {}
    Value(glm::vec2 v) : storage_(v) {}
    Value(glm::vec3 v) : storage_(v) {}
    Value(glm::vec4 v) : storage_(v) {}
    Value(Color v) : storage_(v) {}
    Value(glm::quat v) : storage_(v) {}
    Value(EnumValue v) : storage_(v) {}
    Value(Ref<SceneObject> v) : storage_(v) {}
    Value(Ref<Component> v) : storage_(v) {}
    Value(ValueList v) : storage_(std::make_shared<ValueList>(std::move(v))) {}
    Value(RecordValue v) : storage_(std::make_shared<RecordValue>(std::move(v))) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(storage_); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(storage_); }
    template <class T>
    const T* as() const { return std::get_if<T>(&storage_); }
    const Storage& storage() const { return storage_; }

    bool isNumber() const { return is<std::int64_t>() || is<double>(); }
    // Numbers convert between integer and floating point; enumerations read as their number.
    bool toNumber(double& out) const;
    const ValueList* list() const;
    const RecordValue* record() const;

    // A short readable form for messages: 3, 2.5, "text", Wheat, [1, 2], {x, y, z}.
    std::string describe() const;

private:
    Storage storage_;
};

}  // namespace furrow
