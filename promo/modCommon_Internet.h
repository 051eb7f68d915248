#pragma once

#include <QString>

namespace modCommon_Internet {

// The show mode every caller passes: a normal window that receives the focus.
inline constexpr int SW_SHOWNORMAL = 1;

// Hands a web address or a help page to the desktop, which opens it with the program
// associated with it, and returns at once. A web address goes as it is; a file name (a
// help page is passed bare) is looked for in the current working directory, not in the
// program's folder. `showMode` is the window state the caller asks for; every caller asks
// for a normal, activated window, which is what the desktop gives anyway.
// True when the desktop took the request; false when it refused it or the file is missing.
bool OpenLink(const QString& target, int showMode);

} // namespace modCommon_Internet
