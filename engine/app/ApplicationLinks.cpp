/*
 * Looks up the world's Application afresh on each call and passes the request on to it. If none
 * was provided, the lookup logs an error with the object's name and the call does nothing. The
 * outcome, such as a refused link, is not handed back to the caller.
 */
#include "engine/app/ApplicationLinks.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

// Returns null after logging, so each caller has to test the pointer.
Application* ApplicationLinks::application() const {
    Application* app = world().service<Application>();
    if (!app)
        log::error("ApplicationLinks on '{}': the world has no Application service (the executable provides one)",
                   object().name());
    return app;
}

void ApplicationLinks::openUrl(const std::string& link) {
    if (Application* app = application()) app->openLink(link);
}

void ApplicationLinks::openStorePage() {
    if (Application* app = application()) app->openStorePage();
}

void ApplicationLinks::quit() {
    if (Application* app = application()) app->quit();
}

void ApplicationLinks::reflect(TypeRegistry& r) {
    r.component<ApplicationLinks>("ApplicationLinks")
        .field("url", &ApplicationLinks::url)
        .operation("Open", &ApplicationLinks::open)
        .operation("OpenURL", &ApplicationLinks::openUrl)
        .operation("OpenStorePage", &ApplicationLinks::openStorePage)
        .operation("Quit", &ApplicationLinks::quit);
}

}  // namespace furrow
