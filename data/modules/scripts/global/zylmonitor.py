# Ctrl+Shift+M opens and closes the "Flight monitor" window: the altitude over the last minutes
# (as many as its slider shows, 5 at first), the nearby airports whose name holds the text typed
# in its field, nearest first, the airplane's damage and its master switch. Entering or leaving
# the nearest airport's bounds shows a notice. Its Close button closes it too.
import math

import zylsdk


def tag(text):
    return int.from_bytes(text.encode("ascii"), "big")


MONITOR_KEY = tag("zmon")
M_KEY = 0x32                # the M key's scan code
CONTROL_SHIFT = 1 | 4       # the Control and Shift modifier bits
TEMPLATE = "zylmonitor.win"
# The id this script gives the window; its events come under the template's own id.
WINDOW = tag("zmon")
TEMPLATE_ID = tag("fmon")
GRAPH = tag("grph")
LIST = tag("list")
SPAN = tag("span")
DAMAGE = tag("damg")
FIND = tag("find")
MASTER = tag("mast")
CLOSE = tag("clos")
ACTION = tag("actn")
BLOCK = "zylmon"
BLOCK_FILE = "data\\zylmon.dbk"
MASTER_ITEM = tag("mstr")
TRACE = 0
TRACE_COLOUR = 0x00FF00
FEET_PER_NM = 6076.115
NOTICE_SECONDS = 5.0

altitudes = []              # (seconds since the start, feet above sea level)
clock = 0.0
inside = None               # whether the airplane was within the nearest airport's bounds


def showAltitudes():
    minutes = max(1, int(round(zylsdk.GetUIScrollbarValue(WINDOW, SPAN))))
    start = clock - minutes * 60.0
    shown = [(t, msl) for t, msl in altitudes if t >= start]
    zylsdk.ClearUIGraphTracePoints(WINDOW, GRAPH, TRACE)
    for t, msl in shown:
        zylsdk.AddUIGraphTracePoint(WINDOW, GRAPH, TRACE, t - start, msl)
    if not shown:
        return  # opened before the first altitude was kept
    low = min(msl for _, msl in shown)
    high = max(msl for _, msl in shown)
    zylsdk.SetUIGraphTraceRange(WINDOW, GRAPH, TRACE, 0.0, low - 100.0, minutes * 60.0, high + 100.0)


def showAirports(position):
    text = zylsdk.GetUITextText(WINDOW, FIND).upper()
    rows = []
    for airport in zylsdk.LocalAirports():
        if text not in airport["name"].upper():
            continue
        where = airport["pos"]
        distance = zylsdk.GreatCircleDistance(position, where) / FEET_PER_NM
        bearing = zylsdk.Wrap360(math.degrees(zylsdk.GreatCirclePolar(position, where)["h"]))
        rows.append((distance, airport["airportKey"], airport["name"], bearing))
    rows.sort()
    zylsdk.DeleteAllUIListRows(WINDOW, LIST)
    for row, (distance, key, name, bearing) in enumerate(rows):
        zylsdk.AddUIListRow(WINDOW, LIST)
        zylsdk.SetUIListCellText(WINDOW, LIST, row, 0, key)
        zylsdk.SetUIListCellText(WINDOW, LIST, row, 1, name)
        zylsdk.SetUIListCellText(WINDOW, LIST, row, 2, "%.1f" % distance)
        zylsdk.SetUIListCellText(WINDOW, LIST, row, 3, "%03d" % (int(round(bearing)) % 360))


def showDamageAndMaster():
    damage = zylsdk.ReportAllDamage()
    zylsdk.SetUIProgressValue(WINDOW, DAMAGE, max(0, min(100, int(round(damage * 100.0)))))
    on = zylsdk.ReadDataItemInt(BLOCK, MASTER_ITEM) != 0
    zylsdk.SetUILabelText(WINDOW, MASTER, "Master ON" if on else "Master OFF")


def watchAirport(position):
    global inside
    airport, _ = zylsdk.NearestAirport(position)
    now = zylsdk.PointInAirport(position) != 0
    if inside is not None and now != inside:
        words = "Entering " if now else "Leaving "
        zylsdk.NoticeToUser(words + airport["name"], NOTICE_SECONDS)
    inside = now


def refresh():
    position = zylsdk.UserPosition()
    if position is None:
        return
    showAltitudes()
    showAirports(position)
    showDamageAndMaster()


def toggleMonitor():
    if zylsdk.IsWindowOpen(WINDOW):
        zylsdk.CloseWindow(WINDOW)
        return
    zylsdk.OpenWindow(WINDOW, TEMPLATE)
    zylsdk.OpenDataBlock(BLOCK, BLOCK_FILE)
    zylsdk.AddUIGraphTrace(WINDOW, GRAPH, TRACE, TRACE_COLOUR)
    for width, title in ((50, "Key"), (140, "Name"), (50, "nm"), (40, "Brg")):
        zylsdk.AddUIListColumn(WINDOW, LIST, width, title)
    refresh()


def Init():
    zylsdk.SetCallbackRate(1.0)
    zylsdk.DefineKey(MONITOR_KEY, "Flight Monitor Window", M_KEY, CONTROL_SHIFT)
    zylsdk.DefineKeyEvent(MONITOR_KEY, "toggleMonitor")


def Main(dt):
    global clock
    clock += dt
    position = zylsdk.UserPosition()
    if position is None:
        return
    altitudes.append((clock, zylsdk.GetMSL()))
    # ten minutes is the most the slider shows
    while altitudes and altitudes[0][0] < clock - 600.0:
        altitudes.pop(0)
    watchAirport(position)
    if zylsdk.IsWindowOpen(WINDOW):
        refresh()


def EventNotice(window, component, event, data):
    if window == TEMPLATE_ID and component == CLOSE and event == ACTION:
        zylsdk.CloseWindow(WINDOW)
