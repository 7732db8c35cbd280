// The avatar block: a name typed by the player kept as safe plain text, an empty one replaced by a
// random given name, the avatar index clamped, choices saved when confirmed, and generated names.
#include "tests/menu/MenuFixture.h"

#include "engine/ui/InputField.h"
#include "game/menu/AvatarSelection.h"

namespace furrow::menutest {
namespace {

// Checks the name cleaner on its own, then drives an avatar panel built by block() through its
// steps. InitAvatar either opens the panel with a proposed name or, once a choice is saved, leaves
// it closed and fills the menu's name and picture. SelectAvatar stores an index and CreateName
// cleans, shows and stores the name before closing the panel. Preferences are the only link
// between the two halves of a restart.
TEST(PlayerNameTest, KeepsPlainTextOfAtMostTheCharactersShown) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The limit counts characters, not bytes: 16 Japanese characters are kept though they take 48
    // bytes. Control characters and broken UTF-8 are dropped without a blank in their place, while
    // the printable rest of an escape sequence stays. Blanks are trimmed after the cut too: the
    // first 16 characters of "abcdefghijklmno p" end in a blank, which leaves 15.
    for (const Case c : {Case{"Ada", "Ada"}, Case{"  Ada  ", "Ada"}, Case{"A\nd\ta\x1b[31m", "Ada[31m"},
                         Case{"Zoë Ørsted-Łukasz", "Zoë Ørsted-Łukas"}, Case{"日本語の名前です日本語の名前です日本", "日本語の名前です日本語の名前です"},
                         Case{"bad\xff\xfe byte", "bad byte"}, Case{"\xc3", ""}, Case{"<b>x</b>", "<b>x</b>"},
                         Case{"abcdefghijklmno p", "abcdefghijklmno"}, Case{"\x7f\xc2\x85", ""}})
        EXPECT_EQ(sanitisePlayerName(c.typed, AvatarSelection::maxNameCharacters), c.kept) << c.typed;
}

class AvatarTest : public MenuTest {
public:
    // The panel starts inactive, so a test that finds it active knows InitAvatar opened it. The
    // menu's name and picture lie outside the panel and can be read after it closes. Each button
    // carries its own picture name, which shows which avatar was copied to a view.
    AvatarSelection& block(int avatars = 3) {
        SceneObject& panel = make("AvatarPanel", nullptr, false);
        AvatarSelection& a = panel.add<AvatarSelection>();
        a.avatarNameMM = &text("NameOnMenu");
        a.avatarViewMM = &make("AvatarOnMenu").add<Image>();
        a.avatarView = &make("AvatarLarge", &panel).add<Image>();
        for (int k = 0; k < avatars; ++k) {
            Button& b = button("Avatar" + std::to_string(k), &panel);
            imageOf(&b)->picture = "avatar" + std::to_string(k);
            a.avatatButtons.emplace_back(&b);
        }
        a.InputFieldName = &make("Name", &panel).add<InputField>();
        return a;
    }
    bool isGivenName(const std::string& name) {
        const auto& names = AvatarSelection::givenNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(AvatarTest, AFirstStartProposesANameAndConfirmingKeepsItForTheNextStart) {
    AvatarSelection& a = block();
    a.InitAvatar();
    EXPECT_TRUE(a.object().activeSelf());
    EXPECT_TRUE(isGivenName(a.InputFieldName->text)) << a.InputFieldName->text;
    EXPECT_EQ(a.avatarView->picture, "avatar1") << "the second avatar is marked";
    a.SelectAvatar(2);
    // The tab vanishes instead of becoming a blank, hence "FarmerJo" below.
    a.InputFieldName->text = "  Farmer\tJo  ";
    a.CreateName();
    EXPECT_FALSE(a.object().activeSelf());
    EXPECT_EQ(a.avatarNameMM->text, "FarmerJo");

    restart();  // no quit: confirming saved the choices
    AvatarSelection& again = block();
    again.InitAvatar();
    EXPECT_FALSE(again.object().activeSelf());
    EXPECT_EQ(again.avatarNameMM->text, "FarmerJo");
    EXPECT_EQ(again.avatarViewMM->picture, "avatar2");
}

TEST_F(AvatarTest, AnEmptyNameBecomesARandomGivenName) {
    AvatarSelection& a = block();
    a.InitAvatar();
    a.InputFieldName->text = " \n ";
    a.CreateName();
    EXPECT_TRUE(isGivenName(a.avatarNameMM->text)) << a.avatarNameMM->text;
    // The random name is stored as well, so the next start shows the same one instead of drawing
    // again.
    EXPECT_EQ(prefs().getString(AvatarSelection::keySelectedAvatarName), a.avatarNameMM->text);
}

// With two avatars the valid indices are 0 and 1: a stored 42 reads as 1, a stored -3 as 0, and
// selecting 7 stores 1. The fallback of -1 in the last check would expose a missing key.
TEST_F(AvatarTest, TheStoredAvatarIndexIsClampedToTheAvatarsThatExist) {
    prefs().setInt(AvatarSelection::keySelectedAvatar, 42);
    AvatarSelection& a = block(2);
    EXPECT_EQ(a.GetSelectedAvatar(), 1);
    prefs().setInt(AvatarSelection::keySelectedAvatar, -3);
    EXPECT_EQ(a.GetSelectedAvatar(), 0);
    a.SelectAvatar(7);
    EXPECT_EQ(prefs().getInt(AvatarSelection::keySelectedAvatar, -1), 1);
}

TEST_F(AvatarTest, GeneratedNamesHaveOnePairPerTwoLetters) {
    AvatarSelection& a = block();
    a.object().setActive(true);
    // Counts the vowel sounds: an "e" right after an "a" belongs to the same "ae" and is skipped.
    // Only lower-case vowels are matched, so the capital at the front is not counted.
    const auto pairs = [](const std::string& name) {
        int vowels = 0;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (std::string("aeiouy").find(name[i]) != std::string::npos && !(name[i] == 'e' && i > 0 && name[i - 1] == 'a')) ++vowels;
        return vowels;
    };
    // Half the length rounded up, but at least one pair: 0, 1 and 2 give one, 5 and 6 give three.
    for (int len : {0, 1, 2}) {
        const std::string name = a.GenerateName(len);
        EXPECT_EQ(pairs(name), 1) << name;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
    }
    EXPECT_EQ(pairs(a.GenerateName(5)), 3);
    EXPECT_EQ(pairs(a.GenerateName(6)), 3);
}

}  // namespace
}  // namespace furrow::menutest
