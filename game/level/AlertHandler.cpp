/*
 * Shows a pop-up and schedules its hiding. The DisplayAlertPopUp overloads share one order: find
 * the text element, show the pop-up and start its delay, then write the message. The overload
 * without arguments leaves the text as it is, and the one taking a type also recolours pop-up and
 * text through GetMessageType. Missing images or texts are skipped, so an alert can show with
 * either one absent.
 */
#include "game/level/AlertHandler.h"

#include "engine/base/Color.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/behaviours/BehaviourSupport.h"

namespace furrow {

Ref<AlertHandler> AlertHandler::instance;

namespace {
constexpr Color white{1, 1, 1, 1};
constexpr Color red{1, 0, 0, 1};
constexpr Color green{0, 1, 0, 1};
constexpr Color yellow{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

const std::vector<std::string>& AlertHandler::randomMessages() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> messages{
        "Relaod Gun, Wave is comming", "Use Grenade for quick kill", "Take Headshot for bonus",
        "Great. Keep it Up!",          "Nice. You are Rock !",       "Be Ready wave is comming...",
    };
    return messages;
}

void AlertHandler::onCreated() { instance = this; }

void AlertHandler::onDestroyed() {
    // Cleared only if it still points here: when A and then B were created, destroying A leaves B
    // in place.
    if (instance.get() == this) instance = nullptr;
}

void AlertHandler::AutoGet() {
    if (!infoText) infoText = get<Text>();
}

void AlertHandler::ShowAlert() {
    if (Image* popUp = alertPopUp.get()) popUp->object().setActive(true);
    // The method is named by a string, so renaming HideAlert means changing this too. With a delay
    // of 3, alerts at 0 s and 2 s are both hidden at 3 s, the second after one second.
    callLater("HideAlert", popUpDelay);
}

void AlertHandler::HideAlert() {
    if (Image* popUp = alertPopUp.get()) popUp->object().setActive(false);
}

void AlertHandler::DisplayAlertPopUp() {
    AutoGet();
    ShowAlert();
}

void AlertHandler::DisplayAlertPopUp(const std::string& message) {
    AutoGet();
    ShowAlert();
    if (Text* text = infoText.get()) text->text = message;
}

void AlertHandler::DisplayAlertPopUp(AlertType Type) {
    AutoGet();
    ShowAlert();
    // This call also sets the colours. For None it gives an empty string, so the pop-up appears
    // with its old colours and a blank text.
    const std::string message = GetMessageType(Type);
    if (Text* text = infoText.get()) text->text = message;
}

std::string AlertHandler::GetMessageType(AlertType alertType) {
    auto paint = [this](Color popUp, Color text) {
        if (Image* image = alertPopUp.get()) image->color = popUp;
        if (Text* t = infoText.get()) t->color = text;
    };
    switch (alertType) {
        case AlertType::None: return {};  // colours unchanged, no message
        case AlertType::Drink: paint(white, white); return "No Drink Available";
        case AlertType::Injection: paint(white, white); return "No Injection Available";
        case AlertType::Fire: paint(red, red); return "Keep Away From Fire";
        case AlertType::Gun: paint(yellow, white); return "No Gun Availabel";
        case AlertType::Relaxing: paint(green, white); return GetRandomeMessage();
        // General (5) ends here, as does a number outside the enumeration.
        default: paint(white, white); return "HoHoHo HaHAHaHAHa HEHeHEHe HAIN HaIN";
    }
}

std::string AlertHandler::GetRandomeMessage() const { return GetRandomeMessage(randomMessages()); }

std::string AlertHandler::GetRandomeMessage(const std::vector<std::string>& message) const {
    // An empty list gives an empty message, so no index is ever picked from zero entries.
    return message.empty() ? std::string() : message[randomIndex(world(), message.size())];
}

void AlertHandler::reflect(TypeRegistry& r) {
    using A = AlertHandler;
    // These numbers repeat the enumerators' values by hand, so both lists must change together.
    r.enumeration<AlertType>("AlertType", {{"None", -1}, {"Drink", 0}, {"Injection", 1}, {"Fire", 2},
                                           {"Gun", 3}, {"Relaxing", 4}, {"General", 5}});
    r.component<A>("AlertHandler")
        .field("popUpDelay", &A::popUpDelay)
        .field("infoText", &A::infoText)
        .field("alertPopUp", &A::alertPopUp)
        .operation("DisplayAlertPopUp", static_cast<void (A::*)()>(&A::DisplayAlertPopUp))
        .operation("DisplayAlertPopUp", static_cast<void (A::*)(const std::string&)>(&A::DisplayAlertPopUp))
        .operation("DisplayAlertPopUp", static_cast<void (A::*)(AlertType)>(&A::DisplayAlertPopUp))
        .operation("AutoGet", &A::AutoGet)
        .operation("ShowAlert", &A::ShowAlert)
        .operation("HideAlert", &A::HideAlert)
        .operation("GetMessageType", &A::GetMessageType)
        .operation("GetRandomeMessage", static_cast<std::string (A::*)() const>(&A::GetRandomeMessage))
        .operation("GetRandomeMessage",
                   static_cast<std::string (A::*)(const std::vector<std::string>&) const>(&A::GetRandomeMessage));
}

}  // namespace furrow
