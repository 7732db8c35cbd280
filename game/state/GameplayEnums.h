#pragma once
// The gameplay enumerations shared by the scenes and the code. Their numbers are stored in scene
// files and in the preferences store, so each value is fixed as written here, gaps included.
#include <cstdint>
#include <span>
#include <string>

namespace furrow {

// Kind of vehicle driven in a level. Every value other than Tractor selects the harvester slot.
enum class PlayerType : std::int32_t { None = -1, Tractor = 0, Harvstor = 1, Tractor_Trolly = 2 };

// The implement carried by the vehicle in a level.
enum class ToolsType : std::int32_t {
    None = -1,
    Plow = 0,
    Seeder = 1,
    Waterer = 2,
    Sprayer = 3,
    Harvester = 4,
    GrainPipe = 5,
    Trolly = 6,
    GrassCutter = 7,
};

// Kind of one step of a level.
enum class TaskType : std::int32_t {
    None = -1,
    Plowing = 0,
    Seeding = 1,
    Watering = 2,
    Spraying = 3,
    Harvesting = 4,
    Graining = 5,
    AttachingTool = 6,
    DeAttachingTool = 7,
    AttachTrolly = 8,
    Trolly_to_Harvester = 9,
    Trolly_to_WareHouse = 10,
    Parking = 11,
    GrassCutting = 12,
};

enum class TaskStatus : std::int32_t { None = -1, Started = 0, Inprogress = 1, Completed = 2 };

// Crop mode; its enumerator names are part of the stored unlock keys.
enum class ModeType : std::int32_t { None = -1, Wheat = 0, Corn = 1, SunFlower = 2 };

// Menu screen last opened by the main menu. 5 is unused; scene data keeps 6 and 7 as they are.
enum class ScreenType : std::int32_t {
    None = -1,
    MainMenu = 0,
    ModeSelection = 1,
    TractorSelection = 2,
    LevelSelection = 3,
    Setting = 4,
    Objective = 6,
    Loading = 7,
};

// The moment at which a component acts on its own.
enum class PositionON : std::int32_t { None = 0, Created = 1, FirstFrame = 2, Enabled = 3, Disable = 4 };

// Position of the current tool; also the value of the animators' integer parameter "tool".
enum class PullType : std::int32_t { None = -1, Up = 0, Down = 1 };

struct EnumeratorName {
    const char* name;
    std::int32_t value;
};

// One table per enumeration: the registry is filled from these, and stored keys that spell an
// enumerator use them too, so the names exist in one place.
inline constexpr EnumeratorName playerTypeNames[] = {
    {"None", -1}, {"Tractor", 0}, {"Harvstor", 1}, {"Tractor_Trolly", 2}};
inline constexpr EnumeratorName toolsTypeNames[] = {
    {"None", -1},     {"Plow", 0},      {"Seeder", 1}, {"Waterer", 2},    {"Sprayer", 3},
    {"Harvester", 4}, {"GrainPipe", 5}, {"Trolly", 6}, {"GrassCutter", 7}};
inline constexpr EnumeratorName taskTypeNames[] = {
    {"None", -1},          {"Plowing", 0},           {"Seeding", 1},         {"Watering", 2},
    {"Spraying", 3},       {"Harvesting", 4},        {"Graining", 5},        {"AttachingTool", 6},
    {"DeAttachingTool", 7}, {"AttachTrolly", 8},     {"Trolly_to_Harvester", 9},
    {"Trolly_to_WareHouse", 10}, {"Parking", 11},    {"GrassCutting", 12}};
inline constexpr EnumeratorName taskStatusNames[] = {
    {"None", -1}, {"Started", 0}, {"Inprogress", 1}, {"Completed", 2}};
inline constexpr EnumeratorName modeTypeNames[] = {{"None", -1}, {"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}};
inline constexpr EnumeratorName screenTypeNames[] = {
    {"None", -1},          {"MainMenu", 0}, {"ModeSelection", 1}, {"TractorSelection", 2},
    {"LevelSelection", 3}, {"Setting", 4},  {"Objective", 6},     {"Loading", 7}};
inline constexpr EnumeratorName positionONNames[] = {
    {"None", 0}, {"Created", 1}, {"FirstFrame", 2}, {"Enabled", 3}, {"Disable", 4}};
inline constexpr EnumeratorName pullTypeNames[] = {{"None", -1}, {"Up", 0}, {"Down", 1}};

// The enumerator's name, or the decimal digits of a value that has none.
std::string enumeratorName(std::span<const EnumeratorName> names, std::int32_t value);

}  // namespace furrow
