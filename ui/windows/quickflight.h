// The quick flight the shell starts when the user asks for a flight.
#pragma once

// Goes on with the situation that is loaded; otherwise clears the world and loads the
// default situation ("world\default.sit").
void startQuickFlight();
