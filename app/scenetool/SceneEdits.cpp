/*
 * Carries out the scene-building steps on the JSON tree of a SceneDocument. Each step finds its
 * objects by id or by walking the document, changes them in place and returns a sentence for the
 * user; a failure shows as a filled error and an empty result. Nothing here touches the disk or
 * checks a value against the registered types, so a wrong field or value comes to light when the
 * document is written and the loader reads the result. Component fields are reached through
 * fieldsOf, so a component without a fields object gets one.
 */
#include "app/scenetool/SceneEdits.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <vector>

namespace furrow::scenetool {

namespace {

// Taken when a renderer has no lightmapScaleOffset written: scale 1, 1 and offset 0, 0.
const Json unlitScaleOffset = Json::array({1, 1, 0, 0});

// Creates the object when it is missing and replaces a "fields" of another type. Calling it just
// to read can therefore still add an empty "fields" to the file.
Json& fieldsOf(Json& component) {
    if (!component.contains("fields") || !component["fields"].is_object()) component["fields"] = Json::object();
    return component["fields"];
}

// Returns an array with at least one child, or null with error set; callers pass the null on as an
// empty result.
Json* childrenOf(SceneDocument& doc, const std::string& parent, std::string& error) {
    Json* object = doc.findObject(parent);
    if (!object) {
        error = "no object with the id \"" + parent + "\" in this file";
        return nullptr;
    }
    auto it = object->find("children");
    if (it == object->end() || !it->is_array() || it->empty()) {
        error = "\"" + parent + "\" has no children written in this file";
        return nullptr;
    }
    return &*it;
}

// The name orderChildren sorts by: the written name, else the id, else the prefab, else "Object".
std::string shownName(const Json& object) {
    if (object.contains("name")) return object["name"].get<std::string>();
    if (object.contains("id")) return object["id"].get<std::string>();
    return object.value("prefab", std::string("Object"));
}

}  // namespace

// Works in stages: copy light map data from each renderer to the Tiling beside it, build one list
// of all those renderers, then hand the list to the scripts that ask for it. It fails only when
// there was neither a Tiling recorded nor a script filled; Tilings without a MeshRenderer are
// counted and reported.
std::string captureLightmaps(SceneDocument& doc, std::string& error) {
    struct Record {
        Json* object;
        int index;
        Json scaleOffset;
    };
    std::vector<Record> records;
    int withoutRenderer = 0;
    doc.visitObjects([&](Json& o, Json*) {
        Json* tiling = SceneDocument::component(o, "Tiling");
        if (!tiling) return;
        Json* renderer = SceneDocument::component(o, "MeshRenderer");
        if (!renderer) {
            ++withoutRenderer;
            return;
        }
        const Json& r = fieldsOf(*renderer);
        // A renderer with no index written is recorded as -1 and still joins the list.
        const int index = r.value("lightmapIndex", -1);
        const Json scaleOffset = r.value("lightmapScaleOffset", unlitScaleOffset);
        Json& t = fieldsOf(*tiling);
        t["LightMapIndexNumber"] = index;
        t["LightMapOffset"] = scaleOffset;
        records.push_back({&o, index, scaleOffset});
    });
    Json collected = Json::array();
    for (Record& r : records) {
        Json info;
        // The braces make a JSON object, because each inner pair starts with a string: {"ref":
        // "Floor", "component": "MeshRenderer"}. A reference needs an id, so ensureId adds one
        // where the object has none.
        info["renderer"] = Json{{"ref", doc.ensureId(*r.object)}, {"component", "MeshRenderer"}};
        info["lightmapIndex"] = r.index;
        info["lightmapOffsetScale"] = r.scaleOffset;
        collected.push_back(std::move(info));
    }
    int filled = 0;
    // A separate walk, since a script may stand before some of the Tilings in the file and must
    // still receive the complete list.
    doc.visitObjects([&](Json& o, Json*) {
        Json* script = SceneDocument::component(o, "LightMapScript");
        if (!script) return;
        Json& f = fieldsOf(*script);
        if (!f.value("FillData", false)) return;
        f["J_renderer"] = collected;
        // FillData works as a one-time request: once cleared, a later run leaves this script alone
        // until it is set again.
        f["FillData"] = false;
        ++filled;
    });
    if (records.empty() && filled == 0) {
        error = "the scene has no Tiling to record and no LightMapScript with FillData set";
        return {};
    }
    std::string said = fmt::format("recorded {} Tiling(s); filled {} LightMapScript(s) with FillData set", records.size(), filled);
    if (withoutRenderer) said += fmt::format("; {} Tiling(s) skipped: no MeshRenderer beside them", withoutRenderer);
    return said;
}

// Numbers from 0 in file order: the name Tile on three children gives "Tile (0)", "Tile (1)" and
// "Tile (2)". Ids stay as they are, so references by id still hold.
std::string renameChildren(SceneDocument& doc, const std::string& parent, const std::string& name, std::string& error) {
    Json* children = childrenOf(doc, parent, error);
    if (!children) return {};
    for (std::size_t i = 0; i < children->size(); ++i) {
        Json& child = (*children)[i];
        const std::string newName = name + " (" + std::to_string(i) + ")";
        child["name"] = newName;
    }
    return fmt::format("renamed {} children of \"{}\"", children->size(), parent);
}

std::string orderChildren(SceneDocument& doc, const std::string& parent, std::string& error) {
    Json* children = childrenOf(doc, parent, error);
    if (!children) return {};
    auto key = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    // Sorts copies and then replaces the whole array, so earlier pointers to these children no
    // longer hold.
    std::vector<Json> sorted(children->begin(), children->end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Json& a, const Json& b) {
        const std::string na = shownName(a), nb = shownName(b);
        // Compares without case first and by raw bytes on a tie: b, apple, Apple becomes Apple,
        // apple, b. Digits compare as characters, so "Tile (10)" comes before "Tile (2)". Equal
        // names keep their file order.
        return key(na) != key(nb) ? key(na) < key(nb) : na < nb;
    });
    *children = Json(sorted);
    return fmt::format("sorted {} children of \"{}\" by name", sorted.size(), parent);
}

// The step must be scale, triggers, meshes or material: the last branch treats whatever is not
// "meshes" as material.
std::string applyToFound(SceneDocument& doc, const std::string& step, const std::string& parent, const Json& value,
                         bool ofChildren, std::string& error) {
    Json* children = childrenOf(doc, parent, error);
    if (!children) return {};
    auto below = [](Json& o) -> std::vector<Json*> {
        std::vector<Json*> out;
        if (o.contains("prefab") || o.contains("grid")) return out;  // their insides are not in this file
        if (auto it = o.find("children"); it != o.end() && it->is_array())
            for (Json& c : *it) out.push_back(&c);
        return out;
    };
    // The steps only write inside these objects and leave the children arrays alone, so the
    // pointers stay good to the end.
    std::vector<Json*> found, grandchildren;
    for (Json& c : *children) {
        found.push_back(&c);
        for (Json* g : below(c)) grandchildren.push_back(g);
    }
    int changed = 0;
    if (step == "scale" || step == "triggers") {
        for (Json* g : grandchildren) {
            if (step == "scale") {
                (*g)["scale"] = value;
                ++changed;
                continue;
            }
            // An object may carry both collider types; the first of each is changed.
            for (const char* type : {"BoxCollider", "SphereCollider"})
                if (Json* collider = SceneDocument::component(*g, type)) {
                    fieldsOf(*collider)["isTrigger"] = true;
                    ++changed;
                }
        }
    } else {
        // ofChildren counts only here; scale and triggers work on the grandchildren either way.
        const std::vector<Json*> holders = ofChildren ? grandchildren : found;
        for (Json* o : holders) {
            Json* renderer = SceneDocument::component(*o, "MeshRenderer");
            if (!renderer) continue;
            // enabled belongs to the component itself, while materials is one of its fields. The
            // material list is replaced by a single entry, however many it had.
            if (step == "meshes") (*renderer)["enabled"] = value;
            else fieldsOf(*renderer)["materials"] = Json::array({value});
            ++changed;
        }
    }
    // Finding nothing to change is an error, so a mistaken parent does not pass for a finished
    // edit.
    if (changed == 0) {
        error = "nothing under \"" + parent + "\" to change (" + step + ")";
        return {};
    }
    return fmt::format("{}: changed {} object(s) under \"{}\"", step, changed, parent);
}

std::string setField(SceneDocument& doc, const std::string& objectId, const std::string& type, const std::string& field,
                     const Json& value, std::string& error) {
    Json* object = doc.findObject(objectId);
    if (!object) {
        error = "no object with the id \"" + objectId + "\" in this file";
        return {};
    }
    Json* component = SceneDocument::component(*object, type);
    if (!component) {
        error = "\"" + objectId + "\" has no " + type + " component written in this file";
        return {};
    }
    // Overwrites the field or adds it when absent. The field name is not checked here; that is
    // left to the loader when the document is written.
    fieldsOf(*component)[field] = value;
    return fmt::format("set {}.{} on \"{}\"", type, field, objectId);
}

}  // namespace furrow::scenetool
