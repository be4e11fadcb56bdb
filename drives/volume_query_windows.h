// SPDX-License-Identifier: MIT
#pragma once

// Windows only: the question DriveIsThere asks a drive, which tests can answer in its place.

/// Asks the volume whose root is `root` ("D:\\") whether it answers: 0 when it does, else the
/// system's error code, such as ERROR_NOT_READY for a drive with no medium in it. Tests put
/// their own in its place (ReplaceVolumeQuery), since Wine answers for every drive.
using VolumeQuery = unsigned long (*)(const wchar_t* root);
/// Puts `query` in place of the one DriveIsThere asks, and returns the one it replaces.
VolumeQuery ReplaceVolumeQuery(VolumeQuery query);
