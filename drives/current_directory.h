// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// Makes `path` the process's current directory when it is a directory that can be listed and
/// entered. On failure nothing changes and `error` says why, for the user.
bool SetCurrentDirectory(const QString& path, QString* error);

/// Why `path` cannot be opened as a directory, or the empty text when it can be listed.
QString DirectoryProblem(const QString& path);
