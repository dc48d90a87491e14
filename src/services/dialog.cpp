// The process-wide dialog instance.
#include "services/dialog.h"

namespace {
NativeDialog* g_dialog = nullptr;
}
NativeDialog* NativeDialog::Instance() { return g_dialog; }
void NativeDialog::SetInstance(NativeDialog* d) { g_dialog = d; }
