#!/usr/bin/env python3
"""Writes the language list data/data/Languages.dat (English, built in, and German) and the
German message file data/data/deutsch.msg: our own translation of the menu bar and of the
option windows' texts. The message file is a header (its version 0, no double-byte texts, a
font name) followed by one "English", "German" pair per line; umlauts are written out (ae,
oe, ue) so that the bitmap fonts draw every letter."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "data")

LANGUAGES = [("English", "ENG", ""), ("Deutsch", "DEU", "data\\deutsch.msg")]

GERMAN = [
    # the menu bar
    ("Flight", "Flug"), ("Load Scenario...", "Szenario laden..."), ("Save Scenario...", "Szenario speichern..."),
    ("Save Scenario As...", "Szenario speichern unter..."), ("Return to Intro", "Zurueck zum Start"),
    ("Quit", "Beenden"), ("Options", "Optionen"), ("Graphics...", "Grafik..."), ("Sound...", "Ton..."),
    ("Keys & Buttons...", "Tasten & Knoepfe..."), ("Setup Axes...", "Achsen einrichten..."),
    ("Test Controls...", "Steuerung testen..."), ("Cockpit...", "Cockpit..."),
    ("Tune Radios...", "Funkgeraete einstellen..."), ("Realism...", "Realismus..."),
    ("Scenery...", "Landschaft..."), ("Aircraft...", "Flugzeug..."), ("Date & Time", "Datum & Uhrzeit"),
    ("Startup...", "Start..."), ("Mute", "Stumm"), ("Menu Bar", "Menueleiste"), ("Sim", "Simulation"),
    ("Pause", "Pause"), ("Adventures", "Abenteuer"), ("QuickFlight", "Schnellflug"),
    ("Teleport...", "Teleportieren..."), ("Navigation", "Navigation"), ("Flight Planner", "Flugplaner"),
    ("Navigation Log...", "Navigationslog..."), ("FP CheckList...", "Flugplan-Checkliste..."),
    ("Log Book...", "Flugbuch..."), ("Directory...", "Verzeichnis..."),
    ("Current Waypoint", "Aktueller Wegpunkt"), ("Map", "Karte"), ("Aircraft", "Flugzeug"),
    ("Select Aircraft", "Flugzeug waehlen"), ("Damage Report", "Schadensbericht"),
    ("Setup Fuel", "Treibstoff"), ("Weight & Baggage", "Gewicht & Gepaeck"),
    ("Aircraft Details", "Flugzeugdaten"), ("CG Indicator", "Schwerpunktanzeige"), ("Weather", "Wetter"),
    ("Weather Overview", "Wetteruebersicht"), ("Clouds", "Wolken"), ("Winds", "Winde"),
    ("Other Weather", "Weiteres Wetter"), ("Load METAR", "METAR laden"), ("Multiplayer", "Mehrspieler"),
    ("Multiplayer...", "Mehrspieler..."), ("Disconnect", "Trennen"), ("Chat Window", "Chatfenster"),
    ("Find Pilot...", "Pilot suchen..."), ("Show MOTD...", "Tagesnachricht..."), ("Sysop...", "Sysop..."),
    ("Help", "Hilfe"), ("About Zyl", "Ueber Zyl"), ("Support Web Site", "Hilfeseite im Netz"),
    ("Qel Web Site", "Qel im Netz"), ("Publisher's Web Site", "Verlag im Netz"),
    # the key setup
    ("Keys & Buttons", "Tasten & Knoepfe"), ("Category:", "Gruppe:"), ("Sort by:", "Sortieren:"),
    ("Name", "Name"), ("Key", "Taste"), ("Button", "Knopf"), ("Clear Key", "Taste loeschen"),
    ("Clear Button", "Knopf loeschen"), ("Default Keys", "Standardtasten"),
    ("Default Buttons", "Standardknoepfe"), ("Menu Keys", "Menuetasten"), ("Global Keys", "Allgemeine Tasten"),
    ("Camera Keys", "Kameratasten"), ("Airplane Keys", "Flugzeugtasten"),
    ("Helicopter Keys", "Hubschraubertasten"), ("Ground Vehicle Keys", "Bodenfahrzeugtasten"),
    ("Slew Keys", "Verschiebetasten"), ("Debug Keys", "Testtasten"), ("Misc Vehicle Keys", "Weitere Fahrzeugtasten"),
    # the cockpit options
    ("Cockpit Options", "Cockpit-Optionen"), ("Detailed gauges", "Detaillierte Instrumente"),
    ("Scroll the panel with the mouse", "Instrumentenbrett mit der Maus verschieben"),
    ("Stretch the main window to the panel", "Hauptfenster an das Brett anpassen"),
    ("Main window always full width", "Hauptfenster immer volle Breite"), ("OK", "OK"), ("Cancel", "Abbrechen"),
    # the about box and the radios
    ("Zylvane Flight Simulator", "Zylvane Flugsimulator"),
    ("Written by the Zylvane project.", "Geschrieben vom Zylvane-Projekt."),
    ("Program, scenery, aircraft, art and sounds:", "Programm, Landschaft, Flugzeuge, Bilder und Toene:"),
    ("the Zylvane developers and their scripts.", "die Zylvane-Entwickler und ihre Skripte."),
    ("Built with SDL2, OpenGL and our own tools.", "Gebaut mit SDL2, OpenGL und eigenen Werkzeugen."),
    ("Tune Radios", "Funkgeraete einstellen"), ("Transponder ", "Transponder "), ("Autopilot ", "Autopilot "),
    # the planner's weather options
    ("Precipitation Options", "Niederschlag"), ("Cloud Options", "Wolken"),
    ("Temperature Options", "Temperatur"), ("Wind Options", "Wind"), ("Kind:", "Art:"), ("Amount:", "Menge:"),
    ("Rain", "Regen"), ("Snow", "Schnee"), ("Step what is there", "Vorhandenes staerken"), ("None", "Keiner"),
    ("In the vicinity", "In der Naehe"), ("Light", "Leicht"), ("Moderate", "Maessig"), ("Heavy", "Stark"),
    ("Area of effect:", "Wirkungsbereich:"), ("Default (from the map's scale)", "Standard (nach Kartenmassstab)"),
    ("Radii (statute miles):", "Radien (Meilen):"), ("Centre:", "Mitte:"), ("Effect:", "Wirkung:"),
    ("Step the clouds that are there", "Vorhandene Wolken aendern"), ("Set these layers:", "Diese Schichten:"),
    ("Base (ft)", "Basis (ft)"), ("Depth (ft)", "Dicke (ft)"), ("Layer 1:", "Schicht 1:"),
    ("Layer 2:", "Schicht 2:"), ("Layer 3:", "Schicht 3:"), ("Clear", "Klar"), ("Few", "Gering"),
    ("Scattered", "Aufgelockert"), ("Broken", "Durchbrochen"), ("Overcast", "Bedeckt"),
    ("Step between these (deg C):", "Zwischen diesen (Grad C):"), ("Highest:", "Hoechste:"),
    ("Lowest:", "Tiefste:"), ("Set this temperature (deg C):", "Diese Temperatur (Grad C):"),
    ("Step the wind that is there", "Vorhandenen Wind aendern"), ("Set this wind:", "Diesen Wind:"),
    ("Speed (kt):", "Staerke (kt):"), ("Heading:", "Richtung:"),
    # the graphics options
    ("Graphics Options", "Grafikoptionen"), ("Video mode:", "Bildmodus:"), ("Renderer:", "Darstellung:"),
    ("Language:", "Sprache:"), ("Version:", "Version:"), ("Software", "Software"), ("primary", "primaer"),
]


def languages():
    lines = ["<bgno>"]
    for name, ident, messages in LANGUAGES:
        lines += ["\t<info> --- Language Information", "\t<bgno>", "\t\t<name>", "\t\t" + name, "\t\t<id  >",
                  "\t\t" + ident, "\t\t<msgf>", "\t\t" + messages, "\t<endo>"]
    lines.append("<endo>")
    return "\r\n".join(lines) + "\r\n"


def messages():
    lines = ["Messages", "0", "Double-byte", "0", "Font", "\"Arial\""]
    seen = set()
    for english, german in GERMAN:
        assert '"' not in english + german and english not in seen, english
        seen.add(english)
        lines.append('"%s", "%s"' % (english, german))
    return "\r\n".join(lines) + "\r\n"


def main():
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, "Languages.dat"), "wb") as out:
        out.write(languages().encode("ascii"))
    with open(os.path.join(DATA, "deutsch.msg"), "wb") as out:
        out.write(messages().encode("ascii"))


if __name__ == "__main__":
    main()
