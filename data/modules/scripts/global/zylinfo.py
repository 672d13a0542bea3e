# Ctrl+Shift+I opens and closes the "Flight data" window: the user airplane's altitude above
# mean sea level, airspeed, heading and vertical speed, refreshed twice a second. Its Close
# button closes it too.
import zylsdk


def tag(text):
    return int.from_bytes(text.encode("ascii"), "big")


INFO_KEY = tag("zinf")
I_KEY = 0x17                # the I key's scan code
CONTROL_SHIFT = 1 | 4       # the Control and Shift modifier bits
TEMPLATE = "zylinfo.win"
# The id this script gives the window, by which the methods find it; the window's events
# come under the template's own id.
WINDOW = tag("zinf")
TEMPLATE_ID = tag("fdat")
CLOSE = tag("clos")
ACTION = tag("actn")
ALTITUDE = tag("alti")
AIRSPEED = tag("sped")
HEADING = tag("hdng")
VERTICAL_SPEED = tag("vspd")
KNOTS_PER_FOOT_PER_SECOND = 3600.0 / 6076.11549
REFRESH_SECONDS = 0.5


def refresh():
    zylsdk.SetUILabelText(WINDOW, ALTITUDE, str(round(zylsdk.GetMSL())))
    zylsdk.SetUILabelText(WINDOW, AIRSPEED, str(round(zylsdk.GetSpeed() * KNOTS_PER_FOOT_PER_SECOND)))
    zylsdk.SetUILabelText(WINDOW, HEADING, "%03d" % (round(zylsdk.GetMagneticHeading()) % 360))
    # feet a second to feet a minute
    zylsdk.SetUILabelText(WINDOW, VERTICAL_SPEED, str(round(zylsdk.GetAltitudeRate() * 60.0)))


def toggleFlightData():
    if zylsdk.IsWindowOpen(WINDOW):
        zylsdk.CloseWindow(WINDOW)
    else:
        zylsdk.OpenWindow(WINDOW, TEMPLATE)
        refresh()


def Init():
    zylsdk.SetCallbackRate(REFRESH_SECONDS)
    zylsdk.DefineKey(INFO_KEY, "Flight Data Window", I_KEY, CONTROL_SHIFT)
    zylsdk.DefineKeyEvent(INFO_KEY, "toggleFlightData")


def Main(dt):
    if zylsdk.IsWindowOpen(WINDOW):
        refresh()


def EventNotice(window, component, event, data):
    if window == TEMPLATE_ID and component == CLOSE and event == ACTION:
        zylsdk.CloseWindow(WINDOW)
