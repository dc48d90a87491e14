// Save points of the game manager: the wait-then-save step and the debounced write.
#include "game/pyramid_manager.h"

using eng::Sequence;

void PyramidManager::SaveNewData() {}
void PyramidManager::SaveAllGameState() {}

void PyramidManager::SaveFlush() { eng::StartSequence(SaveFlushCroutine()); }

Sequence PyramidManager::SaveFlushCroutine() {
  SaveQue = SaveQue + 1;
  int my = SaveQue;
  co_await eng::Seconds(0.5);
  if (SaveQue == my) {
    WriteStateFile();
    SaveQue = 0;
  }
}

Sequence PyramidManager::WaitSequencesAndDoSave(std::vector<eng::SequenceHandle> waits) {
  for (auto& h : waits) co_await h;
  while (!eng::CurrentScene().FindGameObjectsWithTag("Animate").empty()) co_await eng::NextFrame();
  SaveAllGameState();
  SaveFlush();
}

void PyramidManager::WriteStateFile() { ++StateWrites; }
