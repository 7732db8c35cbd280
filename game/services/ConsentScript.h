#pragma once
// The first-launch dialog: the player accepts the privacy policy and the terms (or declines)
// before the next scene loads. An accepted dialog is stored ("IsFirstTime" 1, saved at once) and
// never shows again; a declined one stores nothing and asks again at the next launch. Either
// answer loads the next scene, once. The two policy links open through the application's
// checked link opener.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class SceneObject;
class TypeRegistry;

class ConsentScript : public Component {
public:
    static constexpr const char* keyIsFirstTime = "IsFirstTime";

    int nextSceneIndex = 1;
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    Ref<SceneObject> dialog;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;

private:
    void goOn();
    bool answered_ = false;
};

// The logo screen's marker; it has no behaviour.
class Consent_LogoScreen : public Component {
public:
    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
