/*
 * On creation, finds the component's light maps as one unbroken run in the scene's list, or
 * appends them. The start of that run is the base that turns each record's own index into a scene
 * index. This holds only while the run keeps its order and nothing is inserted before it.
 */
#include "game/behaviours/LightMapScript.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace furrow {

int findLightmapRun(const std::vector<std::string>& maps, const std::vector<std::string>& added) {
    // Without the empty check std::search would report a match at 0 for an empty list.
    if (added.empty() || added.size() > maps.size()) return -1;
    // Order counts: in {a, b, c, d} the run {c, d} is found at 2, while {d, c} gives -1.
    auto it = std::search(maps.begin(), maps.end(), added.begin(), added.end());
    return it == maps.end() ? -1 : static_cast<int>(it - maps.begin());
}

void LightMapScript::onCreated() {
    if (J_renderer.empty()) return;
    RenderSettings* settings = RenderSettings::of(world());
    if (!settings) {
        log::warn("LightMapScript on \"{}\": the scene has no RenderSettings to add light maps to", object().path());
        return;
    }
    int base = findLightmapRun(settings->lightmaps, J_Lightmap);
    if (base < 0) {
        // Must be read before the insert, when the size is still the index of the first map added.
        base = static_cast<int>(settings->lightmaps.size());
        settings->lightmaps.insert(settings->lightmaps.end(), J_Lightmap.begin(), J_Lightmap.end());
    }
    for (const RendererInfo& info : J_renderer) {
        MeshRenderer* renderer = info.renderer.get();
        if (!renderer) continue;
        if (info.lightmapIndex < 0) {
            renderer->lightmapIndex = -1;
            continue;
        }
        // Checked against this component's own list: a larger index would point at a map belonging
        // to something else, or past the end.
        if (info.lightmapIndex >= static_cast<int>(J_Lightmap.size())) {
            log::warn("LightMapScript on \"{}\": \"{}\" is recorded with light map {}, but only {} are listed; "
                      "capture the records again",
                      object().path(), renderer->object().path(), info.lightmapIndex, J_Lightmap.size());
            continue;
        }
        // With three scene maps ahead of the run, a record's index 1 becomes 4.
        renderer->lightmapIndex = base + info.lightmapIndex;
        renderer->lightmapScaleOffset = info.lightmapOffsetScale;
    }
}

void RendererInfo::reflect(TypeRegistry& r) {
    r.record<RendererInfo>("RendererInfo")
        .field("renderer", &RendererInfo::renderer)
        .field("lightmapIndex", &RendererInfo::lightmapIndex)
        .field("lightmapOffsetScale", &RendererInfo::lightmapOffsetScale);
}

void LightMapScript::reflect(TypeRegistry& r) {
    r.component<LightMapScript>("LightMapScript")
        .field("FillData", &LightMapScript::FillData)
        .field("J_renderer", &LightMapScript::J_renderer)
        .field("J_Lightmap", &LightMapScript::J_Lightmap);
}

}  // namespace furrow
