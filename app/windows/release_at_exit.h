#pragma once

#include "app/program_state.h"

namespace quorrin {

// Releases the program state when the program ends. Declared after the
// runtime and before the windows, it runs once the windows have shut down,
// so no worker can still be using the state.
class ReleaseAtExit {
  public:
    explicit ReleaseAtExit(ProgramState& state) : state_(state) {}
    ReleaseAtExit(const ReleaseAtExit&) = delete;
    ReleaseAtExit& operator=(const ReleaseAtExit&) = delete;
    ~ReleaseAtExit() { releaseProgramState(state_); }

  private:
    ProgramState& state_;
};

}  // namespace quorrin
