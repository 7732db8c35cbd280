/*
 * Lets the player pick an avatar and a name and keeps both in the preferences. InitAvatar chooses
 * the path: once a choice has been confirmed it fills the MM views and hides the panel, otherwise
 * it opens the panel with a random name. A picked avatar is stored at once, while the name and the
 * confirmation wait for CreateName. Names are cleaned when stored and again when read, so both
 * directions follow the same rules. Without attached preferences, writes are skipped and reads
 * fall back to a default avatar and a random name.
 */
#include "game/menu/AvatarSelection.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace furrow {

namespace {

// Decodes one UTF-8 sequence at `at`; returns its length, or 0 when it is not valid.
std::size_t decode(std::string_view s, std::size_t at, char32_t& cp) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    // The high bits of the lead byte give the length, and the remaining bits start the value. For
    // C3 A9 the lead gives length 2 and the value 3; the next byte adds 0x29, so 3 * 64 + 0x29 =
    // 0xE9.
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Checked before the loop below, which would otherwise read past the end of a truncated
    // sequence.
    if (len == 0 || at + len > s.size()) return 0;
    cp = len == 1 ? lead : len == 2 ? lead & 0x1F : len == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // `smallest` is indexed by length. C0 AF would decode to 0x2F in two bytes, but two-byte
    // values start at 0x80, so it is rejected.
    if (cp < smallest[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return len;
}

// Besides the control ranges this covers the Unicode line and paragraph separators, which would
// break a name over two lines.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

}  // namespace

// The limit counts code points, not bytes, and leading blanks do not use it up. "  Ana Bo" with a
// limit of 4 is first cut to "Ana " and then trimmed to "Ana". Input with nothing but blanks or
// dropped bytes gives an empty string, which the callers in this class replace with a random name.
std::string sanitisePlayerName(std::string_view typed, std::size_t maxCharacters) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < typed.size();) {
        char32_t cp = 0;
        const std::size_t len = decode(typed, at, cp);
        if (len == 0) {  // a stray byte: dropped
            // Moving on by one byte, not by the length the lead announced, keeps a valid character
            // that follows a broken lead.
            ++at;
            continue;
        }
        if (!isControl(cp)) characters.emplace_back(typed.substr(at, len));
        at += len;
    }
    // Only the plain space counts as blank. Tabs have already gone as control characters, and a
    // no-break space is kept.
    const auto blank = [](const std::string& c) { return c == " "; };
    while (!characters.empty() && blank(characters.back())) characters.pop_back();
    auto first = std::find_if_not(characters.begin(), characters.end(), blank);
    std::string out;
    std::size_t kept = 0;
    for (auto it = first; it != characters.end() && kept < maxCharacters; ++it, ++kept) out += *it;
    while (!out.empty() && out.back() == ' ') out.pop_back();  // a cut may end on a blank
    return out;
}

const std::vector<std::string>& AvatarSelection::givenNames() {
    static const std::vector<std::string> names = {"Ava",   "Liam", "Mila", "Noah",  "Zara",
                                                   "Ezra", "Nora", "Owen", "Ivy", "Theo"};
    return names;
}

void AvatarSelection::onEnabled() {
    DisplayAvatarImage(avatarView);
    if (InputField* field = InputFieldName.get()) {
        // A limit set on the field is respected. The stored name is bounded separately by
        // sanitisePlayerName.
        if (field->characterLimit <= 0) field->characterLimit = static_cast<int>(maxNameCharacters);
        field->text = GetSelectedAvatarName();
    }
}

void AvatarSelection::InitAvatar() {
    Preferences* p = GameManager::attachedPreferences();
    if (p && p->getInt(keyAvatarCalled, 0) > 0) {
        SetAvatarforMM();
        object().setActive(false);
        return;
    }
    object().setActive(true);
    // Activating the panel may just have run onEnabled, which fills the field as well; this puts a
    // fresh random name over it.
    if (InputField* field = InputFieldName.get()) field->text = GetPlayerName();
    menuSounds(world()).PlayPopUpSound(false);
}

// With three buttons, 7 becomes 2 and -1 becomes 0. An empty list is handled apart because
// std::clamp requires its upper bound not to be below the lower one.
int AvatarSelection::clampedAvatar(int index) const {
    const int last = static_cast<int>(avatatButtons.size()) - 1;
    return last < 0 ? 0 : std::clamp(index, 0, last);
}

void AvatarSelection::SelectAvatar(int avatarIndex) {
    menuSounds(world()).PlayButtonSound(false);
    // Stored first, because DisplayAvatarImage takes no index and reads the selection back from
    // the preferences.
    SetSelectedAvatar(avatarIndex);
    DisplayAvatarImage(avatarView);
}

void AvatarSelection::CreateName() {
    {
        GameManager::OneSave save;  // name, avatar and the confirmation reach the disk together
        SetSelectedAvatarName();
        if (Preferences* p = GameManager::attachedPreferences()) {
            // Writes the effective index back, so the default is stored even if the player never
            // pressed an avatar button.
            p->setInt(keySelectedAvatar, GetSelectedAvatar());
            p->setInt(keyAvatarCalled, 1);
        }
    }
    // Follows the stores above, since it reads the name and avatar from the preferences.
    SetAvatarforMM();
    object().setActive(false);
    menuSounds(world()).PlayButtonSound(false);
}

void AvatarSelection::SetAvatarforMM() {
    if (Text* name = avatarNameMM.get()) name->text = GetSelectedAvatarName();
    DisplayAvatarImage(avatarViewMM);
}

void AvatarSelection::DisplayAvatarImage(const Ref<Image>& view) {
    Button* button = entry(avatatButtons, GetSelectedAvatar());
    // Without a button for the selection, both the picture and the hover marker stay as they are.
    if (!button) return;
    if (Image* shown = view.get())
        if (const Image* art = button->get<Image>()) shown->picture = art->picture;
    // Runs even when the view is unset or the button has no image, so the marker still follows the
    // selection.
    SelectAvatarHover(&button->object());
}

void AvatarSelection::SelectAvatarHover(const Ref<SceneObject>& pos) { moveTo(avatarHover.get(), pos.get()); }

void AvatarSelection::SetSelectedAvatar(int index) {
    if (Preferences* p = GameManager::attachedPreferences()) p->setInt(keySelectedAvatar, clampedAvatar(index));
}

int AvatarSelection::GetSelectedAvatar() const {
    const Preferences* p = GameManager::attachedPreferences();
    // The default 1 is the second button, as indices start at 0; with a single button it is
    // clamped to 0.
    return clampedAvatar(p ? p->getInt(keySelectedAvatar, 1) : 1);
}

void AvatarSelection::SetSelectedAvatarName() {
    const InputField* field = InputFieldName.get();
    std::string name = sanitisePlayerName(field ? field->text : std::string(), maxNameCharacters);
    if (name.empty()) name = GetPlayerName();
    if (Preferences* p = GameManager::attachedPreferences()) p->setString(keySelectedAvatarName, name);
}

// Until a usable name is stored, each call draws a new random one, so two calls in a row can
// differ.
std::string AvatarSelection::GetSelectedAvatarName() {
    const Preferences* p = GameManager::attachedPreferences();
    if (p && p->has(keySelectedAvatarName)) {
        std::string stored = sanitisePlayerName(p->getString(keySelectedAvatarName), maxNameCharacters);
        if (!stored.empty()) return stored;
    }
    return GetPlayerName();
}

std::string AvatarSelection::GetPlayerName() {
    const auto& names = givenNames();
    return names[world().random().index(names.size())];
}

// `len` counts consonant and vowel picks, not letters, and is rounded up to whole pairs: 5 gives
// three pairs, hence at least six letters, and more when "sh" or "ae" is drawn. Values of 2 or
// less give one pair.
std::string AvatarSelection::GenerateName(int len) {
    static const char* consonants[] = {"b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "l",
                                       "n", "p", "q", "r", "s", "sh", "zh", "t", "v", "w", "x"};
    static const char* vowels[] = {"a", "e", "i", "o", "u", "ae", "y"};
    Random& r = world().random();  // the game's one random source: a seeded run repeats
    const auto consonant = [&] { return consonants[r.index(std::size(consonants))]; };
    const auto vowel = [&] { return vowels[r.index(std::size(vowels))]; };
    std::string name = consonant();
    // The cast to unsigned char keeps the argument in the range std::toupper accepts.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name += vowel();
    for (int i = 2; i < len; i += 2) {
        name += consonant();
        name += vowel();
    }
    return name;
}

void AvatarSelection::reflect(TypeRegistry& reg) {
    using A = AvatarSelection;
    reg.component<A>("AvatarSelection")
        .field("avatarNameMM", &A::avatarNameMM)
        .field("avatarViewMM", &A::avatarViewMM)
        .field("avatarView", &A::avatarView)
        .field("avatatButtons", &A::avatatButtons)
        .field("avatarHover", &A::avatarHover)
        .field("InputFieldName", &A::InputFieldName)
        .operation("InitAvatar", &A::InitAvatar)
        .operation("SelectAvatar", &A::SelectAvatar)
        .operation("CreateName", &A::CreateName)
        .operation("SetAvatarforMM", &A::SetAvatarforMM)
        .operation("DisplayAvatarImage", &A::DisplayAvatarImage)
        .operation("SelectAvatarHover", &A::SelectAvatarHover)
        .operation("SetSelectedAvatar", &A::SetSelectedAvatar)
        .operation("GetSelectedAvatar", &A::GetSelectedAvatar)
        .operation("SetSelectedAvatarName", &A::SetSelectedAvatarName)
        .operation("GetSelectedAvatarName", &A::GetSelectedAvatarName)
        .operation("GetPlayerName", &A::GetPlayerName)
        .operation("GenerateName", &A::GenerateName);
}

}  // namespace furrow
