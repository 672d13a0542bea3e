// The multiplayer client's world as the program fills it: the situation's user vehicle and
// the vehicles made for other pilots, the weather that reads downloaded METARs, the chat
// windows a peer's request opens, the status window's network ids and the METAR download panel.
#pragma once

class CWorldObject;

void installNetworkSeams();
void removeNetworkSeams();

// The situation takes an object out of the world: the user's vehicle withdraws its network
// object, another pilot's vehicle leaves the client's table.
void dropNetworkObject(CWorldObject* object);
