#include "services/app_context.h"

AppContext& AppContext::Current() {
  if (AppContext* c = Top()) return *c;
  // Code run with no app gets the process's own context; made once, never destroyed, so it stays at
  // the bottom of the stack under every context made after it.
  static AppContext* const process = new AppContext;
  return *process;
}
