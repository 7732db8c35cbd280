/*
 * Loads a scene file into an ordered JSON tree, lets callers search and change that tree, and
 * prints it back in a fixed layout. read runs the scene loader over the file before parsing it
 * again as plain JSON, and keeps the prefab paths so that write can put the printed text through
 * the same loader. Searches and id creation all go through visitObjects, which stays out of prefab
 * instances and grids. read has to succeed before the other methods have anything to work on.
 */
#include "app/scenetool/SceneDocument.h"

#include "engine/scene/SceneFile.h"

#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace furrow::scenetool {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t width = 110;

// Builds the one-line form with a space after each comma and colon, such as {"a": 1, "b": [1, 2]}.
// Keys go through dump() to be quoted and escaped.
std::string inlineText(const Json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": " + inlineText(item);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + inlineText(v[i]);
        return out + "]";
    }
    return v.dump();
}

// `used`: the columns already taken on the first line before the value.
std::string format(const Json& v, std::size_t indent, std::size_t used) {
    const std::string text = inlineText(v);
    // Scalars are never broken, however long. For the top-level key "objects" the head takes 2 + 9
    // + 2 = 13 columns, so its value stays on the line up to 97 bytes.
    if ((!v.is_object() && !v.is_array()) || used + text.size() <= width) return text;
    const std::string pad(indent, ' '), inner(indent + 2, ' ');
    std::string out;
    if (v.is_object()) {
        out = "{\n";
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            const std::string head = inner + Json(key).dump() + ": ";
            out += (first ? "" : ",\n") + head + format(item, indent + 2, head.size());
            first = false;
        }
        return out + "\n" + pad + "}";
    }
    out = "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ",\n" : "") + inner + format(v[i], indent + 2, indent + 2);
    return out + "\n" + pad + "]";
}

// The leading lines that are comments or blank, and whether comments follow later.
void splitHeader(const std::string& text, std::string& header, bool& innerComments) {
    std::istringstream in(text);
    std::string line;
    bool inHeader = true;
    innerComments = false;
    while (std::getline(in, line)) {
        // The header is the unbroken run of // lines at the top. The first other line ends it, a
        // blank one included, and a // line after that counts as an inner comment.
        const auto start = line.find_first_not_of(" \t");
        const bool comment = start != std::string::npos && line.compare(start, 2, "//") == 0;
        if (inHeader && comment) {
            header += line + "\n";
            continue;
        }
        inHeader = false;
        if (comment || line.find("/*") != std::string::npos) innerComments = true;
    }
}

// Calls f before looking up the children, so f may change the object it is given and the walk goes
// on with the result. Prefab instances and grids are reported but not entered.
void visit(Json& object, Json* parent, const std::function<void(Json&, Json*)>& f) {
    f(object, parent);
    if (object.contains("prefab") || object.contains("grid")) return;
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (Json& child : *it) visit(child, &object, f);
}

}  // namespace

std::string printJson(const Json& value) { return format(value, 0, 0) + "\n"; }

bool SceneDocument::read(const TypeRegistry& registry, const fs::path& file, const fs::path& prefabDirectory,
                         std::string& error) {
    SceneParseOptions options;
    options.prefabDirectory = prefabDirectory;
    options.displayRoot = prefabDirectory.parent_path();
    // The loader decides whether this is a valid scene; the parse further down only builds the
    // editable tree.
    SceneParseResult checked = parseSceneFile(registry, file, options);
    if (!checked.ok()) {
        error = formatErrors(checked.errors);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The last two arguments make a bad parse throw and let the parser skip comments. A throw
        // leaves root_ as it was, and the other members are set only after this point.
        root_ = Json::parse(text.str(), nullptr, true, true);
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    // splitHeader appends to the header, so a second read would otherwise keep the old lines as
    // well.
    header_.clear();
    splitHeader(text.str(), header_, innerComments_);
    prefabDirectory_ = prefabDirectory;
    displayRoot_ = options.displayRoot;
    return true;
}

void SceneDocument::visitObjects(const std::function<void(Json&, Json*)>& f) {
    if (auto it = root_.find("objects"); it != root_.end() && it->is_array())
        for (Json& object : *it) visit(object, nullptr, f);
}

// Returns the first match in file order. The pointer aims into the tree and goes stale when an
// enclosing array or object is replaced or grows.
Json* SceneDocument::findObject(const std::string& id) {
    Json* found = nullptr;
    visitObjects([&](Json& o, Json*) {
        if (!found && o.value("id", std::string()) == id) found = &o;
    });
    return found;
}

Json* SceneDocument::component(Json& object, const std::string& type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (Json& c : *it)
        if (c.value("type", std::string()) == type) return &c;
    return nullptr;
}

std::string SceneDocument::ensureId(Json& object) {
    if (object.contains("id")) return object["id"].get<std::string>();
    // Collects the ids written in this file; those inside prefabs are not seen by the walk.
    std::set<std::string> taken;
    visitObjects([&](Json& o, Json*) {
        if (o.contains("id") && o["id"].is_string()) taken.insert(o["id"].get<std::string>());
    });
    std::string base;
    // Keeps letters, digits, _, - and . only, so "Big Tile (2)" gives BigTile2, and BigTile2_2 if
    // that is taken. The cast is needed because isalnum is undefined for negative char values.
    for (char c : object.value("name", std::string("object")))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') base += c;
    if (base.empty()) base = "object";
    std::string id = base;
    for (int n = 2; taken.count(id); ++n) id = base + "_" + std::to_string(n);
    // The id goes first, as the generators write it, and keeps the shown name.
    Json named;
    // The JSON type keeps insertion order, so a new object is built with the id first and the old
    // members are copied in after it.
    named["id"] = id;
    if (!object.contains("name")) named["name"] = object.value("name", std::string("Object"));
    for (auto& [key, item] : object.items()) named[key] = item;
    object = std::move(named);
    return id;
}

std::string SceneDocument::text() const { return header_ + printJson(root_); }

bool SceneDocument::write(const TypeRegistry& registry, const fs::path& file, std::string& error) const {
    const std::string out = text();
    SceneParseOptions options;
    options.prefabDirectory = prefabDirectory_;
    options.displayRoot = displayRoot_;
    // Checks exactly the text that will be written, header included, before the disk is touched.
    SceneParseResult checked = parseSceneText(registry, out, file.filename().string(), options);
    if (!checked.ok()) {
        error = "the changed scene would not load, so nothing was written:\n" + formatErrors(checked.errors);
        return false;
    }
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. The random suffix keeps two runs from picking the same name.
    const fs::path temporary =
        file.parent_path() / ("." + file.filename().string() + ".tmp" + std::to_string(std::random_device{}()));
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << out;
        // Flushing first brings out errors such as a full disk, which buffered output would hide
        // until the stream closes. The enclosing block closes the file before the rename.
        stream.flush();
        if (!stream) {
            error = "cannot write " + temporary.string();
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        // The message is built before the cleanup, which overwrites ec.
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace furrow::scenetool
