#include "game/farming/LevelSetUpPlan.h"

#include "engine/scene/SceneFile.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/state/GameManager.h"

#include <algorithm>

namespace furrow {

namespace {

// Every object a value refers to, through lists and records.
void collectObjects(const ScenePlan& plan, const PlanValueView& v, std::vector<std::size_t>& out) {
    if (const int o = v.object(); o >= 0) out.push_back(static_cast<std::size_t>(o));
    if (const int c = v.component(); c >= 0) out.push_back(plan.objectOf(static_cast<std::size_t>(c)));
    for (std::size_t i = 0; i < v.size(); ++i) collectObjects(plan, v.item(i), out);
}

}  // namespace

std::vector<std::size_t> levelSetUpLeavesOut(const ScenePlan& plan) {
    const std::vector<std::size_t> setUps = plan.componentsOfType("LevelHandlerFarming");
    // Several set-ups would race for the game state; leave such a scene as it is.
    if (setUps.size() != 1) return {};
    const std::size_t setUp = setUps.front();
    const std::size_t self = plan.objectOf(setUp);
    // Not created at load: it prunes nothing until something activates it.
    if (!plan.activeInHierarchy(self)) return {};

    // The state onCreated leaves: the test switch replaces the menus' mode and level.
    const GameManager& gm = GameManager::Instance();
    const auto number = [&](const char* field, double fallback) {
        return static_cast<int>(plan.field(setUp, field).number(fallback));
    };
    const bool test = number("isGamePlayTest", 0) != 0;
    const int mode = test ? number("modeNumber", static_cast<int>(LevelHandlerFarming::defaultMode))
                          : static_cast<int>(gm.modeType);
    const int level = test ? number("levelNumber", LevelHandlerFarming::defaultLevel) : gm.currentLevelNumber;
    const bool harvester = level == LevelHandlerFarming::harvesterLevel;

    std::vector<std::size_t> out, kept{self};
    // PlayerOptimize, from onCreated: every vehicle of both lists but the chosen one.
    const PlanValueView players = plan.field(setUp, "Players");
    for (std::size_t list = 0; list < 2 && list < players.size(); ++list) {
        const PlanValueView vehicles = players.item(list).field("player");
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            const int vehicle = vehicles.item(i).object();
            if (vehicle < 0) continue;
            const bool chosen = static_cast<int>(i) == gm.selectedPlayer && (list == 1) == harvester;
            (chosen ? kept : out).push_back(static_cast<std::size_t>(vehicle));
        }
    }

    // EnableLevel, on its first frame (so only when enabled), when the mode and level exist: the
    // chosen mode's other levels and the other modes.
    const PlanValueView modes = plan.field(setUp, "gameModes");
    const PlanValueView levels = mode >= 0 && static_cast<std::size_t>(mode) < modes.size()
                                     ? modes.item(static_cast<std::size_t>(mode)).field("gameLevels")
                                     : PlanValueView();
    if (plan.componentEnabled(setUp) && level >= 0 && static_cast<std::size_t>(level) < levels.size()) {
        for (std::size_t m = 0; m < modes.size(); ++m) {
            const PlanValueView record = modes.item(m);
            if (static_cast<int>(m) == mode) collectObjects(plan, record.field("modeParent"), kept);
            else if (const int parent = record.field("modeParent").object(); parent >= 0)
                out.push_back(static_cast<std::size_t>(parent));
        }
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const PlanValueView record = levels.item(l);
            if (static_cast<int>(l) == level) collectObjects(plan, record, kept);  // its start, its tasks' places
            else if (const int parent = record.field("levelParent").object(); parent >= 0)
                out.push_back(static_cast<std::size_t>(parent));
        }
    }

    // Whatever holds something kept stays: then the set-up destroys it itself, as it always did.
    std::erase_if(out, [&](std::size_t candidate) {
        return std::any_of(kept.begin(), kept.end(), [&](std::size_t k) { return plan.isWithin(k, candidate); });
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace furrow
