#pragma once
// Lets buttons and scene events reach the application: open a link (the scene's `url`, or one
// given with the call), the store page, or quit. The work is Application's, found as a service
// of the world.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class Application;

class ApplicationLinks : public Component {
public:
    std::string url;

    void open() { openUrl(url); }
    void openUrl(const std::string& link);
    void openStorePage();
    void quit();

    static void reflect(TypeRegistry& registry);

private:
    Application* application() const;
};

}  // namespace furrow
