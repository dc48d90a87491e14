// Finds winnable pyramids for the winnable-only deals, off the main thread: each candidate's pyramid is
// decided by the exact search (no position cap), and the next one is searched for while the player
// plays, so a deal takes a ready seed. Owned by the game manager; its destructor cancels and waits.
#pragma once
#include <atomic>
#include <cstdint>
#include <future>
#include <random>

class WinnableDealer {
 public:
  WinnableDealer() = default;
  ~WinnableDealer();
  WinnableDealer(const WinnableDealer&) = delete;
  WinnableDealer& operator=(const WinnableDealer&) = delete;

  // A seed whose pyramid can be cleared: the one searched for ahead, or (the first time) one searched
  // for now; then the next search starts from `rng`'s draws. Waits only while that search still runs.
  uint64_t Take(std::mt19937& rng);

  // The first seed from `first` on (then the draws of a source seeded with `rngSeed`) whose pyramid
  // the exact search clears; `first` itself when `cancel` is raised.
  static uint64_t Search(uint64_t first, uint32_t rngSeed, const std::atomic<bool>* cancel = nullptr);

 private:
  void Prepare(std::mt19937& rng);

  std::atomic<bool> cancel_{false};
  std::future<uint64_t> next_;
};
