# Ctrl+Shift+R puts the user's airplane back on Zylvane Valley's runway 24, at the point where
# it lines up for take-off, stopped and pointing down the runway.
import math

import zylsdk

RESET_KEY = int.from_bytes(b"zrst", "big")
R_KEY = 0x13                # the R key's scan code
CONTROL_SHIFT = 1 | 4       # the Control and Shift modifier bits
AIRPORT = "XZVA"
RUNWAY = "24"
# A minute of latitude is a nautical mile; positions are in arc-seconds.
FEET_PER_ARC_SECOND = 6076.11549 / 60.0
# Ground within this of the runway's elevation is the airfield's.
FIELD_LEVEL_FEET = 20.0


def runwayEnd(airport, name):
    for runway in airport.get("runways", []):
        for side in ("base", "recip"):
            end = runway.get(side, {})
            if end.get("id", "").strip() == name:
                return end
    return None


def lineUpPoint(end):
    """100 ft past the end's displaced threshold, along the runway."""
    pos = end["pos"]
    heading = math.radians(end["trueHeading"])
    distance = end["displacedThreshold"] + 100.0
    north = distance * math.cos(heading) / FEET_PER_ARC_SECOND
    east = distance * math.sin(heading) / (FEET_PER_ARC_SECOND * math.cos(math.radians(pos["lat"] / 3600.0)))
    return {"lat": pos["lat"] + north, "lon": pos["lon"] + east, "alt": pos["alt"]}, heading


def resetToRunway():
    end = runwayEnd(zylsdk.SearchAirportsByKey(AIRPORT), RUNWAY)
    if end is None:
        return
    point, heading = lineUpPoint(end)
    # As high above the ground as the airplane stands now. On the field the ground under it is
    # the runway's own level, which the database elevation only rounds.
    msl = zylsdk.GetMSL()
    ground = msl - zylsdk.GetAGL()
    if abs(ground - point["alt"]) < FIELD_LEVEL_FEET:
        point["alt"] = msl
    else:
        point["alt"] += msl - ground
    zylsdk.SetPosition(point)
    angles = zylsdk.GetOrientation()
    angles["y"] = heading
    zylsdk.SetOrientation(angles)
    zylsdk.SetSpeed(0.0)
    # the speeds are the air's: standing on the ground is moving with the wind
    zylsdk.SetInertialVelocity(zylsdk.GetInertialWindVector())
    zylsdk.SetAngularVelocity({"x": 0.0, "y": 0.0, "z": 0.0})


def Init():
    zylsdk.DefineKey(RESET_KEY, "Reset to Runway 24", R_KEY, CONTROL_SHIFT)
    zylsdk.DefineKeyEvent(RESET_KEY, "resetToRunway")
