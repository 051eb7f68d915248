#pragma once

#include <QString>

// Starts a program detached, in a normal window; false when it could not be started.
bool StartProgram(const QString& path);

// True when the path names an existing ordinary file (not a folder).
bool FileExists(const QString& path);
