#include "ui/pilots/pilotradio.h"

CPilotTransmitWaitAck::CPilotTransmitWaitAck(CFlightInfo* info, const CRadioTransmission& message) {
    init(info);
    transmission = message;
}
