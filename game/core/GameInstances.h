// GameInstances.h -- the game's single instances, as a whole.
#pragma once

namespace game {

// The single instances (`Instance`, `Insatnce`) outlive the world their objects lived in: a new world in the same
// process (a test, a benchmark run, a soak session) starts from none, as a fresh process does.
void forgetInstances();

}  // namespace game
