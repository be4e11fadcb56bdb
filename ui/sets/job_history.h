// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "ui/sets/set_job.h"

/// The jobs that Undo and Redo go back and forth between: each change is one step, and a change
/// made after an Undo drops the steps that Redo would have gone to.
class JobHistory {
  public:
    explicit JobHistory(SetJob first);

    /// Makes `job` the current one, after the current one.
    void Push(const SetJob& job);
    /// Steps back to the job before the current one; false, without a step, at the first.
    bool Undo();
    /// Steps on to the job after the current one; false, without a step, at the last.
    bool Redo();
    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ + 1 < jobs_.size(); }
    const SetJob& Current() const { return jobs_[at_]; }

  private:
    std::vector<SetJob> jobs_;
    std::size_t at_ = 0;
};
