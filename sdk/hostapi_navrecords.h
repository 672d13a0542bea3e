// Filling the plug-in's navigation records from the host's objects; shared by the navigation,
// flight-plan and radio entries.
#pragma once

#include "sdk/include/zylsdk.h"

class CNavaid;
class CILS;
class CComm;
class CNavWaypoint;
class CAirport;

// The fields of the record; its chain words stay as they are.
void fillNavaidRecord(SNavaid& out, const CNavaid& navaid);
void fillILSRecord(SILS& out, const CILS& ils);
void fillCommRecord(SComm& out, const CComm& comm);
void fillWaypointRecord(SWaypoint& out, const CNavWaypoint& waypoint);
// Also builds the runway (with their ends' ILS records) and comm lists, freeing those the
// record held.
void fillAirportRecord(SAirport& out, const CAirport& airport);
// Frees the runway, ILS and comm records hung under the airport record, leaving it empty.
void freeAirportLists(SAirport& airport);
