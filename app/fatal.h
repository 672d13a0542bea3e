// The program's last step of a fatal error: the display is given back before the message
// box, and no box is shown once the user has asked to quit.
#pragma once

void installFatalHandler();
