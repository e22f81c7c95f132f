#include "platform/sdl/quit_signals.h"

namespace platform::sdl {

// A page gets no signals: closing the tab ends it.
struct QuitSignals::State {};

QuitSignals::QuitSignals() = default;
QuitSignals::~QuitSignals() = default;
int QuitSignals::Caught() { return 0; }

}  // namespace platform::sdl
