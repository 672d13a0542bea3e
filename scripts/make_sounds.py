#!/usr/bin/env python3
"""Writes our sample sounds and music into the program folder:

- sound/hum440.wav: one second of a 440 Hz hum, 16-bit mono at 22,050 Hz; 440 whole cycles,
  so hum440.klp loops the whole sample without a click.
- sound/tick8.wav: a short 8-bit mono click at 11,025 Hz; tick8.vol plays it at half volume.
- the trainer's sound set (world/zylhawk.sfx): its engine loop, a 90 Hz fundamental whose
  .klp loops one second (90 whole cycles), the start, the spool-down (opening with one copy of
  the loop, as the set starts it one loop in) and the stop; wind, ground roll, tires, flap
  motor, stall horn, gyro spin-up and loop, marker tones, the ELT sweep, water, waves, the six
  rain loops, the GPS receiver's alert ping (gpsping.wav) and the Morse elements at 1020 and
  1350 Hz. Loops get .klp files.
- three thunder claps for lightning, each heard outside ("light1e.wav" .. "light3e.wav": a crack
  then a rolling rumble) and inside ("light1i.wav" .. "light3i.wav": the same, muffled).
- the 36 spoken ident letters and digits ("alpha.wav" .. "nine.wav"), spoken by espeak-ng.
- the radio voices of air traffic control: for each speaker of data/data/speakers.txt, every
  fragment of its fragment file whose wave lies under "sound\atc\" is its identifier spoken by
  that voice's espeak-ng variant (digits and letters use the ident WAVs above).
- music/zylvane.mod: our own 4-channel "M.K." module of 8 orders. Its rows use the effects
  1 (slide up), 3 (tone portamento), 4 (vibrato), A (volume slide), C (set volume),
  D (pattern break) and F (speed and tempo), so the player meets each of them.

build_module() is importable: the module reader's fuzz seeds are made with it."""
import math
import os
import random
import shutil
import struct
import subprocess
import sys

# Amiga periods of the five octaves the module notes are read against.
PERIODS = [1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 906,
           856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
           428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
           214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
           107, 101, 95, 90, 85, 80, 75, 71, 67, 63, 60, 56]
NOTE_NAMES = ['C-', 'C#', 'D-', 'D#', 'E-', 'F-', 'F#', 'G-', 'G#', 'A-', 'A#', 'B-']


def period(name):
    """'C-2' -> the Amiga period of that note; octaves 0..4 of the table."""
    return PERIODS[NOTE_NAMES.index(name[:2]) + 12 * int(name[2])]


def wave_file(samples, rate, bits):
    """A RIFF WAVE of mono PCM: samples are -1..1 floats."""
    if bits == 16:
        data = b''.join(struct.pack('<h', max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    else:
        data = bytes(max(0, min(255, int(round(s * 127)) + 128)) for s in samples)
    width = bits // 8
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * width, width, bits)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    if len(data) % 2:
        body += b'\0'
    return b'RIFF' + struct.pack('<I', len(body)) + body


def cell(note=None, instrument=0, effect=0, param=0):
    """The four bytes of one pattern cell in the Amiga layout."""
    p = period(note) if note else 0
    return bytes([(instrument & 0xF0) | (p >> 8), p & 0xFF, ((instrument & 0x0F) << 4) | effect, param])


def build_module(title, instruments, orders, patterns, channels=4, signature=b'M.K.'):
    """instruments: up to 31 dicts (name, data as signed 8-bit bytes, volume, finetune,
    loop_start and loop_length in bytes); patterns: lists of 64 rows of `channels` cells."""
    out = bytearray(title.encode('ascii')[:20].ljust(20, b'\0'))
    for i in range(31):
        ins = instruments[i] if i < len(instruments) else None
        if ins is None:
            out += b'\0' * 22 + struct.pack('>HBBHH', 0, 0, 0, 0, 1)
            continue
        out += ins['name'].encode('ascii')[:22].ljust(22, b'\0')
        out += struct.pack('>HBBHH', len(ins['data']) // 2, ins.get('finetune', 0) & 0x0F,
                           ins.get('volume', 64), ins.get('loop_start', 0) // 2,
                           max(1, ins.get('loop_length', 0) // 2))
    out += bytes([len(orders), 127]) + bytes(orders).ljust(128, b'\0') + signature
    for pattern in patterns:
        for row in pattern:
            for c in row:
                out += c
    for ins in instruments:
        out += ins['data']
    return bytes(out)


def signed_bytes(values):
    return bytes((max(-128, min(127, int(round(v * 127)))) & 0xFF) for v in values)


def zylvane_instruments():
    # One cycle of 32 samples at the module's middle C plays near 261 Hz: a looping lead
    # and bass, a one-shot hat of pseudo-random noise and a falling kick.
    lead = [0.6 * math.sin(2 * math.pi * i / 32) + 0.25 * math.sin(6 * math.pi * i / 32) for i in range(32)] * 8
    bass = [0.8 if i < 16 else -0.8 for i in range(32)] * 8
    seed, hat = 12345, []
    for i in range(1200):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        hat.append(((seed >> 16) / 32768.0 - 0.5) * math.exp(-i / 250.0))
    kick = [math.sin(2 * math.pi * 60 * (i / 8363.0) * (1 + 2 * math.exp(-i / 300.0))) *
            math.exp(-i / 1500.0) for i in range(3000)]
    return [
        {'name': 'zylvane lead', 'data': signed_bytes(lead), 'volume': 48,
         'loop_start': 0, 'loop_length': len(lead)},
        {'name': 'zylvane bass', 'data': signed_bytes(bass), 'volume': 40,
         'loop_start': 0, 'loop_length': len(bass)},
        {'name': 'zylvane hat', 'data': signed_bytes(hat), 'volume': 32},
        {'name': 'zylvane kick', 'data': signed_bytes(kick), 'volume': 64},
    ]


def zylvane_patterns():
    LEAD, BASS, HAT, KICK = 1, 2, 3, 4
    melodies = [['C-2', 'E-2', 'G-2', 'E-2'], ['A-1', 'C-2', 'E-2', 'C-2'],
                ['F-1', 'A-1', 'C-2', 'A-1'], ['G-1', 'B-1', 'D-2', 'B-1']]
    basses = ['C-1', 'A-0', 'F-0', 'G-0']
    patterns = []
    for n in range(4):
        rows = []
        for r in range(64):
            lead = cell()
            if r % 8 == 0:
                lead = cell(melodies[n][(r // 8) % 4], LEAD)
            elif r % 8 == 4:
                lead = cell(None, 0, 0x4, 0x46)        # vibrato under the held note
            elif r % 8 == 6:
                lead = cell(None, 0, 0xA, 0x02)        # fade it a little
            bass = cell(basses[n], BASS) if r % 16 == 0 else cell()
            if n == 2 and r % 16 == 8:
                bass = cell(basses[(n + 1) % 4], 0, 0x3, 0x08)  # glide towards the next root
            if n == 1 and r % 16 == 12:
                bass = cell(None, 0, 0x1, 0x01)        # a small rise
            hat = cell('C-3', HAT, 0xC, 0x20 if r % 4 else 0x30) if r % 2 == 0 else cell()
            kick = cell('C-2', KICK) if r % 8 == 0 else cell()
            if n == 0 and r == 0:
                kick = cell('C-2', KICK, 0xF, 0x06)    # six ticks a row
            if n == 0 and r == 1:
                kick = cell(None, 0, 0xF, 0x7D)        # tempo 125
            rows.append([lead, bass, hat, kick])
        patterns.append(rows)
    # The last pattern breaks off after 48 rows into the next order's first row.
    patterns[3][47][3] = cell(None, 0, 0xD, 0x00)
    return patterns


RATE = 22050
ENGINE_HZ = 90

PHONETICS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine',
             'alpha', 'bravo', 'charlie', 'delta', 'echo', 'foxtrot', 'golf', 'hotel', 'india',
             'juliett', 'kilo', 'lima', 'mike', 'november', 'oscar', 'papa', 'quebec', 'romeo',
             'sierra', 'tango', 'uniform', 'victor', 'whiskey', 'x-ray', 'yankee', 'zulu']


def engine_wave(phase):
    """The piston's timbre at a phase in cycles: a fundamental with falling harmonics."""
    t = 2 * math.pi * phase
    return 0.45 * math.sin(t) + 0.25 * math.sin(2 * t) + 0.15 * math.sin(3 * t) + 0.08 * math.sin(5 * t)


def swept(freq_at, seconds, shape, level_at=lambda x: 1.0):
    """A tone whose frequency (Hz) and level follow functions of the time fraction 0..1."""
    out, phase, n = [], 0.0, int(seconds * RATE)
    for i in range(n):
        x = i / n
        phase += freq_at(x) / RATE
        out.append(level_at(x) * shape(phase))
    return out


def noise(seconds, level, smooth, seed):
    """Low-passed white noise; smooth near 1 keeps the low end (rumble), near 0 hiss."""
    rng = random.Random(seed)
    out, y = [], 0.0
    for _ in range(int(seconds * RATE)):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y)
    peak = max(abs(v) for v in out) or 1.0
    return [level * v / peak for v in out]


def tone(freq, seconds, level=0.5):
    return [level * math.sin(2 * math.pi * freq * i / RATE) for i in range(int(seconds * RATE))]


def keyed(freq, pattern, element):
    """A marker tone keyed by a pattern of '.', '-' and ' ' (silence), element seconds each."""
    out = []
    for mark in pattern:
        length = {'.': 1, '-': 3, ' ': 1}[mark]
        part = tone(freq, element * length) if mark != ' ' else [0.0] * int(element * RATE)
        out += part + [0.0] * int(element * RATE)
    return out


def write_sound(sound_dir, name, samples, loop=False):
    with open(os.path.join(sound_dir, name), 'wb') as f:
        f.write(wave_file(samples, RATE, 16))
    if loop:
        with open(os.path.join(sound_dir, os.path.splitext(name)[0] + '.klp'), 'w') as f:
            f.write('1\n0 %d\n' % len(samples))


def make_trainer_sounds(sound_dir):
    loop = [engine_wave(ENGINE_HZ * i / RATE) for i in range(RATE)]  # 90 whole cycles
    write_sound(sound_dir, 'zh_eng.wav', loop, loop=True)
    write_sound(sound_dir, 'zh_engx.wav', [0.9 * v for v in loop], loop=True)
    cranking = swept(lambda x: 12 + 78 * x * x, 2.5, engine_wave, lambda x: 0.4 + 0.6 * x)
    write_sound(sound_dir, 'zh_start.wav', cranking)
    fading = swept(lambda x: ENGINE_HZ * (1 - 0.85 * x), 3.0, engine_wave, lambda x: (1 - x) ** 1.5)
    write_sound(sound_dir, 'zh_spool.wav', loop + fading)
    write_sound(sound_dir, 'zh_stop.wav', swept(lambda x: 12 * (1 - x) + 4, 1.0, engine_wave, lambda x: 1 - x))

    write_sound(sound_dir, 'wind.wav', noise(2.0, 0.6, 0.6, 1), loop=True)
    write_sound(sound_dir, 'roll.wav', noise(2.0, 0.7, 0.97, 2), loop=True)
    for n, freq in ((1, 1900), (2, 2300)):
        write_sound(sound_dir, 'tire%d.wav' % n,
                    swept(lambda x, f=freq: f * (1 - 0.3 * x), 0.35, lambda p: math.sin(2 * math.pi * p),
                          lambda x: (1 - x) * 0.6))
    write_sound(sound_dir, 'flap.wav', swept(lambda x: 380 + 40 * math.sin(x * 9), 1.5,
                                              lambda p: 0.3 * math.sin(2 * math.pi * p) + 0.1 * math.sin(6 * math.pi * p)))
    write_sound(sound_dir, 'stall.wav', tone(2800, 1.0, 0.4), loop=True)
    write_sound(sound_dir, 'gyrostart.wav', swept(lambda x: 150 + 650 * math.sqrt(x), 3.0,
                                                   lambda p: 0.25 * math.sin(2 * math.pi * p)))
    write_sound(sound_dir, 'gyro.wav', tone(800, 1.0, 0.25), loop=True)  # 800 whole cycles
    write_sound(sound_dir, 'outer.wav', keyed(400, '-', 0.1), loop=True)
    write_sound(sound_dir, 'middle.wav', keyed(1300, '.-', 0.1), loop=True)
    write_sound(sound_dir, 'inner.wav', keyed(3000, '.', 0.1), loop=True)
    write_sound(sound_dir, 'elt.wav', swept(lambda x: 1600 - 900 * x, 0.5, lambda p: 0.4 * math.sin(2 * math.pi * p)),
                loop=True)
    write_sound(sound_dir, 'water.wav', [v * (1 - i / RATE) for i, v in enumerate(noise(1.0, 0.8, 0.8, 3))])
    write_sound(sound_dir, 'waves.wav', [v * (0.6 + 0.4 * math.sin(math.pi * i / RATE)) for i, v in
                                         enumerate(noise(2.0, 0.6, 0.9, 4))], loop=True)
    for n, (kind, level) in enumerate((('lit', 0.25), ('med', 0.45), ('hvy', 0.7))):
        write_sound(sound_dir, 'i-%s-rn.wav' % kind, noise(2.0, level * 0.8, 0.5, 10 + n), loop=True)
        write_sound(sound_dir, 'e-%s-rn.wav' % kind, noise(2.0, level, 0.3, 20 + n), loop=True)
    # The GPS receiver's alert ping: a bell-like tone that dies away.
    write_sound(sound_dir, 'gpsping.wav', [v * math.exp(-6.0 * i / RATE) for i, v in enumerate(tone(1760, 0.6, 0.5))])
    for freq in (1020, 1350):
        write_sound(sound_dir, '%ddot.wav' % freq, tone(freq, 0.08))
        write_sound(sound_dir, '%ddash.wav' % freq, tone(freq, 0.24))


def make_thunder(sound_dir):
    for n in (1, 2, 3):
        seconds = 2.5 + 0.75 * n
        rumble = noise(seconds, 1.0, 0.985, 40 + n)
        crack = noise(0.25, 1.0, 0.2, 50 + n)
        out = []
        for i, v in enumerate(rumble):
            x = i / len(rumble)
            # rolls: a few swells that die away
            swell = (1 - x) ** 1.5 * (0.6 + 0.4 * math.sin(2 * math.pi * x * (2 + n)))
            c = crack[i] * (1 - i / len(crack)) if i < len(crack) else 0.0
            out.append(0.8 * swell * v + 0.5 * c)
        write_sound(sound_dir, 'light%de.wav' % n, out)
        muffled, y = [], 0.0
        for v in out:
            y = 0.9 * y + 0.1 * v  # walls and canopy keep the low end only
            muffled.append(y)
        peak = max(abs(v) for v in muffled) or 1.0
        write_sound(sound_dir, 'light%di.wav' % n, [0.5 * v / peak for v in muffled])


def make_phonetics(sound_dir):
    speaker = shutil.which('espeak-ng')
    if not speaker:
        sys.exit('make_sounds.py: espeak-ng is needed to speak the ident letters (scripts/deps.sh installs it)')
    # -z: without espeak-ng's pause after the last sentence. The words are joined into
    # messages whose air time is the sum of their waves, and a third of a second of silence
    # after every word would stretch a taxi clearance to twice its length.
    for word in PHONETICS:
        subprocess.run([speaker, '-z', '-w', os.path.join(sound_dir, word + '.wav'), word.replace('-', ' ')],
                       check=True)


DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'data')
# espeak-ng variants of the speakers' fragment files, so each voice sounds apart.
ATC_VOICES = {'atcvoice1.txt': 'en-us+m3', 'atcvoice2.txt': 'en-gb+f3', 'pilotvoice1.txt': 'en-us+m1',
              'uservoice.txt': 'en-us+m7', 'atisvoice1.txt': 'en-us+f2'}


def fragment_waves(path):
    """(identifier, wave) of each fragment of a fragment file, read from its tagged lines."""
    out, identifier, tag = [], None, None
    with open(path) as f:
        for line in f:
            line = line.rstrip('\r\n')
            if len(line) == 6 and line[0] == '<' and line[5] == '>':
                tag = line[1:5]
                continue
            if tag == 'iden':
                identifier = line
            elif tag == 'wave' and identifier is not None:
                out.append((identifier, line))
            tag = None
    return out


def make_atc_voices(root):
    speaker = shutil.which('espeak-ng')
    with open(os.path.join(DATA_DIR, 'speakers.txt')) as f:
        lines = [l.strip() for l in f]
    files = [lines[i + 2] for i, l in enumerate(lines) if l == '<spkr>' and i + 2 < len(lines)]
    for name in files:
        variant = ATC_VOICES.get(name.lower(), 'en-us')
        for identifier, wave in fragment_waves(os.path.join(DATA_DIR, name)):
            parts = wave.split('\\')
            if len(parts) < 3 or [p.lower() for p in parts[:2]] != ['sound', 'atc']:
                continue
            target = os.path.join(root, *parts)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run([speaker, '-z', '-v', variant, '-w', target, identifier], check=True)  # as above


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_sounds.py <program folder>')
    root = sys.argv[1]
    sound_dir = os.path.join(root, 'sound')
    music_dir = os.path.join(root, 'music')
    os.makedirs(sound_dir, exist_ok=True)
    os.makedirs(music_dir, exist_ok=True)

    rate = 22050
    hum = [0.5 * math.sin(2 * math.pi * 440 * i / rate) for i in range(rate)]
    with open(os.path.join(sound_dir, 'hum440.wav'), 'wb') as f:
        f.write(wave_file(hum, rate, 16))
    with open(os.path.join(sound_dir, 'hum440.klp'), 'w') as f:
        f.write('1\n0 %d\n' % rate)

    tick_rate = 11025
    tick = [math.sin(2 * math.pi * 1800 * i / tick_rate) * math.exp(-i / 60.0) for i in range(900)]
    with open(os.path.join(sound_dir, 'tick8.wav'), 'wb') as f:
        f.write(wave_file(tick, tick_rate, 8))
    with open(os.path.join(sound_dir, 'tick8.vol'), 'w') as f:
        f.write('50\n')

    make_trainer_sounds(sound_dir)
    make_thunder(sound_dir)
    make_phonetics(sound_dir)
    make_atc_voices(root)

    module = build_module('zylvane', zylvane_instruments(), [0, 1, 2, 3, 0, 1, 2, 3], zylvane_patterns())
    with open(os.path.join(music_dir, 'zylvane.mod'), 'wb') as f:
        f.write(module)


if __name__ == '__main__':
    main()
