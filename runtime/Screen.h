#pragma once

// The screen-wide mouse pointer.
enum MousePointerShape : int {
    vbDefault = 0,
    vbHourglass = 11,
};

// Sets the pointer for every window of the program. Setting the busy pointer twice and
// the default once still leaves the default pointer.
void SetMousePointer(int shape);
int MousePointer();
