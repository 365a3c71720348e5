// The roll-up's pause between two steps: a wait during which the application
// goes on handling its events, so that any handler (a click, a hide, another
// roll-up) can run in the middle of a roll-up. It is timed with a 32-bit
// millisecond tick count, the elapsed time being the unsigned difference of two
// readings, so the counter's wrap-around neither lengthens nor cuts a pause. While
// nothing happens the loop lets the processor rest for up to a millisecond at a
// time instead of spinning.
#pragma once

#include <cstdint>
#include <functional>

#include "Export.h"

namespace htmlpopup {

// A millisecond tick count that wraps around at 2^32.
using TTickSource = std::function<std::uint32_t()>;

// Milliseconds of a steady clock, truncated to 32 bits.
HTMLPOPUP_EXPORT std::uint32_t SystemTickCount();

// Returns once `milliseconds` have elapsed by `tickCount`, processing pending
// events (and waiting for new ones, a millisecond at most) until then. The tick
// count is read once at the start and once before every round of events.
HTMLPOPUP_EXPORT void PauseProcessingEvents(std::uint32_t milliseconds,
                                            const TTickSource& tickCount);

}  // namespace htmlpopup
