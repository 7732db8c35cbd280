#pragma once
// Short texts over the game: the phone's toast through the platform bridge (on the desktop an
// on-screen line and a log line). The executable attaches its bridge at start-up; without one the
// text goes to the log only.
#include <string>

namespace furrow {

class PlatformBridge;
class TypeRegistry;

class ToastHelper {
public:
    static void ShowToast(const std::string& toastMessage, bool isLong);
    static void attach(PlatformBridge* bridge);
    static PlatformBridge* attached();

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
