#include "EventPause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace htmlpopup {
namespace {

// Handles what is pending; when nothing is, sleeps until an event arrives or a
// millisecond has passed.
void ProcessEventsBriefly() {
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

std::uint32_t SystemTickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void PauseProcessingEvents(std::uint32_t milliseconds, const TTickSource& tickCount) {
    const std::uint32_t start = tickCount();
    while (static_cast<std::uint32_t>(tickCount() - start) < milliseconds) ProcessEventsBriefly();
}

}  // namespace htmlpopup
