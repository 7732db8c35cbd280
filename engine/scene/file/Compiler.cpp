/*
 * Drives the compile of a scene document and turns what goes wrong into messages with a file,
 * line, column and chain of prefab uses. parseJson makes the document, and compileScene then adds
 * the objects one by one before finish handles what had to wait for the whole list. The readers
 * report a wrong shape themselves and return false, so a caller only has to skip the value.
 * Errors, cancelling and the object cap all meet in full(), which ends the loops and silences
 * further messages.
 */
#include "engine/scene/file/Compiler.h"

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "engine/scene/file/FastJson.h"

#include <fmt/format.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace furrow {

namespace scenefile {

// The line and column are worked out here from the JSON pointer, so the source text must still be
// loaded when an error is raised. Once full() holds, the message is dropped.
void Compiler::error(const Source& src, const Path& where, std::string message) {
    if (full()) return;
    SceneError e;
    e.file = *src.label;
    e.pointer = where.str();
    lineAndColumn(src.text, locate(src.text, e.pointer), e.line, e.column);
    e.message = std::move(message);
    e.context = siteContext();
    errors_.push_back(std::move(e));
}

// Meant to be asked before the objects are added. With 99,990 objects in the unit, 10 more fit and
// 11 do not.
bool Compiler::roomFor(const Work& w, std::size_t more, const Path& where) {
    if (w.unit.objects.size() + more <= kMaxSceneObjects) return true;
    error(w.src, where,
          fmt::format("this would make {} objects, more than the {} a scene may have (prefab instances and grid "
                      "cells count with all their objects); use fewer or smaller grids",
                      w.unit.objects.size() + more, kMaxSceneObjects));
    // Set only after the error is reported: the flag makes full() true, and error() would then
    // drop the very message that explains the stop.
    tooManyObjects_ = true;
    return false;
}

// The callback cancels by returning false. The flag is never cleared here, so every later call
// returns false as well. Without a callback nothing is cancelled.
bool Compiler::reportProgress(float share) {
    if (options_.progress && !options_.progress(std::clamp(share, 0.f, 1.f))) cancelled_ = true;
    return !cancelled_;
}

bool Compiler::parseJson(const Source& src, Json& out) {
    SceneError err;
    err.file = *src.label;
    if (readPlainJson(src.text, out)) return true;  // most files; the rest, and every error, below
    try {
        // The last two arguments let the parser throw and make it skip comments, so a file with
        // comments is accepted by this second reader.
        out = Json::parse(src.text, nullptr, true, true);
        return true;
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1 and uses 0 for no position: byte 5 becomes offset 4, and
        // 0 stays at the start of the text.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        lineAndColumn(src.text, offset, err.line, err.column);
        // nlohmann's text repeats the position; keep only what went wrong.
        std::string what = e.what();
        if (auto colon = what.find(": "); colon != std::string::npos && what.find("parse error") < colon)
            what = what.substr(colon + 2);
        err.message = "not valid JSON: " + what;
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e400") is refused with no position; it is named in
        // quotes in the message, so find it in the text.
        const std::string what = e.what();
        const std::size_t open = what.find('\'');
        const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
        std::size_t offset = 0;
        if (close != std::string::npos) {
            // The first place where the quoted number occurs is taken. If the text does not
            // contain it in that form, the position falls back to the start of the file.
            const std::size_t at = src.text.find(std::string_view(what).substr(open + 1, close - open - 1));
            if (at != std::string::npos) offset = at;
        }
        lineAndColumn(src.text, offset, err.line, err.column);
        err.message = close != std::string::npos
                          ? "a number is out of range: " + what.substr(open + 1, close - open - 1) +
                                " (numbers must fit a double, about 1.8e308)"
                          : "not valid JSON: " + what;
    }
    err.context = siteContext();
    // Added directly rather than through error(), since a document that failed to parse has no
    // pointer to locate. The cap therefore has to be tested here again.
    if (!full()) errors_.push_back(std::move(err));
    return false;
}

// The scene document: {"objects": [...]}.
void Compiler::compileScene(const Source& src, const Json& doc, Unit& unit) {
    const Path root;
    if (!doc.is_object()) {
        error(src, root, "a scene file holds an object {\"objects\": [...]}, not " + describeJson(doc));
        return;
    }
    checkKeys(src, root, doc, kSceneKeys, "in a scene file");
    // A missing version is accepted. A wrong one, including 1.0, which is not an integer, is
    // reported but does not stop the compile, so further errors still show.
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
        // Progress is reported at every 32nd object, starting with the first, and runs from 0.25
        // towards 0.6, where finish takes over. With 64 objects, i = 32 gives 0.25 + 0.35 * 0.5 =
        // 0.425. A cancel returns before finish and leaves the unit incomplete.
        if ((i & 31) == 0 && !reportProgress(0.25f + 0.35f * static_cast<float>(i) / static_cast<float>(count)))
            return;
    }
    finish(work, 0.6f, 1.f);
}

// ---- small readers
bool Compiler::readString(const Source& src, const Path& where, const Json& j, std::string& out) {
    if (!j.is_string()) {
        error(src, where, "expected a string in quotes, got " + describeJson(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool Compiler::readBool(const Source& src, const Path& where, const Json& j, bool& out) {
    if (!j.is_boolean()) {
        error(src, where, "expected true or false, got " + describeJson(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

// out must have room for n floats. Numbers ahead of a bad element are already written when this
// returns false, and the error points at that element.
bool Compiler::readFloats(const Source& src, const Path& where, const Json& j, float* out, std::size_t n, std::string_view shape) {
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

bool Compiler::readVec3(const Source& src, const Path& where, const Json& j, glm::vec3& out) {
    // Passing the address of x relies on the three floats of a vec3 lying next to each other.
    return readFloats(src, where, j, &out.x, 3, "[x, y, z]");
}

bool Compiler::readRotation(const Source& src, const Path& where, const Json& j, glm::quat& out) {
    glm::vec3 euler;
    if (!readFloats(src, where, j, &euler.x, 3, "Euler degrees [x, y, z]")) return false;
    // Files give degrees while glm takes radians: [0, 90, 0] becomes a quarter turn about y.
    out = glm::quat(glm::radians(euler));
    return true;
}

// A single number scales evenly, so 2 means [2, 2, 2].
bool Compiler::readScale(const Source& src, const Path& where, const Json& j, glm::vec3& out) {
    if (j.is_number()) {
        out = glm::vec3(j.get<float>());
        return true;
    }
    return readFloats(src, where, j, &out.x, 3, "[x, y, z] or one number");
}

// A slash is not allowed in an id because references use it to step into instances and grids, as
// in "instance/inner".
bool Compiler::validId(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes outside ASCII.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// An id that is not a string counts as absent and is not reported here.
std::string Compiler::defaultName(const Json& node, std::string fallback) {
    auto id = node.find("id");
    return id != node.end() && id->is_string() ? id->get<std::string>() : std::move(fallback);
}

std::string Compiler::siteText(const Site& site) {
    int line = 0, column = 0;
    lineAndColumn(site.src->text, locate(site.src->text, site.pointer), line, column);
    return fmt::format("{}:{}:{} {}", *site.src->label, line, column, site.pointer);
}

// Runs from the innermost use outwards. For an error in wheat, used by farm, used by the scene,
// the place in farm comes first and the place in the scene last. Outside any prefab the result is
// empty.
std::string Compiler::siteContext() const {
    std::string context;
    for (auto it = sites_.rbegin(); it != sites_.rend(); ++it) {
        if (!context.empty()) context += ", ";
        context += "in prefab \"" + it->prefab + "\" used at " + siteText(*it);
    }
    return context;
}

}  // namespace scenefile

}  // namespace furrow
