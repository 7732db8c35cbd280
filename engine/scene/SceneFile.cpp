/*
 * Turns scene text or a scene file into a checked plan, or into a list of errors with no plan.
 * parseSceneFile reads the file and hands its text to parseSceneText, which parses the JSON and
 * then compiles it with one Compiler. That compiler is given the error list of the result being
 * returned, so what it finds is already in place at each early return.
 */
#include "engine/scene/SceneFile.h"

#include "engine/base/TextFile.h"

#include "engine/scene/file/Compiler.h"

#include <fstream>
#include <sstream>

namespace furrow {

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
    // A cancelled compile may have stopped without an error of its own. The entry added here makes
    // the next line refuse the half-compiled data instead of passing it on as a plan.
    if (compiler.cancelled() && result.errors.empty())
        result.errors.push_back({*src.label, "", 0, 0, "loading was cancelled", ""});
    if (!result.errors.empty()) return result;
    compiler.reportProgress(1);
    result.plan = std::make_unique<ScenePlan>(std::move(data));
    return result;
}

std::string sceneFileLabel(const std::filesystem::path& file, const std::filesystem::path& displayRoot) {
    return scenefile::Compiler::displayName(file, displayRoot);
}

SceneParseResult parseSceneFile(const TypeRegistry& registry, const std::filesystem::path& file,
                                const SceneParseOptions& options) {
    const std::string label = scenefile::Compiler::displayName(file, options.displayRoot);
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        SceneParseResult result;
        result.errors.push_back({label, "", 0, 0, why, ""});
        return result;
    }
    return parseSceneText(registry, text, label, options);
}

}  // namespace furrow
