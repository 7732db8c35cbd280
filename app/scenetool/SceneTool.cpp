/*
 * Runs one scene-editing command from start to end: parse the arguments, load the scene, apply the
 * edit in memory, then write the result. Each stage must succeed before the next starts, so an
 * error in the edit leaves the disk untouched. The exit code is 0 on success or help, 1 when
 * reading, editing or writing fails, and 2 for wrong arguments.
 */
#include "app/scenetool/SceneTool.h"

#include "app/TypeRegistration.h"
#include "app/scenetool/SceneDocument.h"
#include "app/scenetool/SceneEdits.h"
#include "engine/reflect/TypeRegistry.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace furrow::scenetool {

namespace fs = std::filesystem;

namespace {

// The optional members tell an option that was not given from one given as empty text; requireAll
// relies on this.
struct Options {
    std::string command;
    std::string file;
    std::optional<std::string> output, prefabs, parent, name, object, component, field, value;
    bool ofChildren = false;
};

// These command names are passed on unchanged as the step of applyToFound, so both places must use
// the same words.
bool isFoundStep(const std::string& c) { return c == "scale" || c == "meshes" || c == "material" || c == "triggers"; }

// Scenes live in assets/scenes/ beside assets/prefabs/.
fs::path prefabFolder(const Options& o) {
    if (o.prefabs) return *o.prefabs;
    // For assets/scenes/farm.json this gives assets/prefabs. The path is made absolute first
    // because a bare file name has no parent folder to climb from.
    return fs::absolute(o.file).parent_path().parent_path() / "prefabs";
}

// Reads the optional values without testing them, so runSceneTool must have passed the command
// through requireAll first.
std::string edit(SceneDocument& doc, const Options& o, std::string& error) {
    if (o.command == "lightmaps") return captureLightmaps(doc, error);
    if (o.command == "rename") return renameChildren(doc, *o.parent, *o.name, error);
    if (o.command == "order") return orderChildren(doc, *o.parent, error);
    // Only triggers arrives here without a --value, and applyToFound does not look at the value
    // for that step.
    Json value = true;
    if (o.value) {
        try {
            // So [1, 2, 1] becomes an array, true a boolean and 12 a number, while Brick is not
            // JSON and is kept as a string. To set the text 12, the argument itself needs JSON
            // quotes.
            value = Json::parse(*o.value);
        } catch (const std::exception&) {
            value = *o.value;  // a plain word is a string (an enumeration name, a text)
        }
    }
    if (isFoundStep(o.command)) return applyToFound(doc, o.command, *o.parent, value, o.ofChildren, error);
    return setField(doc, *o.object, *o.component, *o.field, value, error);
}

// Goes through the whole list before returning, so the user sees all missing options at once.
bool requireAll(const Options& o, std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> needed) {
    bool ok = true;
    for (const auto& [flag, v] : needed)
        if (!*v) {
            std::fprintf(stderr, "furrow scene %s: %s is required\n", o.command.c_str(), flag);
            ok = false;
        }
    return ok;
}

}  // namespace

int runSceneTool(int argc, const char* const* argv) {
    Options o;
    CLI::App app{"Scene-building steps on scene files; changes are written only when the result loads.",
                 "furrow scene"};
    app.add_option("command", o.command, "check, lightmaps, rename, order, scale, meshes, material, triggers or set")
        ->required()
        ->check(CLI::IsMember({"check", "lightmaps", "rename", "order", "scale", "meshes", "material", "triggers", "set"}));
    app.add_option("file", o.file, "The scene file")->required()->check(CLI::ExistingFile);
    app.add_option("-o,--output", o.output, "Write the result here instead of back to the file");
    app.add_option("--prefabs", o.prefabs, "The prefab folder (default: ../prefabs beside the scene's folder)");
    app.add_option("--parent", o.parent, "rename, order, scale, meshes, material, triggers: the id of the object "
                                         "whose children change");
    app.add_flag("--of-children", o.ofChildren, "meshes, material: act on the children's children");
    app.add_option("--name", o.name, "rename: the new name");
    app.add_option("--object", o.object, "set: the id of the object");
    app.add_option("--component", o.component, "set: the component type");
    app.add_option("--field", o.field, "set: the field name");
    app.add_option("--value", o.value, "set, scale ([x, y, z]), meshes (true/false), material (a name): the value, "
                                       "as written in a scene file (JSON)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help through the same exception; exit() prints the help or the error and
        // returns 0 for help.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // A command matches at most one of the tests below, so no result overwrites another. check and
    // lightmaps need no options.
    bool argumentsOk = true;
    if (o.command == "rename") argumentsOk = requireAll(o, {{"--parent", &o.parent}, {"--name", &o.name}});
    if (o.command == "order" || o.command == "triggers") argumentsOk = requireAll(o, {{"--parent", &o.parent}});
    if (o.command == "scale" || o.command == "meshes" || o.command == "material")
        argumentsOk = requireAll(o, {{"--parent", &o.parent}, {"--value", &o.value}});
    if (o.command == "set")
        argumentsOk = requireAll(o, {{"--object", &o.object}, {"--component", &o.component}, {"--field", &o.field},
                                     {"--value", &o.value}});
    if (!argumentsOk) return 2;

    // The types must be registered before the read, because the loader checks the scene against
    // them.
    TypeRegistry registry;
    registerAllTypes(registry);
    SceneDocument doc;
    std::string error;
    if (!doc.read(registry, o.file, prefabFolder(o), error)) {
        std::fprintf(stderr, "furrow scene: cannot read the scene:\n%s\n", error.c_str());
        return 1;
    }
    // read has already put the file through the loader, so there is nothing left to check.
    if (o.command == "check") {
        std::printf("%s reads as a scene\n", o.file.c_str());
        return 0;
    }
    const std::string said = edit(doc, o, error);
    // The error text is the sign of failure, not the returned sentence. It is still empty here
    // because a successful read does not set it.
    if (!error.empty()) {
        std::fprintf(stderr, "furrow scene %s: %s; the file is unchanged\n", o.command.c_str(), error.c_str());
        return 1;
    }
    // With --output the input file keeps its content and only the target is written.
    const fs::path target = o.output ? fs::path(*o.output) : fs::path(o.file);
    if (!doc.write(registry, target, error)) {
        std::fprintf(stderr, "furrow scene %s: %s\n", o.command.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s; wrote %s\n", said.c_str(), target.string().c_str());
    // The flag was set while reading, so the note is about the input file; it appears only after a
    // successful write.
    if (doc.hadInnerComments())
        std::printf("note: comments inside the scene's body are not kept (the header comment is)\n");
    return 0;
}

}  // namespace furrow::scenetool
