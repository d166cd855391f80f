#include "console/closing_steps.h"

#include <iostream>
#include <mutex>

#include "console/error_messages.h"

namespace vurnu::console {

int RunClosingSteps(const ProgramStop& stop, ClosingContext& context) {
  if (context.stop_music) context.stop_music();
  if (stop.kind == StopKind::kFatal) {
    std::cerr << ErrorMessage(stop.error_number) << '\n';
  }
  // Back to the start-up text mode: the black text screen.
  if (context.display.taken_over() && context.display.mode() != machine::DisplayMode::kText) {
    {
      std::lock_guard lock(context.machine.video_mutex());
      context.machine.video().SetMode(machine::DisplayMode::kText);
    }
    context.machine.ScreenChanged();
  }
  return 0;
}

}  // namespace vurnu::console
