# Ctrl+Shift+N writes a flight note, "zylnotes.txt" in the program folder: the nearest airport,
# its station's frequency, where the airplane is and the weather there. COM 1's standby is then
# tuned to that frequency. Ctrl+Shift+T toggles the tower view.
import zylsdk

NOTE_KEY = int.from_bytes(b"znot", "big")
TOWER_KEY = int.from_bytes(b"ztwr", "big")
N_KEY = 0x31                # the N key's scan code
T_KEY = 0x14                # the T key's scan code
CONTROL_SHIFT = 1 | 4       # the Control and Shift modifier bits
TOWER = int.from_bytes(b"towr", "big")
COCKPIT = int.from_bytes(b"cock", "big")
COM = 1                     # the radio kind of the communication radios
STANDBY = 1

left_camera = COCKPIT


def stationFrequency(airport):
    comm = airport.get("comms", {})
    freq = comm.get("freq", ())
    return freq[0] if freq else 0.0


def writeNote():
    position = zylsdk.UserPosition()
    if position is None:
        return
    airport, _ = zylsdk.NearestAirport(position)
    frequency = stationFrequency(airport)
    weather = zylsdk.GetWeather(position)
    note = {"filename": "zylnotes.txt", "mode": "w"}
    if not zylsdk.OpenStream(note):
        return
    zylsdk.WriteTag(note, "bgno", "Flight note")
    zylsdk.WriteTag(note, "arpt", "Nearest airport")
    zylsdk.WriteString(note, airport.get("airportKey", ""))
    zylsdk.WriteString(note, airport.get("name", ""))
    zylsdk.WriteTag(note, "freq", "Station frequency")
    zylsdk.WriteString(note, "%.2f" % frequency)
    zylsdk.WriteTag(note, "posn", "Position")
    zylsdk.WritePosition(note, position)
    zylsdk.WriteTag(note, "alti", "Altitude")
    zylsdk.WriteFloat(note, zylsdk.UserAltitudeMSL())
    zylsdk.WriteTag(note, "hdng", "Heading")
    zylsdk.WriteFloat(note, zylsdk.UserTrueHeading())
    zylsdk.WriteTag(note, "wind", "Wind")
    zylsdk.WriteInt(note, weather["windHeading"])
    zylsdk.WriteInt(note, weather["windSpeed"])
    zylsdk.WriteTag(note, "visi", "Visibility")
    zylsdk.WriteFloat(note, weather["visibility"])
    zylsdk.WriteTag(note, "endo", "End")
    zylsdk.CloseStream(note)
    if frequency > 0.0:
        zylsdk.TuneRadio(COM, 1, frequency, STANDBY)
    zylsdk.PlaySound("sound\\gpsping.wav")


def toggleTower():
    global left_camera
    current = zylsdk.CurrentCamera()
    if current == TOWER:
        zylsdk.SelectCamera(left_camera)
    else:
        left_camera = current if current != 0 else COCKPIT
        zylsdk.SelectCamera(TOWER)


def Init():
    zylsdk.DefineKey(NOTE_KEY, "Write a Flight Note", N_KEY, CONTROL_SHIFT)
    zylsdk.DefineKeyEvent(NOTE_KEY, "writeNote")
    zylsdk.DefineKey(TOWER_KEY, "Tower View", T_KEY, CONTROL_SHIFT)
    zylsdk.DefineKeyEvent(TOWER_KEY, "toggleTower")
