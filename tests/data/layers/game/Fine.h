#pragma once
// A fixture of the layer check: the game may include the engine and the packages.
#include "engine/core/World.h"
#include "sdk/vehicle/VehicleController.h"
