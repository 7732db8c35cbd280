#pragma once
// What happens to a world when the application loses its focus (another activity, such as a
// full-screen ad, covers it): game time stands still and nothing is heard, until it comes back.
// The time scale and the listener volume the game set are left alone.

namespace furrow {

class World;

void setApplicationFocus(World& world, bool focused);
bool hasApplicationFocus(const World& world);

}  // namespace furrow
