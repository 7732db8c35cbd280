#pragma once

#include <memory>

namespace furrow {

class TypeRegistry;

// Kept for the scenes and scripts that name it; it holds nothing.
class EnumsHolder {
public:
    static EnumsHolder& instance();
    static void reflect(TypeRegistry& r);

private:
    EnumsHolder() = default;
    static std::unique_ptr<EnumsHolder> _enumsHolder;
};

}  // namespace furrow
