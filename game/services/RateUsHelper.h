#pragma once
// The rate-us star panel: choosing a number of stars thanks the player, colours that many stars,
// records that the game was rated (so the level flow stops offering the panel), and sends a
// player who gives more than three stars to the game's store page. A star count beyond the stars
// that exist counts as all of them.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class Button;
class Text;
class TypeRegistry;

class RateUsHelper : public Component {
public:
    static constexpr const char* thanksText = "Thank You For Your Co-Operation";

    std::vector<Ref<Button>> startButtons;
    std::string rateUsGoldStart;
    Ref<Text> infoText;

    void RateUs(int starts);
    void MoreApps(const std::string& url);

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
