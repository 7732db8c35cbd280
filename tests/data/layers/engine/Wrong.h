#pragma once
// A fixture of the layer check: an engine header that reaches up into the game.
#include "engine/core/World.h"
#include "game/state/GameManager.h"
