// The system cursor as the program's Windows-shaped code sees it. The host keeps the real
// system cursor hidden (the program draws its own); what stays is the display count that
// ShowCursor keeps, which decides whether the system cursor counts as visible.
#pragma once

// Raises (show) or lowers the display count by one and returns the new count; the cursor
// counts as visible while the count is 0 or more. The count starts at 0.
int showCursor(bool show);
int cursorDisplayCount();
bool systemCursorVisible();

// The system's double-click time in milliseconds.
unsigned doubleClickTime();
