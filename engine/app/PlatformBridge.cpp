/*
 * Publishes the bridge's calls to the type registry, going through the virtual functions so that
 * the implementation in use answers.
 */
#include "engine/app/PlatformBridge.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void PlatformBridge::reflect(TypeRegistry& r) {
    r.enumeration<ToastLength>("ToastLength", {{"Short", 0}, {"Long", 1}});
    // Lambdas pick between the showToast overloads; the one-argument form ends up as a Short
    // toast.
    r.object<PlatformBridge>("PlatformBridge")
        .operationWith<void, std::string, ToastLength>(
            "showToast", [](PlatformBridge& b, const std::string& text, ToastLength length) { b.showToast(text, length); })
        .operationWith<void, std::string>("showToast",
                                          [](PlatformBridge& b, const std::string& text) { b.showToast(text); })
        .operationWith<void, int>("vibrate", [](PlatformBridge& b, int milliseconds) { b.vibrate(milliseconds); });
}

}  // namespace furrow
