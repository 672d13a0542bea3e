#include "core/net/network.h"

CZylNetwork* zylNetwork = nullptr;

void startNetworkClient() {
    if (!zylNetwork) zylNetwork = new CZylNetwork;
    zylNetwork->start();
}

void stopNetworkClient() {
    if (!zylNetwork) return;
    zylNetwork->stop();
    delete zylNetwork;
    zylNetwork = nullptr;
}
