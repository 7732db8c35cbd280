#pragma once
// The avatar and player-name block of the main menu. On the first start the panel (this
// component's object) opens with a proposed name; once the player confirms, the main menu shows
// the chosen avatar and name in a corner and the panel no longer opens.
//
// The name is text the player typed: it is kept as plain text with control characters removed,
// cut to maxNameCharacters characters (code points, not bytes), and an empty name becomes a
// random given name. The chosen avatar index is clamped to the avatars that exist. Choices are
// saved with the confirmation, so a kill right after it keeps them.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Button;
class Image;
class InputField;
class SceneObject;
class Text;
class TypeRegistry;

// `typed` as a name to keep: invalid UTF-8 and control characters removed, blanks at both ends
// trimmed, at most `maxCharacters` code points.
std::string sanitisePlayerName(std::string_view typed, std::size_t maxCharacters);

class AvatarSelection : public Component {
public:
    static constexpr std::size_t maxNameCharacters = 16;
    static constexpr const char* keySelectedAvatar = "SelectedAvatar";
    static constexpr const char* keySelectedAvatarName = "SelectedAvatarName";
    static constexpr const char* keyAvatarCalled = "AvatarCalled";
    // The given names GetPlayerName draws from.
    static const std::vector<std::string>& givenNames();

    Ref<Text> avatarNameMM;
    Ref<Image> avatarViewMM;
    Ref<Image> avatarView;
    std::vector<Ref<Button>> avatatButtons;
    Ref<SceneObject> avatarHover;
    Ref<InputField> InputFieldName;

    void InitAvatar();
    void SelectAvatar(int avatarIndex);
    void CreateName();
    void SetAvatarforMM();
    void DisplayAvatarImage(const Ref<Image>& avatartView);
    void SelectAvatarHover(const Ref<SceneObject>& pos);
    void SetSelectedAvatar(int index);
    int GetSelectedAvatar() const;
    void SetSelectedAvatarName();
    std::string GetSelectedAvatarName();
    std::string GetPlayerName();
    std::string GenerateName(int len);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    int clampedAvatar(int index) const;
};

}  // namespace furrow
