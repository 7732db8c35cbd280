#include "game/services/ToastHelper.h"

#include "engine/app/PlatformBridge.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

namespace {
PlatformBridge* bridge = nullptr;
}

void ToastHelper::attach(PlatformBridge* b) { bridge = b; }
PlatformBridge* ToastHelper::attached() { return bridge; }

void ToastHelper::ShowToast(const std::string& toastMessage, bool isLong) {
    // The bridge takes the text and the length now; the phone shows it on its own thread later.
    if (bridge) bridge->showToast(toastMessage, isLong ? ToastLength::Long : ToastLength::Short);
    else log::info("toast: {}", toastMessage);
}

void ToastHelper::reflect(TypeRegistry& r) {
    r.object<ToastHelper>("ToastHelper")
        .operationWith<void, std::string, bool>("ShowToast", [](ToastHelper&, const std::string& text, bool isLong) {
            ShowToast(text, isLong);
        });
}

}  // namespace furrow
