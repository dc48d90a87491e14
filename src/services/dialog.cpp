// The app's dialog, kept in its context.
#include "services/dialog.h"

#include "services/app_context.h"

NativeDialog* NativeDialog::Instance() { return AppContext::Current().dialog; }
void NativeDialog::SetInstance(NativeDialog* d) { AppContext::Current().dialog = d; }
