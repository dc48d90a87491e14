// The menu manager's store link.
#include "ui/menu_manager.h"

void MenuManager::Review() {
  if (auto* e = eng::Engine::Current()) e->platform()->OpenURL(Define::StoreURLAndroid);
}
