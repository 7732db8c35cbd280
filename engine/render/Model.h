#pragma once
// A model file's content: named nodes in a tree, each with its place relative to its parent and
// at most one mesh. The scene builds one object per moving part and names the node it draws, so
// a wheel is an object that turns while its mesh stays the file's. Everything is already in the
// engine's axes (see GltfAxes.h).
#include "engine/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    std::shared_ptr<const Mesh> mesh;  // nullptr for a node that only groups others

    glm::mat4 localMatrix() const;
};

class Model {
public:
    std::string name;
    std::vector<ModelNode> nodes;  // parents come before their children
    // The model's far version (see ModelLibrary.h), whose merged mesh is merged()'s far version.
    std::shared_ptr<const Model> far;

    // -1 when no node has that name.
    int indexOf(std::string_view node) const;
    // The node's place in the model: its parents' matrices times its own.
    glm::mat4 modelMatrix(int node) const;
    // Every mesh of the model in one, each in its node's place (what a whole-model filter draws).
    std::shared_ptr<const Mesh> merged() const;
    std::size_t triangleCount() const;

private:
    mutable std::shared_ptr<const Mesh> merged_;
};

// Reads a binary glTF (.glb). On failure `model` is null and `error` says what is wrong,
// beginning with the origin given.
struct ModelLoad {
    std::shared_ptr<Model> model;
    std::string error;
};
ModelLoad loadModelFile(const std::filesystem::path& file);
ModelLoad loadModelBytes(std::span<const unsigned char> bytes, std::string_view origin);

}  // namespace furrow
