#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace furrow::wait {

double Awaitable::base(const RoutineState& s) const {
    switch (kind) {
        case RoutineState::Wait::GameTime: return s.clock->gameTime();
        case RoutineState::Wait::RealTime: return s.clock->realTime();
        default: return 0;
    }
}

}  // namespace furrow::wait
