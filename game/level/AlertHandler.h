#pragma once
// A timed pop-up with a message: shown for popUpDelay scaled seconds. Reached only through scene
// bindings. A second alert within the delay is hidden when the first one's delay runs out.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

class Image;
class Text;

enum class AlertType : std::int32_t { None = -1, Drink = 0, Injection = 1, Fire = 2, Gun = 3, Relaxing = 4, General = 5 };

class AlertHandler : public Component {
public:
    static Ref<AlertHandler> instance;  // the last one created

    float popUpDelay = 3;
    Ref<Text> infoText;     // default: the text on its own object
    Ref<Image> alertPopUp;  // its object is the pop-up

    void DisplayAlertPopUp();
    void DisplayAlertPopUp(const std::string& message);
    void DisplayAlertPopUp(AlertType Type);
    void AutoGet();
    void ShowAlert();
    void HideAlert();
    // Sets the pop-up and text colours for the type and gives its message.
    std::string GetMessageType(AlertType alertType);
    std::string GetRandomeMessage() const;
    std::string GetRandomeMessage(const std::vector<std::string>& message) const;

    static const std::vector<std::string>& randomMessages();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onDestroyed() override;
};

}  // namespace furrow
