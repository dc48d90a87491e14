// What an ended game reports to the game service.
#pragma once
#include "engine/sequence.h"
#include "savefmt/save_records.h"

namespace scoring {

// The nine leaderboards, the play-count, best-record and totals achievements, the score steps and the
// reveals of hidden achievements: `save` is the statistics with the game added, `myScore` the game's
// own record. Nothing when signed out.
eng::Sequence SetSocialData(ScoreState save, GameScore myScore);

}  // namespace scoring
