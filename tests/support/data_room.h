// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

// A piece of a test run in a process of its own whose memory is bounded, to show that it holds
// no more than it should: with more, it fails as memory that runs out fails. Each system has its
// own source file (data_room_posix.cpp, data_room_windows.cpp).

/// Why a piece of a test, or a program it starts, cannot be run here under a limit of its data
/// (RLIMIT_DATA); nullptr when it can. A test that needs it skips with this reason.
const char* WhyNoDataRoom();

/// Runs `work` in a child process whose data may grow by at most `room` bytes beyond what it
/// holds when it starts; true when `work` returned true there.
bool RunWithDataRoom(std::int64_t room, const std::function<bool()>& work);
