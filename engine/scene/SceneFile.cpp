#include "engine/scene/SceneFile.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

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
    const ClassInfo* record = nullptr;
    std::vector<PlanValue> items;    // List elements, Record fields
    std::vector<std::string> names;  // Record field names, beside items

    bool isConstant() const { return kind == Kind::Constant; }
};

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

// Where a component was written, for the rare error only a build can find.
struct Origin {
    std::shared_ptr<const std::string> file;
    std::string pointer;
};

struct FieldEntry {
    const FieldInfo* field;
    PlanValue value;
};

struct PlanComponent {
    const ClassInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldEntry> fields;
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

IdEntry idEntry(int object, const Unit* inner = nullptr, int gridCount = 0, bool broken = false) {
    IdEntry e;
    e.object = object;
    e.inner = inner;
    e.gridCount = gridCount;
    e.broken = broken;
    return e;
}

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

ScenePlan::ScenePlan(std::unique_ptr<Data> data) : data_(std::move(data)) {}
ScenePlan::~ScenePlan() = default;
ScenePlan::ScenePlan(ScenePlan&&) noexcept = default;
ScenePlan& ScenePlan::operator=(ScenePlan&&) noexcept = default;
const std::string& ScenePlan::file() const { return data_->file; }
std::size_t ScenePlan::objectCount() const { return data_->unit.objects.size(); }
std::size_t ScenePlan::componentCount() const { return data_->unit.components.size(); }

// ================================================================ messages

std::string SceneError::format() const {
    std::string out = file;
    if (line > 0) out += fmt::format(":{}:{}", line, column);
    out += ": ";
    if (!pointer.empty()) out += pointer + ": ";
    out += message;
    if (!context.empty()) out += " (" + context + ")";
    return out;
}

std::string formatErrors(const std::vector<SceneError>& errors) {
    std::string out;
    for (const SceneError& e : errors) out += (out.empty() ? "" : "\n") + e.format();
    return out;
}

namespace {

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string closestMatch(std::string_view word, const std::vector<std::string>& candidates) {
    const std::size_t limit = std::max<std::size_t>(2, word.size() / 3);
    std::string best;
    std::size_t bestDistance = limit + 1;
    for (const std::string& c : candidates) {
        const std::size_t d = editDistance(word, c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

namespace scenefile {
namespace {

using Json = nlohmann::json;

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    std::string match = closestMatch(word, candidates);
    return match.empty() ? std::string() : " (did you mean \"" + match + "\"?)";
}

std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: {
            std::string text = j.dump();
            return text.size() > 40 ? "an object " + text.substr(0, 37) + "..." : "an object " + text;
        }
        case Json::value_t::array: {
            std::string text = j.dump();
            return text.size() > 40 ? "a list " + text.substr(0, 37) + "..." : "a list " + text;
        }
        default: {
            std::string text = j.dump();
            return text.size() > 40 ? text.substr(0, 37) + "..." : text;
        }
    }
}

// ---------------------------------------------------------------- locating a pointer in the text

struct TextWalker {
    std::string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }

    void skipSpace() {
        while (!atEnd()) {
            const char c = text[pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos;
            } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
                while (!atEnd() && text[pos] != '\n') ++pos;
            } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
                const std::size_t end = text.find("*/", pos + 2);
                pos = end == std::string_view::npos ? text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    std::string readString() {
        std::string out;
        ++pos;  // opening quote
        while (!atEnd() && text[pos] != '"') {
            if (text[pos] == '\\' && pos + 1 < text.size()) {
                const char e = text[pos + 1];
                switch (e) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'r': out += '\r'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    default: out += e; break;  // \" \\ \/ (and \u, kept raw: good enough to compare)
                }
                pos += 2;
            } else {
                out += text[pos++];
            }
        }
        ++pos;  // closing quote
        return out;
    }

    void skipValue() {
        skipSpace();
        const char c = peek();
        if (c == '"') {
            readString();
        } else if (c == '{' || c == '[') {
            int depth = 0;
            while (!atEnd()) {
                skipSpace();
                const char d = peek();
                if (d == '"') { readString(); continue; }
                ++pos;
                if (d == '{' || d == '[') ++depth;
                else if ((d == '}' || d == ']') && --depth == 0) return;
            }
        } else {
            while (!atEnd() && std::string_view(",}] \t\r\n/").find(text[pos]) == std::string_view::npos) ++pos;
        }
    }
};

std::string unescapePointerToken(std::string_view token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size()) {
            out += token[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

// The byte offset of what a JSON pointer names (an object member's key, an array element), or
// of the deepest value found on its way.
std::size_t locate(std::string_view text, std::string_view pointer) {
    TextWalker w{text};
    w.skipSpace();
    std::size_t start = 0;
    std::size_t keyStart = std::string_view::npos;
    while (start < pointer.size() && pointer[start] == '/') {
        keyStart = std::string_view::npos;
        const std::size_t end = std::min(pointer.find('/', start + 1), pointer.size());
        const std::string token = unescapePointerToken(pointer.substr(start + 1, end - start - 1));
        start = end;
        const std::size_t here = w.pos;
        if (w.peek() == '{') {
            ++w.pos;
            bool found = false;
            while (!w.atEnd()) {
                w.skipSpace();
                if (w.peek() != '"') break;
                const std::size_t at = w.pos;
                const std::string key = w.readString();
                w.skipSpace();
                if (w.peek() == ':') ++w.pos;
                w.skipSpace();
                if (key == token) {
                    found = true;
                    keyStart = at;
                    break;
                }
                w.skipValue();
                w.skipSpace();
                if (w.peek() == ',') ++w.pos;
            }
            if (!found) return here;
        } else if (w.peek() == '[') {
            ++w.pos;
            const long wanted = std::strtol(token.c_str(), nullptr, 10);
            bool found = false;
            for (long k = 0; !w.atEnd(); ++k) {
                w.skipSpace();
                if (w.peek() == ']') break;
                if (k == wanted) { found = true; break; }
                w.skipValue();
                w.skipSpace();
                if (w.peek() == ',') ++w.pos;
            }
            if (!found) return here;
        } else {
            return here;
        }
    }
    return keyStart != std::string_view::npos ? keyStart : w.pos;
}

void lineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    offset = std::min(offset, text.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = static_cast<int>(offset - lineStart) + 1;
}

// ---------------------------------------------------------------- paths into the document

// A JSON pointer kept as a chain on the stack; rendered only when a message needs it.
struct Path {
    enum class Step : std::uint8_t { Root, Key, Index };
    const Path* up = nullptr;
    Step step = Step::Root;
    std::string_view key;
    std::size_t index = 0;
    const std::string* base = nullptr;  // a rendered prefix (for work resumed later)

    Path operator/(std::string_view k) const {
        Path p;
        p.up = this;
        p.step = Step::Key;
        p.key = k;
        return p;
    }
    Path operator[](std::size_t i) const {
        Path p;
        p.up = this;
        p.step = Step::Index;
        p.index = i;
        return p;
    }
    static Path from(const std::string& rendered) {
        Path p;
        p.base = &rendered;
        return p;
    }
    void render(std::string& out) const {
        if (up) up->render(out);
        if (base) out += *base;
        if (step == Step::Index) {
            out += '/';
            out += std::to_string(index);
        } else if (step == Step::Key) {
            out += '/';
            for (char c : key) {
                if (c == '~') out += "~0";
                else if (c == '/') out += "~1";
                else out += c;
            }
        }
    }
    std::string str() const {
        std::string out;
        render(out);
        return out;
    }
};

struct Source {
    std::shared_ptr<const std::string> label;
    std::string text;
};

// ---------------------------------------------------------------- the compiler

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

    bool full() const { return errors_.size() >= options_.maxErrors || cancelled_; }
    bool cancelled() const { return cancelled_; }

    void error(const Source& src, const Path& where, std::string message) {
        if (full()) return;
        SceneError e;
        e.file = *src.label;
        e.pointer = where.str();
        lineAndColumn(src.text, locate(src.text, e.pointer), e.line, e.column);
        e.message = std::move(message);
        for (auto it = sites_.rbegin(); it != sites_.rend(); ++it) {
            if (!e.context.empty()) e.context += ", ";
            e.context += "in prefab \"" + it->prefab + "\" used at " + it->where;
        }
        errors_.push_back(std::move(e));
    }

    bool reportProgress(float share) {
        if (options_.progress && !options_.progress(std::clamp(share, 0.f, 1.f))) cancelled_ = true;
        return !cancelled_;
    }

    bool parseJson(const Source& src, Json& out) {
        try {
            out = Json::parse(src.text, nullptr, true, true);
            return true;
        } catch (const Json::parse_error& e) {
            SceneError err;
            err.file = *src.label;
            const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
            lineAndColumn(src.text, offset, err.line, err.column);
            // nlohmann's text repeats the position; keep only what went wrong.
            std::string what = e.what();
            if (auto colon = what.find(": "); colon != std::string::npos && what.find("parse error") < colon)
                what = what.substr(colon + 2);
            err.message = "not valid JSON: " + what;
            for (auto it = sites_.rbegin(); it != sites_.rend(); ++it)
                err.context += (err.context.empty() ? "" : ", ") + ("in prefab \"" + it->prefab + "\" used at " + it->where);
            if (!full()) errors_.push_back(std::move(err));
            return false;
        }
    }

    // The scene document: {"objects": [...]}.
    void compileScene(const Source& src, const Json& doc, Unit& unit) {
        const Path root;
        if (!doc.is_object()) {
            error(src, root, "a scene file holds an object {\"objects\": [...]}, not " + describeJson(doc));
            return;
        }
        checkKeys(src, root, doc, kSceneKeys, "in a scene file");
        if (auto v = doc.find("version"); v != doc.end() && !(v->is_number_integer() && *v == 1))
            error(src, root / "version", "this engine reads version 1 scene files, not " + describeJson(*v));
        auto objects = doc.find("objects");
        if (objects == doc.end()) {
            error(src, root, "a scene file needs an \"objects\": [...] list (it may be empty)");
            return;
        }
        if (!objects->is_array()) {
            error(src, root / "objects", "expected a list of objects [...], got " + describeJson(*objects));
            return;
        }
        Work work{unit, src, true};
        const Path list = root / "objects";
        const std::size_t count = objects->size();
        for (std::size_t i = 0; i < count && !full(); ++i) {
            addObject(work, (*objects)[i], list[i], -1, 0);
            if ((i & 31) == 0 && !reportProgress(0.25f + 0.35f * static_cast<float>(i) / static_cast<float>(count)))
                return;
        }
        finish(work, 0.6f, 1.f);
    }

private:
    struct Site {
        std::string prefab;
        std::string where;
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

    bool readString(const Source& src, const Path& where, const Json& j, std::string& out) {
        if (!j.is_string()) {
            error(src, where, "expected a string in quotes, got " + describeJson(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }

    bool readBool(const Source& src, const Path& where, const Json& j, bool& out) {
        if (!j.is_boolean()) {
            error(src, where, "expected true or false, got " + describeJson(j));
            return false;
        }
        out = j.get<bool>();
        return true;
    }

    bool readFloats(const Source& src, const Path& where, const Json& j, float* out, std::size_t n, std::string_view shape) {
        if (!j.is_array() || j.size() != n) {
            error(src, where, "expected " + std::string(shape) + ", got " + describeJson(j));
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) {
                error(src, where[i], "expected a number, got " + describeJson(j[i]));
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }

    bool readVec3(const Source& src, const Path& where, const Json& j, glm::vec3& out) {
        return readFloats(src, where, j, &out.x, 3, "[x, y, z]");
    }

    bool readRotation(const Source& src, const Path& where, const Json& j, glm::quat& out) {
        glm::vec3 euler;
        if (!readFloats(src, where, j, &euler.x, 3, "Euler degrees [x, y, z]")) return false;
        out = glm::quat(glm::radians(euler));
        return true;
    }

    bool readScale(const Source& src, const Path& where, const Json& j, glm::vec3& out) {
        if (j.is_number()) {
            out = glm::vec3(j.get<float>());
            return true;
        }
        return readFloats(src, where, j, &out.x, 3, "[x, y, z] or one number");
    }

    static bool validId(std::string_view id) {
        if (id.empty()) return false;
        return std::all_of(id.begin(), id.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
    }

    // Keys every kind of object shares. Only keys present change `o`.
    void readCommon(Work& w, const Json& node, const Path& where, PlanObject& o, int depth) {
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

    void registerId(Work& w, const Json& node, const Path& where, IdEntry entry) {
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
        auto [slot, inserted] = w.unit.ids.try_emplace(id, std::move(entry));
        if (!inserted) {
            int line = 0, column = 0;
            lineAndColumn(w.src.text, locate(w.src.text, slot->second.pointer), line, column);
            error(w.src, at, fmt::format("duplicate id \"{}\": line {} ({}) has it already; ids must be unique in a file",
                                         id, line, slot->second.pointer));
        }
    }

    static std::string defaultName(const Json& node, std::string fallback) {
        auto id = node.find("id");
        return id != node.end() && id->is_string() ? id->get<std::string>() : std::move(fallback);
    }

    // ---- pass 1: structure

    void addObject(Work& w, const Json& node, const Path& where, int parent, int depth) {
        if (full()) return;
        if (!node.is_object()) {
            error(w.src, where, "expected an object {\"name\": ..., \"components\": [...]}, got " + describeJson(node));
            return;
        }
        if (node.contains("prefab")) return addInstance(w, node, where, parent, depth);
        if (node.contains("grid")) return addGrid(w, node, where, parent, depth);
        checkKeys(w.src, where, node, kObjectKeys, "on an object");

        PlanObject o;
        o.name = defaultName(node, "Object");
        o.parent = parent;
        readCommon(w, node, where, o, depth);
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

    static int pushObject(Unit& unit, PlanObject o) {
        o.firstComponent = static_cast<int>(unit.components.size());
        o.componentCount = 0;
        unit.objects.push_back(std::move(o));
        return static_cast<int>(unit.objects.size()) - 1;
    }

    void addComponents(Work& w, const Json& list, const Path& where, int object) {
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
                    w.components.push_back({static_cast<int>(w.unit.components.size()), &*f, origin->pointer + "/fields"});
                }
            }
            pc.origin = std::move(origin);
            w.unit.components.push_back(std::move(pc));
            ++w.unit.objects[object].componentCount;
        }
    }

    std::vector<std::string> componentTypeNames() const {
        std::vector<std::string> names;
        for (const ClassInfo* c : registry_.classes())
            if (!c->isRecord && c->castFrom && c->factory) names.push_back(c->name);
        return names;
    }

    const ClassInfo* componentType(const Source& src, const Path& where, const std::string& name) {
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

    // The compiled plan of a prefab, read and compiled on first use; nullptr when it cannot be had
    // (the reason is reported at its first use).
    const Unit* prefab(Work& w, const Json& nameNode, const Path& where) {
        std::string name;
        if (!readString(w.src, where, nameNode, name)) return nullptr;
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
            name.find('\\') != std::string::npos || name.ends_with(".json")) {
            error(w.src, where, "\"" + name + "\" is not a prefab name: write the file name under prefabs/ without "
                                "\".json\" (\"wheat_plant\", \"crops/wheat\")");
            return nullptr;
        }
        auto found = prefabs_.find(name);
        if (found != prefabs_.end()) {
            Prefab& p = *found->second;
            if (p.compiling) {
                std::string chain;
                auto start = std::find(stack_.begin(), stack_.end(), name);
                for (auto it = start; it != stack_.end(); ++it) chain += *it + " -> ";
                error(w.src, where, "prefab cycle: " + chain + name + "; a prefab cannot contain itself");
                return nullptr;
            }
            return p.ok ? &p.unit : nullptr;
        }
        Prefab* p = prefabs_.emplace(name, std::make_unique<Prefab>()).first->second.get();

        const std::filesystem::path file = options_.prefabDirectory / (name + ".json");
        p->src.label = std::make_shared<const std::string>(displayName(file, options_.displayRoot));
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::string message = "there is no prefab \"" + name + "\" (no file " + *p->src.label + ")";
            message += didYouMean(name, prefabNames());
            error(w.src, where, std::move(message));
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        p->src.text = std::move(text).str();

        sites_.push_back({name, siteText(w.src, where)});
        stack_.push_back(name);
        p->compiling = true;
        const std::size_t errorsBefore = errors_.size();
        Json doc;
        if (parseJson(p->src, doc)) {
            Work inner{p->unit, p->src, false};
            addObject(inner, doc, Path(), -1, 0);
            finish(inner, -1, -1);
        }
        p->compiling = false;
        stack_.pop_back();
        sites_.pop_back();
        p->ok = errors_.size() == errorsBefore && !cancelled_;
        p->src.text.clear();  // only messages need the text, and the prefab's are written
        p->src.text.shrink_to_fit();
        return p->ok ? &p->unit : nullptr;
    }

    std::string siteText(const Source& src, const Path& where) const {
        const std::string pointer = where.str();
        int line = 0, column = 0;
        lineAndColumn(src.text, locate(src.text, pointer), line, column);
        return fmt::format("{}:{}:{} {}", *src.label, line, column, pointer);
    }

    std::vector<std::string> prefabNames() const {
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

    // Copies a prefab's plan under `parent`; returns the index of the copy's root.
    static int instantiate(Unit& unit, const Unit& prefab, int parent) {
        const int objectOffset = static_cast<int>(unit.objects.size());
        const int componentOffset = static_cast<int>(unit.components.size());
        for (std::size_t j = 0; j < prefab.objects.size(); ++j) {
            PlanObject o = prefab.objects[j];
            o.parent = j == 0 ? parent : o.parent + objectOffset;
            o.firstComponent += componentOffset;
            unit.objects.push_back(std::move(o));
        }
        for (const PlanComponent& c : prefab.components) {
            unit.components.push_back(c);
            for (FieldEntry& f : unit.components.back().fields)
                if (!f.value.isConstant()) shift(f.value, objectOffset, componentOffset);
        }
        return objectOffset;
    }

    void addInstance(Work& w, const Json& node, const Path& where, int parent, int depth) {
        checkKeys(w.src, where, node, kInstanceKeys, "on a prefab instance",
                  "Components and children belong in the prefab; change them here with \"overrides\"");
        const Unit* p = prefab(w, node["prefab"], where / "prefab");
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

    void addGrid(Work& w, const Json& node, const Path& where, int parent, int depth) {
        checkKeys(w.src, where, node, kGridObjectKeys, "on a grid object",
                  "A grid's children are its instances; put other objects beside it");
        const Json& grid = node["grid"];
        const Path at = where / "grid";
        PlanObject o;
        o.name = defaultName(node, "Grid");
        o.parent = parent;
        readCommon(w, node, where, o, depth);
        const int index = pushObject(w.unit, std::move(o));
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
        if (auto s = grid.find("spacing"); s != grid.end())
            ok = readFloats(w.src, at / "spacing", *s, &spacing.x, 2, "[dx, dz]") && ok;
        glm::vec3 origin{0};
        if (auto s = grid.find("origin"); s != grid.end()) ok = readVec3(w.src, at / "origin", *s, origin) && ok;
        auto name = grid.find("prefab");
        const Unit* p = nullptr;
        if (name == grid.end()) error(w.src, at, "a grid needs \"prefab\": the name of the prefab to lay out");
        else p = prefab(w, *name, at / "prefab");
        if (!p || !ok) {
            registerId(w, node, where, idEntry(index, nullptr, 0, true));
            return;
        }

        const int total = count[0] * count[1];
        registerId(w, node, where, idEntry(index, p, total));
        PendingOverrides pending{{}, p, nullptr, {}};
        pending.roots.reserve(static_cast<std::size_t>(total));
        const std::string& rootName = p->objects.front().name;
        for (int i = 0; i < total; ++i) {
            const int root = instantiate(w.unit, *p, index);
            PlanObject& r = w.unit.objects[root];
            r.name = fmt::format("{} ({})", rootName, i);
            r.position = origin + glm::vec3(static_cast<float>(i % count[0]) * spacing.x, 0,
                                            static_cast<float>(i / count[0]) * spacing.y);
            pending.roots.push_back(root);
        }
        if (auto list = grid.find("overrides"); list != grid.end()) {
            pending.list = &*list;
            pending.pointer = (at / "overrides").str();
            w.overrides.push_back(std::move(pending));
        }
    }

    // ---- pass 2: fields and overrides, once every id of the file is known

    void finish(Work& w, float progressFrom, float progressTo) {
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
            std::vector<Override> resolved = resolveOverrides(w, po);
            for (int root : po.roots)
                for (const Override& o : resolved) apply(w.unit, root, o);
            ++done;
        }
    }

    const FieldInfo* findWritableField(const Source& src, const Path& where, const ClassInfo& type, const std::string& name) {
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

    static bool isRecordValue(const PlanValue& v) {
        return v.kind == PlanValue::Kind::Record || (v.isConstant() && v.constant.record());
    }

    // A record plan value as named items.
    static void recordItems(const PlanValue& v, std::vector<std::string>& names, std::vector<PlanValue>& items) {
        if (v.kind == PlanValue::Kind::Record) {
            names = v.names;
            items = v.items;
            return;
        }
        for (const auto& [name, value] : v.constant.record()->fields) {
            names.push_back(name);
            PlanValue item;
            item.constant = value;
            items.push_back(std::move(item));
        }
    }

    static PlanValue makeRecord(const ClassInfo* type, std::vector<std::string> names, std::vector<PlanValue> items) {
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
            out.record = type;
            out.names = std::move(names);
            out.items = std::move(items);
        }
        return out;
    }

    // An override of a record changes only the fields it names.
    static PlanValue mergeRecords(const PlanValue& base, const PlanValue& over) {
        std::vector<std::string> names, overNames;
        std::vector<PlanValue> items, overItems;
        recordItems(base, names, items);
        recordItems(over, overNames, overItems);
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
        const ClassInfo* type = base.kind == PlanValue::Kind::Record ? base.record : base.constant.record()->type;
        return makeRecord(type, std::move(names), std::move(items));
    }

    static void setField(PlanComponent& c, const FieldInfo* field, PlanValue value, bool merge) {
        for (FieldEntry& e : c.fields) {
            if (e.field != field) continue;
            e.value = merge && isRecordValue(e.value) && isRecordValue(value) ? mergeRecords(e.value, value) : std::move(value);
            return;
        }
        c.fields.push_back({field, std::move(value)});
    }

    bool isDerived(const ClassInfo* type, const ClassInfo* base) const {
        for (const ClassInfo* c = type; c; c = registry_.baseOf(*c))
            if (c == base) return true;
        return false;
    }

    // The object in `u` that `id` names ("a", "instance/inner", "grid/3/inner").
    bool lookupId(const Unit& u, std::string_view id, int& out, std::string& why, bool& silent) const {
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
            if (!number.empty() && number.size() < 9 &&
                std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                i = std::stoi(std::string(number));
            if (i < 0 || i >= e.gridCount) {
                why = fmt::format("\"{}\" is a grid of {} instances: write \"{}/<0 to {}>\" or \"{}/<n>/innerId\"",
                                  head, e.gridCount, head, e.gridCount - 1, head);
                return false;
            }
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
    bool readRef(Work& w, const Json& j, const Path& where, int& object, std::string_view extra, std::string_view shape) {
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

    std::string componentNamesOn(const Unit& u, int object) const {
        const PlanObject& o = u.objects[object];
        std::string names;
        for (int c = o.firstComponent; c < o.firstComponent + o.componentCount; ++c)
            names += (names.empty() ? "" : ", ") + u.components[c].type->name;
        return names.empty() ? "no components" : names;
    }

    // The first component of `type` (or derived) on the object; -1 when none.
    int findComponent(const Unit& u, int object, const ClassInfo* type, int nth = 0) const {
        const PlanObject& o = u.objects[object];
        for (int c = o.firstComponent; c < o.firstComponent + o.componentCount; ++c)
            if (isDerived(u.components[c].type, type) && nth-- == 0) return c;
        return -1;
    }

    static std::string expected(const TypeDesc& t, const TypeRegistry& r) {
        switch (t.kind) {
            case TypeKind::Bool: return "true or false";
            case TypeKind::Int: return "an integer";
            case TypeKind::Float: return "a number";
            case TypeKind::String: return "a string in quotes";
            case TypeKind::Vec2: return "[x, y]";
            case TypeKind::Vec3: return "[x, y, z]";
            case TypeKind::Vec4: return "[x, y, z, w]";
            case TypeKind::Color: return "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"";
            case TypeKind::Quat: return "Euler degrees [x, y, z]";
            case TypeKind::Enum: {
                const EnumInfo* info = r.findEnum(t.type);
                return info ? "a " + info->name + " name or number" : "an enumeration name";
            }
            case TypeKind::ObjectRef: return "an object reference {\"ref\": \"id\"} or null";
            case TypeKind::ComponentRef: return "a component reference {\"ref\": \"id\"} or null";
            case TypeKind::Record: {
                const ClassInfo* info = r.find(t.type);
                return "a " + (info ? info->name : std::string("record")) + " {\"field\": value, ...}";
            }
            case TypeKind::List: return "a list [...]";
            case TypeKind::Any: return "a constant";
        }
        return "a value";
    }

    bool wrongType(Work& w, const Json& j, const TypeDesc& t, const Path& where) {
        error(w.src, where, "wrong type: expected " + expected(t, registry_) + ", got " + describeJson(j));
        return false;
    }

    static PlanValue constant(Value v) {
        PlanValue out;
        out.constant = std::move(v);
        return out;
    }

    static bool parseHexColor(std::string_view s, Color& out) {
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int byte = 0;
            for (char c : s.substr(i + 1, 2)) {
                const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                              : -1;
                if (digit < 0) return false;
                byte = byte * 16 + digit;
            }
            channels[i / 2] = static_cast<float>(byte) / 255.f;
        }
        out = Color{channels[0], channels[1], channels[2], channels[3]};
        return true;
    }

    // JSON → plan value, by the field's type.
    bool convert(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
        switch (t.kind) {
            case TypeKind::Bool:
                if (!j.is_boolean()) return wrongType(w, j, t, where);
                out = constant(Value(j.get<bool>()));
                return true;
            case TypeKind::Int: {
                double d = 0;
                if (j.is_number_unsigned()) {
                    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
                        error(w.src, where, "integer out of range: " + j.dump());
                        return false;
                    }
                    d = static_cast<double>(j.get<std::uint64_t>());
                } else if (j.is_number()) {
                    d = j.get<double>();
                    if (std::floor(d) != d) return wrongType(w, j, t, where);
                    if (d < INT_MIN || d > INT_MAX) {
                        error(w.src, where, "integer out of range: " + j.dump());
                        return false;
                    }
                } else {
                    return wrongType(w, j, t, where);
                }
                out = constant(Value(static_cast<std::int64_t>(d)));
                return true;
            }
            case TypeKind::Float:
                if (!j.is_number()) return wrongType(w, j, t, where);
                out = constant(Value(j.get<double>()));
                return true;
            case TypeKind::String:
                if (!j.is_string()) return wrongType(w, j, t, where);
                out = constant(Value(j.get<std::string>()));
                return true;
            case TypeKind::Vec2: {
                glm::vec2 v;
                if (!readFloats(w.src, where, j, &v.x, 2, "[x, y]")) return false;
                out = constant(Value(v));
                return true;
            }
            case TypeKind::Vec3: {
                glm::vec3 v;
                if (!readFloats(w.src, where, j, &v.x, 3, "[x, y, z]")) return false;
                out = constant(Value(v));
                return true;
            }
            case TypeKind::Vec4: {
                glm::vec4 v;
                if (!readFloats(w.src, where, j, &v.x, 4, "[x, y, z, w]")) return false;
                out = constant(Value(v));
                return true;
            }
            case TypeKind::Color: {
                Color c;
                if (j.is_string()) {
                    if (!parseHexColor(j.get<std::string>(), c)) {
                        error(w.src, where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\" with hex digits, got " + j.dump());
                        return false;
                    }
                } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
                    float v[4] = {1, 1, 1, 1};
                    if (!readFloats(w.src, where, j, v, j.size(), "[r, g, b] or [r, g, b, a]")) return false;
                    c = Color{v[0], v[1], v[2], v[3]};
                } else {
                    return wrongType(w, j, t, where);
                }
                out = constant(Value(c));
                return true;
            }
            case TypeKind::Quat: {
                glm::quat q;
                if (!readRotation(w.src, where, j, q)) return false;
                out = constant(Value(q));
                return true;
            }
            case TypeKind::Enum: {
                const EnumInfo* info = registry_.findEnum(t.type);
                if (!info) {
                    error(w.src, where, "the enumeration type of this field is not registered");
                    return false;
                }
                if (j.is_string()) {
                    const std::string name = j.get<std::string>();
                    const std::int64_t* v = info->valueOf(name);
                    if (!v) {
                        std::vector<std::string> names;
                        for (const auto& [n, value] : info->values) names.push_back(n);
                        std::string all;
                        for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
                        error(w.src, where, "\"" + name + "\" is not a " + info->name + didYouMean(name, names) +
                                                "; one of " + all);
                        return false;
                    }
                    out = constant(Value(EnumValue{info, *v}));
                    return true;
                }
                if (j.is_number_integer()) {
                    out = constant(Value(EnumValue{info, j.get<std::int64_t>()}));
                    return true;
                }
                return wrongType(w, j, t, where);
            }
            case TypeKind::ObjectRef: {
                if (j.is_null()) {
                    out = constant(Value());
                    return true;
                }
                int object = 0;
                if (!readRef(w, j, where, object, {}, "an object reference {\"ref\": \"id\"} or null")) return false;
                out.kind = PlanValue::Kind::Object;
                out.index = object;
                return true;
            }
            case TypeKind::ComponentRef: return convertComponentRef(w, j, t, where, out);
            case TypeKind::Record: return convertRecord(w, j, t, where, out);
            case TypeKind::List: {
                if (!j.is_array()) return wrongType(w, j, t, where);
                std::vector<PlanValue> items(j.size());
                bool constantList = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    if (!convert(w, j[i], *t.element, where[i], items[i])) return false;
                    constantList = constantList && items[i].isConstant();
                }
                if (constantList) {
                    ValueList list;
                    list.reserve(items.size());
                    for (PlanValue& item : items) list.push_back(std::move(item.constant));
                    out = constant(Value(std::move(list)));
                } else {
                    out.kind = PlanValue::Kind::List;
                    out.items = std::move(items);
                }
                return true;
            }
            case TypeKind::Any: return convertAny(w, j, where, out);
        }
        return wrongType(w, j, t, where);
    }

    bool convertComponentRef(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
        if (j.is_null()) {
            out = constant(Value());
            return true;
        }
        const ClassInfo* fieldType = registry_.find(t.type);
        if (!fieldType) {
            error(w.src, where, "the component type of this reference is not registered");
            return false;
        }
        const std::string shape = "a component reference {\"ref\": \"id\"} or {\"ref\": \"id\", \"component\": \"" +
                                  fieldType->name + "\"}";
        int object = 0;
        if (!readRef(w, j, where, object, "component", shape)) return false;
        const ClassInfo* wanted = fieldType;
        if (auto c = j.find("component"); c != j.end()) {
            std::string name;
            if (!readString(w.src, where / "component", *c, name)) return false;
            wanted = componentType(w.src, where / "component", name);
            if (!wanted) return false;
            if (!isDerived(wanted, fieldType)) {
                error(w.src, where / "component", "this field holds a " + fieldType->name + ", and " + name + " is not one");
                return false;
            }
        }
        const int component = findComponent(w.unit, object, wanted);
        if (component < 0) {
            error(w.src, where / "ref", "dangling reference: \"" + j["ref"].get<std::string>() + "\" has no " +
                                            wanted->name + " component (it has " + componentNamesOn(w.unit, object) + ")");
            return false;
        }
        out.kind = PlanValue::Kind::Component;
        out.index = component;
        return true;
    }

    bool convertRecord(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
        const ClassInfo* info = registry_.find(t.type);
        if (!info || !info->isRecord) {
            error(w.src, where, "the record type of this field is not registered");
            return false;
        }
        if (!j.is_object()) return wrongType(w, j, t, where);
        std::vector<std::string> names;
        std::vector<PlanValue> items;
        names.reserve(j.size());
        items.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* field = findWritableField(w.src, where / it.key(), *info, it.key());
            if (!field) return false;
            PlanValue item;
            if (!convert(w, it.value(), *field->type, where / it.key(), item)) return false;
            names.push_back(it.key());
            items.push_back(std::move(item));
        }
        if (info == eventCallInfo_ && eventCallInfo_ && !checkEventCall(w, j, where, names, items)) return false;
        out = makeRecord(info, std::move(names), std::move(items));
        return true;
    }

    bool convertAny(Work& w, const Json& j, const Path& where, PlanValue& out) {
        switch (j.type()) {
            case Json::value_t::null: out = constant(Value()); return true;
            case Json::value_t::boolean: out = constant(Value(j.get<bool>())); return true;
            case Json::value_t::number_integer: out = constant(Value(j.get<std::int64_t>())); return true;
            case Json::value_t::number_unsigned:
                if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) out = constant(Value(j.get<double>()));
                else out = constant(Value(j.get<std::int64_t>()));
                return true;
            case Json::value_t::number_float: out = constant(Value(j.get<double>())); return true;
            case Json::value_t::string: out = constant(Value(j.get<std::string>())); return true;
            case Json::value_t::array: {
                std::vector<PlanValue> items(j.size());
                bool constantList = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    if (!convertAny(w, j[i], where[i], items[i])) return false;
                    constantList = constantList && items[i].isConstant();
                }
                if (constantList) {
                    ValueList list;
                    for (PlanValue& item : items) list.push_back(std::move(item.constant));
                    out = constant(Value(std::move(list)));
                } else {
                    out.kind = PlanValue::Kind::List;
                    out.items = std::move(items);
                }
                return true;
            }
            case Json::value_t::object: {
                if (!j.contains("ref")) break;
                int object = 0;
                if (!readRef(w, j, where, object, {}, "an object reference {\"ref\": \"id\"}")) return false;
                out.kind = PlanValue::Kind::Object;
                out.index = object;
                return true;
            }
            default: break;
        }
        error(w.src, where, "expected a constant (a number, a string, true/false, a list or {\"ref\": \"id\"}), got " +
                                describeJson(j));
        return false;
    }

    std::vector<std::string> operationNames(const ClassInfo& info) const {
        std::vector<std::string> names;
        for (const ClassInfo* c = &info; c; c = registry_.baseOf(*c))
            for (const OperationInfo& op : c->operations)
                if (std::find(names.begin(), names.end(), op.name) == names.end()) names.push_back(op.name);
        return names;
    }

    // A scene event's call must name an operation its target can run with these arguments.
    bool checkEventCall(Work& w, const Json& j, const Path& where, const std::vector<std::string>& names,
                        const std::vector<PlanValue>& items) {
        auto item = [&](std::string_view name) -> const PlanValue* {
            auto it = std::find(names.begin(), names.end(), name);
            return it == names.end() ? nullptr : &items[static_cast<std::size_t>(it - names.begin())];
        };
        const PlanValue* target = item("target");
        const PlanValue* operation = item("operation");
        if (!target || target->kind != PlanValue::Kind::Object) {
            error(w.src, where, "an event call needs a \"target\": {\"ref\": \"id\"}");
            return false;
        }
        if (!operation || operation->constant.as<std::string>()->empty()) {
            error(w.src, where, "an event call needs an \"operation\": the name of a bindable operation");
            return false;
        }
        const std::string& opName = *operation->constant.as<std::string>();
        const ClassInfo* cls = sceneObjectInfo_;
        std::string componentName;
        if (const PlanValue* c = item("component")) componentName = *c->constant.as<std::string>();
        if (!componentName.empty() && componentName != "SceneObject") {
            cls = componentType(w.src, where / "component", componentName);
            if (!cls) return false;
            if (findComponent(w.unit, target->index, cls) < 0) {
                error(w.src, where / "target", "dangling reference: \"" + j["target"]["ref"].get<std::string>() +
                                                   "\" has no " + componentName + " component (it has " +
                                                   componentNamesOn(w.unit, target->index) + ")");
                return false;
            }
        }
        if (!cls) return true;  // the object model is not registered: nothing to check against
        if (registry_.findOperations(*cls, opName).empty()) {
            std::vector<std::string> ops = operationNames(*cls);
            std::string all;
            for (const std::string& n : ops) all += (all.empty() ? "" : ", ") + n;
            error(w.src, where / "operation", cls->name + " has no operation \"" + opName + "\"" + didYouMean(opName, ops) +
                                                  (all.empty() ? "" : "; its operations: " + all));
            return false;
        }
        // Choose the overload with stand-ins for references, as the call will at run time.
        std::vector<Value> args;
        if (const PlanValue* a = item("arguments")) {
            if (a->isConstant()) {
                if (const ValueList* list = a->constant.list()) args = *list;
            } else {
                for (const PlanValue& v : a->items)
                    args.push_back(v.isConstant() ? v.constant : Value(Ref<SceneObject>()));
            }
        }
        std::string why;
        if (!registry_.chooseOperation(*cls, opName, args, why)) {
            error(w.src, where / "arguments", why);
            return false;
        }
        return true;
    }

    std::vector<Override> resolveOverrides(Work& w, const PendingOverrides& po) {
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
            if (auto path = entry.find("path"); path != entry.end()) {
                std::string text;
                if (!readString(w.src, at / "path", *path, text)) continue;
                if (!findByPath(w.src, at / "path", p, text, o.object)) continue;
            }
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
                    if (readBool(w.src, at / "enabled", *e, enabled)) o.enabled = enabled;
                }
                if (auto f = entry.find("fields"); f != entry.end()) {
                    if (!f->is_object()) {
                        error(w.src, at / "fields", "expected {\"fieldName\": value, ...}, got " + describeJson(*f));
                        continue;
                    }
                    const ClassInfo& ctype = *p.components[o.component].type;
                    for (auto it = f->begin(); it != f->end(); ++it) {
                        const Path fieldAt = at / "fields" / it.key();
                        const FieldInfo* field = findWritableField(w.src, fieldAt, ctype, it.key());
                        if (!field) continue;
                        PlanValue value;
                        if (convert(w, it.value(), *field->type, fieldAt, value)) o.fields.push_back({field, std::move(value)});
                    }
                }
            } else {
                checkKeys(w.src, at, entry, kObjectOverrideKeys, "in an object override",
                          "To change a component, name it with \"component\"");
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

    bool findByPath(const Source& src, const Path& where, const Unit& p, std::string_view path, int& out) {
        out = 0;
        std::size_t start = 0;
        while (start < path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string_view name = path.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            int found = -1;
            std::vector<std::string> names;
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

    static void apply(Unit& unit, int root, const Override& o) {
        PlanObject& target = unit.objects[static_cast<std::size_t>(root + o.object)];
        if (o.component >= 0) {
            PlanComponent& c = unit.components[static_cast<std::size_t>(unit.objects[root].firstComponent + o.component)];
            if (o.enabled) c.enabled = *o.enabled;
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

public:
    static std::string displayName(const std::filesystem::path& file, const std::filesystem::path& root) {
        if (!root.empty()) {
            const std::filesystem::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
            if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
        }
        return file.generic_string();
    }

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
};

}  // namespace
}  // namespace scenefile

// ================================================================ entry points

SceneParseResult parseSceneText(const TypeRegistry& registry, std::string_view text, std::string fileLabel,
                                const SceneParseOptions& options) {
    using namespace scenefile;
    SceneParseResult result;
    Compiler compiler(registry, options, result.errors);
    Source src{std::make_shared<const std::string>(std::move(fileLabel)), std::string(text)};
    compiler.reportProgress(0);
    Json doc;
    if (!compiler.parseJson(src, doc)) return result;
    if (!compiler.reportProgress(0.25f)) {
        result.errors.push_back({*src.label, "", 0, 0, "loading was cancelled", ""});
        return result;
    }
    auto data = std::make_unique<ScenePlan::Data>();
    data->file = *src.label;
    compiler.compileScene(src, doc, data->unit);
    if (compiler.cancelled() && result.errors.empty())
        result.errors.push_back({*src.label, "", 0, 0, "loading was cancelled", ""});
    if (!result.errors.empty()) return result;
    compiler.reportProgress(1);
    result.plan = std::make_unique<ScenePlan>(std::move(data));
    return result;
}

SceneParseResult parseSceneFile(const TypeRegistry& registry, const std::filesystem::path& file,
                                const SceneParseOptions& options) {
    const std::string label = scenefile::Compiler::displayName(file, options.displayRoot);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SceneParseResult result;
        result.errors.push_back({label, "", 0, 0, "cannot open the file (does it exist?)", ""});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseSceneText(registry, std::move(text).str(), label, options);
}

namespace {

Value realize(const scenefile::PlanValue& v, const std::vector<SceneObject*>& objects,
              const std::vector<Component*>& components) {
    using Kind = scenefile::PlanValue::Kind;
    switch (v.kind) {
        case Kind::Constant: return v.constant;
        case Kind::Object: return Value(Ref<SceneObject>(objects[static_cast<std::size_t>(v.index)]));
        case Kind::Component: return Value(Ref<Component>(components[static_cast<std::size_t>(v.index)]));
        case Kind::List: {
            ValueList list;
            list.reserve(v.items.size());
            for (const auto& item : v.items) list.push_back(realize(item, objects, components));
            return Value(std::move(list));
        }
        case Kind::Record: {
            RecordValue record;
            record.type = v.record;
            record.fields.reserve(v.items.size());
            for (std::size_t i = 0; i < v.items.size(); ++i)
                record.fields.emplace_back(v.names[i], realize(v.items[i], objects, components));
            return Value(std::move(record));
        }
    }
    return {};
}

}  // namespace

std::vector<SceneError> buildScene(const ScenePlan& plan, Scene& scene, std::vector<SceneObject*>* keep) {
    assert(!scene.isRunning() && "scenes are built detached, before they start");
    const scenefile::Unit& unit = plan.data().unit;
    const TypeRegistry& registry = scene.world().registry();
    std::vector<SceneObject*> objects(unit.objects.size());
    std::vector<Component*> components(unit.components.size());

    // Objects and components first, so references can point anywhere; nothing runs yet.
    for (std::size_t i = 0; i < unit.objects.size(); ++i) {
        const scenefile::PlanObject& p = unit.objects[i];
        SceneObject& o = scene.createObject(p.name, p.parent >= 0 ? objects[static_cast<std::size_t>(p.parent)] : nullptr);
        objects[i] = &o;
        if (p.tag != "Untagged") o.setTag(p.tag);
        if (!p.active) o.setActive(false);
        if (p.position != glm::vec3(0)) o.transform().setLocalPosition(p.position);
        if (p.rotation != glm::quat(1, 0, 0, 0)) o.transform().setLocalRotation(p.rotation);
        if (p.scale != glm::vec3(1)) o.transform().setLocalScale(p.scale);
        for (int c = p.firstComponent; c < p.firstComponent + p.componentCount; ++c) {
            const scenefile::PlanComponent& pc = unit.components[static_cast<std::size_t>(c)];
            std::unique_ptr<Component> made = pc.type->factory();
            if (!pc.enabled) made->setEnabled(false);
            components[static_cast<std::size_t>(c)] = &o.addComponent(std::move(made));
        }
        if (keep && p.keep) keep->push_back(&o);
    }

    std::vector<SceneError> errors;
    for (std::size_t c = 0; c < unit.components.size(); ++c) {
        const scenefile::PlanComponent& pc = unit.components[c];
        void* self = static_cast<void*>(components[c]);
        for (const scenefile::FieldEntry& f : pc.fields) {
            std::string error = f.value.isConstant() ? f.field->write(self, f.value.constant, registry)
                                                     : f.field->write(self, realize(f.value, objects, components), registry);
            if (!error.empty())
                errors.push_back({*pc.origin->file, pc.origin->pointer + "/fields/" + f.field->name, 0, 0,
                                  pc.type->name + "." + f.field->name + ": " + error, ""});
        }
    }
    return errors;
}

}  // namespace furrow
