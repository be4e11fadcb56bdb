// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// Makes `path` the process's current directory when it is a directory that can be listed and
/// entered. On failure nothing changes and `error` says why, for the user.
bool SetCurrentDirectory(const QString& path, QString* error);

/// Whether `path` is a directory that can be listed; when it is not, `error` says why, for the
/// user.
bool CanListDirectory(const QString& path, QString* error);
