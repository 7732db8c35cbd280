// SceneRenderer: the frame's scene. Meshes are uploaded on first use and again when they change,
// every live mesh renderer becomes a drawable (placement, material, bounding sphere, shadow
// traits), and each view picks, per drawable, the mesh it draws: the far version of a mesh with
// one (Mesh::farVersion) from `farVersionFrom` metres on.
#include "backends/sdl/SceneRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace furrow::sdl {

// meshes_ is keyed by the mesh's address, so a hit does not yet say whose data the buffers hold;
// owner and version decide that. The use is stamped before the early return, since sweepMeshes()
// goes by it. Callers keep the returned pointer while further meshes are added, so the entries
// must not move.
SceneRenderer::GpuMesh* SceneRenderer::upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    g.lastFrame = frame_;
    // A mesh that died may have left its address to a new one, with the same version number by
    // chance; without the owner test the old mesh's triangles would be drawn.
    const bool sameOwner = !g.owner.expired() && g.owner.lock() == mesh;
    if (sameOwner && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Three floats of position, three of normal, two of texture coordinates, four of colour:
        // 48 bytes a vertex, with the colour from byte 32.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(9);  // the vertex colour, multiplied with the material's
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
        // The vertex array remembers this binding, so the branch for existing buffers need not
        // repeat it; the one of GL_ARRAY_BUFFER is not remembered and must be made again there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        for (GLuint i = 3; i < 9; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& uv = mesh->uvs();
    const auto& colors = mesh->colors();
    std::vector<float>& interleaved = interleaved_;
    interleaved.clear();
    // Growth at least doubles the scratch buffer, so slightly larger meshes in turn don't each
    // reallocate: with room for 1200 floats, 101 vertices need 1212 and 2400 are reserved.
    if (interleaved.capacity() < v.size() * 12) interleaved.reserve(std::max(v.size() * 12, interleaved.capacity() * 2));
    // Short or absent arrays are filled in: an upward normal, texture coordinates of zero, and
    // white, which leaves the material's colour unchanged.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
        const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1);
        interleaved.insert(interleaved.end(),
                           {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_DYNAMIC_DRAW);
    if (interleaved.capacity() > keptUploadFloats) interleaved = {};
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->indices().size());
    g.version = mesh->version();
    g.owner = mesh;
    g.bounds = mesh->bounds();
    g.name = mesh->name();
    ++stats_.meshesUploaded;
    return &g;
}

// The mesh and its far version, uploaded when needed; one look-up for a run of drawables of
// the same mesh (a field's plants come one after another).
SceneRenderer::GpuMesh* SceneRenderer::uploadWithFar(const std::shared_ptr<const Mesh>& mesh) {
    // Holds within one gathering only: gather() and gatherPicture() clear lastMesh_ first, because
    // the address may since belong to another mesh and the entry may have been swept.
    if (mesh.get() == lastMesh_ && mesh->version() == lastMeshVersion_) return lastGpuMesh_;
    GpuMesh* g = upload(mesh);
    // Set again on each full look-up, so a far version taken away is forgotten. An empty one
    // counts as none, and chooseDetail() then stays with the full mesh.
    g->far = mesh->farVersion() && !mesh->farVersion()->empty() ? upload(mesh->farVersion()) : nullptr;
    lastMesh_ = mesh.get();
    lastMeshVersion_ = mesh->version();
    lastGpuMesh_ = g;
    return g;
}

// Meshes not drawn for a while whose owner is gone: their storage may be a new mesh's by now. A
// far version lives as long as its mesh (which holds it), so it goes in the same sweep or later.
void SceneRenderer::sweepMeshes() {
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // On frame 240 an ownerless entry last used on frame 237 goes; one from 238 stays until
        // frame 360.
        if (it->second.owner.expired() && frame_ - it->second.lastFrame > 2) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Both gather() and gatherPicture() build their drawables here. The mesh must already be uploaded,
// since its bounds are read, and only the first material slot counts.
SceneRenderer::Drawable SceneRenderer::drawableOf(const MeshRenderer& r, GpuMesh* g) {
    const Material& m = r.drawnMaterial(0);
    Drawable d;
    // full stays as it is; mesh is what chooseDetail() exchanges for each view.
    d.mesh = d.full = g;
    d.texture = textures_.material(m.mainTexture);
    d.transparent = m.isTransparent();
    d.cutout = m.renderMode == RenderMode::Cutout;
    d.instance.model = r.object().transform().localToWorld();
    d.instance.color = {m.color.r, m.color.g, m.color.b, m.color.a};
    d.instance.texture = {m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y};
    const glm::mat4& model = d.instance.model;
    d.centre = glm::vec3(model * glm::vec4(g->bounds.center(), 1));
    // The largest of the three axis scales, so that uneven scaling does not leave the sphere too
    // small: a 2 x 2 x 1 box has a diagonal of 3, and scaled by (1, 2, 1) it gets a radius of 0.5
    // * 3 * 2 = 3.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                      glm::length(glm::vec3(model[2]))});
    d.radius = 0.5f * glm::length(g->bounds.size()) * scale;
    setShadowTraits(d, r);
    return d;
}

void SceneRenderer::gather(const World& world) {
    drawables_.clear();
    lastMesh_ = nullptr;
    world.forEachLive<MeshRenderer>([&](MeshRenderer* r) {
        const SceneObject& o = r->object();
        const MeshFilter* filter = o.get<MeshFilter>();
        if (!filter) return;
        std::shared_ptr<const Mesh> mesh = filter->sharedMesh();
        if (!mesh || mesh->empty()) return;
        drawables_.push_back(drawableOf(*r, uploadWithFar(mesh)));
    });

    particles_.clear();
    world.forEachLive<ParticleEffect>([&](const ParticleEffect* fx) {
        const float life = std::max(fx->lifetime, 1e-3f);
        for (const auto& p : fx->particles()) {
            const float age = std::clamp(p.age / life, 0.f, 1.f);
            // Fading is slow at first and fast at the end: halfway through its life a particle
            // keeps 0.75 of its alpha, at the end none.
            particles_.push_back({p.position, p.size, {p.color.r, p.color.g, p.color.b, p.color.a * (1 - age * age)}});
        }
    });

    shadows_.clear();
    world.forEachLive<GroundShadow>([&](const GroundShadow* shadow) {
        if (const auto patch = shadow->patch())
            shadows_.push_back({{patch->centre, patch->heading}, patch->size});
    });
}

// Flat things (the ground, roads, painted fields), low ones (stubble, cut grass) and small ones
// cast nothing worth a shadow.
void SceneRenderer::setShadowTraits(Drawable& d, const MeshRenderer& r) const {
    // The sides are measured along the object's own axes, so turning it changes neither its
    // flatness nor its height; size.y is the height in the world only while the object stands
    // upright.
    const glm::mat4& m = d.instance.model;
    const glm::vec3 size = d.mesh->bounds.size() *
                           glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
    d.flat = std::min({size.x, size.y, size.z}) <= 0.02f;
    d.casts = r.castShadows && !d.transparent && !d.flat && d.radius >= sunShadows_.minCasterRadius &&
              size.y >= lowestCaster;
    d.receives = r.receiveShadows;
}

void SceneRenderer::chooseDetail(glm::vec3 eye) {
    const float from = farVersionFrom * farVersionFrom;
    for (Drawable& d : drawables_) {
        if (!d.full->far) continue;
        const glm::vec3 offset = d.centre - eye;
        // Both cases are assigned: a drawable left on its far version by one view must return to
        // the full mesh for a nearer one.
        d.mesh = glm::dot(offset, offset) > from ? d.full->far : d.full;
    }
}

// With FURROW_RENDER_CONTENT=N set, what frame N's first view draws, by mesh, goes to the log.
void SceneRenderer::logContent() {
    static const long frame = [] {
        const char* v = std::getenv("FURROW_RENDER_CONTENT");
        return v ? std::strtol(v, nullptr, 10) : -1L;
    }();
    if (frame != frame_ || contentLogged_) return;
    // Set before the work, so further views of the same frame log nothing.
    contentLogged_ = true;
    struct Row {
        const GpuMesh* mesh;
        int instances;
    };
    std::vector<Row> rows;
    // order_ holds indices into drawables_ and must already be filled for this view. Rows go by
    // the mesh picked, so the near and far versions of one mesh are counted apart.
    for (std::uint32_t i : order_) {
        const GpuMesh* g = drawables_[i].mesh;
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.mesh == g; });
        if (it == rows.end()) rows.push_back({g, 1});
        else ++it->instances;
    }
    // For example, 300 indices drawn 40 times are 100 x 40 = 4000 triangles.
    auto triangles = [](const Row& row) { return static_cast<long>(row.mesh->indexCount / 3) * row.instances; };
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return triangles(a) > triangles(b); });
    long total = 0;
    for (const Row& row : rows) total += triangles(row);
    log::info("frame {}: {} drawables in view, {} triangles (shadow map: {} casters, {} triangles)", frame_,
              order_.size(), total, sunShadows_.casterCount(), stats_.triangles);
    for (const Row& row : rows)
        log::info("  {:>7} triangles  {:>5} x {:>5}  {}", triangles(row), row.instances, row.mesh->indexCount / 3,
                  row.mesh->name);
}

}  // namespace furrow::sdl
