// SPDX-License-Identifier: MIT
#include "ui/sets/job_history.h"

#include <utility>

JobHistory::JobHistory(SetJob first) : jobs_{std::move(first)} {}

void JobHistory::Push(const SetJob& job) {
    jobs_.resize(at_ + 1);
    jobs_.push_back(job);
    at_ = jobs_.size() - 1;
}

bool JobHistory::Undo() {
    if (!CanUndo()) {
        return false;
    }
    --at_;
    return true;
}

bool JobHistory::Redo() {
    if (!CanRedo()) {
        return false;
    }
    ++at_;
    return true;
}
