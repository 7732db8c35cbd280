#pragma once
// The stored sound and music switches applied to a running scene: the global output volume
// follows the sound switch (0 while sound is off), every source tagged "Sound" is enabled with the
// sound switch, and every source tagged "Music" is enabled with the music switch and then ignores
// the global volume (music stays audible while sound is off). Every scene start applies them
// (the sound manager's first frame, the menu and the level flow), so a muted game stays muted
// after a restart or a scene load, whether a settings panel opens or not.
namespace furrow {

class World;

// The global output volume the stored sound switch asks for: 1 when on, 0 when off.
float storedListenerVolume();
void applyStoredSoundSettings(World& world);
// The listener volume alone (a paused level resuming, a menu returning from a pause).
void applyStoredListenerVolume(World& world);

}  // namespace furrow
