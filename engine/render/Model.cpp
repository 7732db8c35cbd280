/*
 * Turns binary glTF bytes into a tree of nodes with engine meshes, and answers questions about
 * that tree. A load goes from file to bytes to the parsed glTF, then converts the meshes first and
 * the nodes after, because nodes pick their meshes by index. A failure gives a null model and a
 * message, so no half-built model gets out. Nodes link to each other by index, parents stored
 * before children; merged() later flattens the tree into one mesh and keeps it.
 */
#include "engine/render/Model.h"

#include "engine/render/GltfAxes.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace furrow {

glm::mat4 ModelNode::localMatrix() const {
    // Read right to left: scale, then rotation, then translation, so the offset itself is neither
    // scaled nor turned. With no rotation, scale 2 and translation (1, 0, 0), the point (1, 0, 0)
    // lands on (3, 0, 0), not (4, 0, 0).
    return glm::translate(glm::mat4(1), translation) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), scale);
}

int Model::indexOf(std::string_view node) const {
    // The first match in storage order wins when names repeat.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == node) return static_cast<int>(i);
    return -1;
}

glm::mat4 Model::modelMatrix(int node) const {
    glm::mat4 m(1);
    // Climbs to the root, putting each parent's matrix on the left so it acts after the child's. A
    // root's parent of -1 ends the climb, and asking for node -1 gives the identity.
    for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent)
        m = nodes[static_cast<std::size_t>(n)].localMatrix() * m;
    return m;
}

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    // Counted per node: a mesh shared by two nodes counts twice, as merged() also writes it twice.
    for (const ModelNode& node : nodes)
        if (node.mesh) n += node.mesh->triangleCount();
    return n;
}

std::shared_ptr<const Mesh> Model::merged() const {
    // Built on the first call and then kept, so later changes to the nodes do not reach it.
    if (merged_) return merged_;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Mesh* mesh = nodes[i].mesh.get();
        if (!mesh) continue;
        const glm::mat4 m = modelMatrix(static_cast<int>(i));
        // Normals take the inverse transpose, or an uneven scale would tilt them off their
        // surface. The 3x3 part leaves out the translation, and normalising below brings the
        // length back to one.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        // Each mesh counts its indices from zero, so they shift by the vertices already written:
        // after a mesh of 24 vertices, the next one's index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (std::size_t v = 0; v < mesh->vertexCount(); ++v) {
            positions.push_back(glm::vec3(m * glm::vec4(mesh->vertices()[v], 1)));
            normals.push_back(glm::normalize(normalMatrix * mesh->normals()[v]));
            // Meshes without texture coordinates or colours are padded, since the merged arrays
            // need one entry per vertex. White leaves the material's colour as it is when the two
            // are multiplied.
            uvs.push_back(mesh->uvs().empty() ? glm::vec2(0) : mesh->uvs()[v]);
            colors.push_back(mesh->colors().empty() ? glm::vec4(1) : mesh->colors()[v]);
        }
        for (std::uint32_t index : mesh->indices()) indices.push_back(base + index);
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->set(positions, uvs, indices, normals);
    mesh->setColors(colors);
    if (far) mesh->setFarVersion(far->merged());
    merged_ = mesh;
    return merged_;
}

// ---------------------------------------------------------------- reading glTF

namespace {

// Reads one accessor as floats (normalised integers become 0..1), checking every size against
// the buffer so a damaged file is an error, not a read past its end.
std::optional<std::vector<float>> readFloats(const tinygltf::Model& g, int index, int components, std::string& error) {
    if (index < 0 || index >= static_cast<int>(g.accessors.size())) return error = "an accessor index is out of range", std::nullopt;
    const tinygltf::Accessor& a = g.accessors[static_cast<std::size_t>(index)];
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    // Three components are accepted where four are asked, for colours without alpha; the loop
    // below then adds an alpha of 1.
    if (have != components && !(components == 4 && have == 3)) return error = "an accessor has the wrong type", std::nullopt;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size())) return error = "an accessor has no buffer view", std::nullopt;
    const tinygltf::BufferView& view = g.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(g.buffers.size())) return error = "a buffer view has no buffer", std::nullopt;
    const std::vector<unsigned char>& data = g.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (componentSize <= 0) return error = "an accessor has an unknown component type", std::nullopt;
    const std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(have);
    // A byteStride of zero means tightly packed elements. Otherwise they may be interleaved: three
    // floats at stride 32 step 32 bytes but read 12.
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs its own bytes, not a whole stride: three elements of 12 bytes at
    // stride 32 end at 2 * 32 + 12 = 76, not 96. A count of zero skips the test, because count - 1
    // would wrap around.
    if (a.count > 0 && (start + (a.count - 1) * stride + element > view.byteOffset + view.byteLength ||
                        view.byteOffset + view.byteLength > data.size()))
        return error = "an accessor reaches past the end of its buffer", std::nullopt;
    std::vector<float> out;
    out.reserve(a.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        for (int c = 0; c < have; ++c, p += componentSize) {
            float value = 0;
            switch (a.componentType) {
                // Copied with memcpy because the bytes may not be aligned for a float.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = static_cast<float>(*p) / (a.normalized ? 255.f : 1.f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p, 2);
                    value = static_cast<float>(s) / (a.normalized ? 65535.f : 1.f);
                    break;
                }
                default: return error = "an accessor has an unsupported component type", std::nullopt;
            }
            out.push_back(value);
        }
        if (have == 3 && components == 4) out.push_back(1.f);
    }
    return out;
}

std::optional<std::vector<std::uint32_t>> readIndices(const tinygltf::Model& g, int index, std::size_t vertexCount,
                                                      std::string& error) {
    if (index < 0) {  // not indexed: the vertices in order
        std::vector<std::uint32_t> all(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) all[i] = static_cast<std::uint32_t>(i);
        return all;
    }
    if (index >= static_cast<int>(g.accessors.size())) return error = "an index accessor is out of range", std::nullopt;
    const tinygltf::Accessor& a = g.accessors[static_cast<std::size_t>(index)];
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size()))
        return error = "an index accessor is malformed", std::nullopt;
    const tinygltf::BufferView& view = g.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(g.buffers.size())) return error = "a buffer view has no buffer", std::nullopt;
    const std::vector<unsigned char>& data = g.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const std::size_t start = view.byteOffset + a.byteOffset;
    if (size <= 0 || start + a.count * static_cast<std::size_t>(size) > data.size())
        return error = "the indices reach past the end of their buffer", std::nullopt;
    std::vector<std::uint32_t> out(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * static_cast<std::size_t>(size);
        std::uint32_t v = 0;
        if (size == 1) v = *p;
        else if (size == 2) { std::uint16_t s; std::memcpy(&s, p, 2); v = s; }
        else std::memcpy(&v, p, 4);
        // Checked here because Mesh::set() tests indices only with asserts, which are gone in
        // release builds.
        if (v >= vertexCount) return error = "an index names a vertex past the last one", std::nullopt;
        out[i] = v;
    }
    if (out.size() % 3 != 0) return error = "the triangle list is not a multiple of three", std::nullopt;
    return out;
}

// One glTF mesh (all its triangle primitives) as one engine mesh.
std::shared_ptr<const Mesh> convertMesh(const tinygltf::Model& g, const tinygltf::Mesh& m, std::string& error) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    bool anyColor = false;
    for (const tinygltf::Primitive& p : m.primitives) {
        // Mode -1 is tinygltf's unset value and is taken as triangles. Points, lines, strips and
        // fans are skipped without an error, so a mesh made only of those comes out empty.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
        const auto find = [&](const char* name) { auto it = p.attributes.find(name); return it == p.attributes.end() ? -1 : it->second; };
        // An absent attribute is looked up as -1, which readFloats refuses; that makes POSITION
        // required, while NORMAL and COLOR_0 are read only when present.
        const auto pos = readFloats(g, find("POSITION"), 3, error);
        if (!pos) return nullptr;
        const std::size_t count = pos->size() / 3, base = positions.size();
        std::optional<std::vector<float>> nor, col;
        if (find("NORMAL") >= 0 && !(nor = readFloats(g, find("NORMAL"), 3, error))) return nullptr;
        if (find("COLOR_0") >= 0 && !(col = readFloats(g, find("COLOR_0"), 4, error))) return nullptr;
        if ((nor && nor->size() != count * 3) || (col && col->size() != count * 4))
            return error = "a primitive's attributes differ in length", nullptr;
        auto tri = readIndices(g, p.indices, count, error);
        if (!tri) return nullptr;
        for (std::size_t v = 0; v < count; ++v) {
            positions.push_back(gltf::toEngine(glm::vec3((*pos)[3 * v], (*pos)[3 * v + 1], (*pos)[3 * v + 2])));
            normals.push_back(nor ? gltf::toEngine(glm::vec3((*nor)[3 * v], (*nor)[3 * v + 1], (*nor)[3 * v + 2])) : glm::vec3(0));
            colors.push_back(col ? gltf::colorToEngine({(*col)[4 * v], (*col)[4 * v + 1], (*col)[4 * v + 2], (*col)[4 * v + 3]})
                                 : glm::vec4(1));
        }
        anyColor = anyColor || col.has_value();
        // Done on this primitive's own list, before its indices are shifted by base and joined to
        // the others, so each list goes through once.
        gltf::toEngineWinding(*tri);
        for (std::uint32_t i : *tri) indices.push_back(static_cast<std::uint32_t>(base) + i);
    }
    auto mesh = std::make_shared<Mesh>(m.name);
    // If every normal is still zero, an empty span is passed and set() computes them from the
    // triangles.
    const bool haveNormals = std::any_of(normals.begin(), normals.end(), [](glm::vec3 n) { return n != glm::vec3(0); });
    mesh->set(positions, {}, indices, haveNormals ? std::span<const glm::vec3>(normals) : std::span<const glm::vec3>());
    // With no coloured primitive, colors() stays empty instead of holding white for every vertex.
    if (anyColor) mesh->setColors(colors);
    return mesh;
}

ModelLoad convert(const tinygltf::Model& g, std::string_view origin) {
    auto model = std::make_shared<Model>();
    model->name = std::string(origin);
    std::string error;
    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (const tinygltf::Mesh& m : g.meshes) {
        // Kept in file order, so a node's glTF mesh index works here directly and nodes naming the
        // same mesh share one.
        meshes.push_back(convertMesh(g, m, error));
        if (!meshes.back()) return {nullptr, fmt::format("{}: mesh '{}': {}", origin, m.name, error)};
    }
    // Nodes in tree order (parents first) from the scene's roots; a node reached twice is a cycle.
    std::vector<int> newIndex(g.nodes.size(), -1);
    std::vector<std::pair<int, int>> pending;  // (glTF node, engine parent)
    const int sceneIndex = g.defaultScene >= 0 ? g.defaultScene : 0;
    // Roots are pushed in reverse because pending is a stack: A and B go in as B, A, and A comes
    // out first. A file without scenes gives a model without nodes.
    if (sceneIndex < static_cast<int>(g.scenes.size()))
        for (auto it = g.scenes[static_cast<std::size_t>(sceneIndex)].nodes.rbegin();
             it != g.scenes[static_cast<std::size_t>(sceneIndex)].nodes.rend(); ++it)
            pending.emplace_back(*it, -1);
    while (!pending.empty()) {
        const auto [n, parent] = pending.back();
        pending.pop_back();
        // newIndex stays -1 until a node is stored, so zero or more means a second visit. Refusing
        // it keeps one parent per node and ensures that the loop ends.
        if (n < 0 || n >= static_cast<int>(g.nodes.size()) || newIndex[static_cast<std::size_t>(n)] >= 0)
            return {nullptr, fmt::format("{}: the node tree names a node out of range or twice", origin)};
        const tinygltf::Node& src = g.nodes[static_cast<std::size_t>(n)];
        ModelNode node;
        node.name = src.name;
        node.parent = parent;
        // ModelNode holds separate translation, rotation and scale, and no attempt is made to
        // split a matrix into them. A part missing from the file keeps ModelNode's default.
        if (src.matrix.size() == 16) return {nullptr, fmt::format("{}: node '{}' uses a matrix; write TRS", origin, src.name)};
        if (src.translation.size() == 3)
            node.translation = gltf::toEngine(glm::vec3(src.translation[0], src.translation[1], src.translation[2]));
        // glTF stores x, y, z, w, while glm's constructor takes w first, hence element 3 in front.
        if (src.rotation.size() == 4)
            node.rotation = gltf::toEngine(glm::quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                                     static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
        if (src.scale.size() == 3) node.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
        if (src.mesh >= static_cast<int>(meshes.size())) return {nullptr, fmt::format("{}: node '{}' names no mesh", origin, src.name)};
        if (src.mesh >= 0) node.mesh = meshes[static_cast<std::size_t>(src.mesh)];
        // The size before the push is the place this node will take. Its parent is already stored,
        // as children are queued only after their parent's push.
        const int index = static_cast<int>(model->nodes.size());
        newIndex[static_cast<std::size_t>(n)] = index;
        if (parent >= 0) model->nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        model->nodes.push_back(std::move(node));
        // Reversed as the roots are, giving depth-first order: a root with children X and Y, where
        // X has child Z, is stored as root 0, X 1, Z 2, Y 3.
        for (auto it = src.children.rbegin(); it != src.children.rend(); ++it) pending.emplace_back(*it, index);
    }
    return {model, {}};
}

}  // namespace

ModelLoad loadModelBytes(std::span<const unsigned char> bytes, std::string_view origin) {
    tinygltf::TinyGLTF reader;
    tinygltf::Model g;
    std::string error, warning;
    // A binary glTF header is 12 bytes and starts with these four letters. The size is tested
    // first so that memcmp never reads past a shorter input.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0)
        return {nullptr, fmt::format("{}: not a binary glTF file", origin)};
    if (!reader.LoadBinaryFromMemory(&g, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size())))
        return {nullptr, fmt::format("{}: {}", origin, error.empty() ? "unreadable glTF" : error)};
    return convert(g, origin);
}

ModelLoad loadModelFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, fmt::format("{}: no such file", file.string())};
    // Stream buffer iterators take every byte as it is, where formatted reading would skip
    // whitespace.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only the file name goes on as the origin, so it becomes the model's name and the start of
    // later messages, without the directory.
    return loadModelBytes(bytes, file.filename().string());
}

}  // namespace furrow
