// The multiplayer network client. Until multiplayer joins it never connects: starting and
// stopping only mark it.
#pragma once

class CZylNetwork {
public:
    void start() { running = true; }
    void stop() { running = false; }
    bool connected() const { return false; }
    bool running = false;
};
extern CZylNetwork* zylNetwork;

// The start-up and shut-down steps: the client is made and started, stopped and deleted.
void startNetworkClient();
void stopNetworkClient();
