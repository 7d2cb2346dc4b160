#!/usr/bin/python3
"""Makes the two contact sounds of the desktop blocks (resources/sounds/*.wav).

  icon-hit.wav       "Icon_Hit": a short, soft knock of a light block landing on the floor;
                     mono, 16-bit PCM, 22050 Hz, 1255 samples (2510 data bytes, 57 ms).
  icon-dragging.wav  "Icon_Dragging": a quiet rustle of a block sliding along the floor,
                     played as an endless loop; mono, 16-bit PCM, 44100 Hz, 156936 samples
                     (313872 data bytes, 3.56 s).

The files hold exactly a 16-byte "fmt " chunk and then the "data" chunk, the layout the
sound loader reads. The sound player puts 128 silent samples in front of the data of a
short sound and loops that whole buffer, so the rustle is built as one period of a
seamless signal (its filters run round the loop) whose level dips to silence at the
seam, hidden among the other dips of an uneven slide.

Standard library only, with fixed random seeds: the output is the same on every run.
Usage: make_sounds.py [output folder]   (default: resources/ of this repository)
"""
import math
import os
import random
import struct
import sys

HIT_RATE = 22050
HIT_SAMPLES = 1255
DRAG_RATE = 44100
DRAG_SAMPLES = 156936


def wav_bytes(samples, rate):
    """Mono 16-bit PCM: RIFF header, 16-byte format chunk, data chunk, nothing else."""
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE"
            + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + data)


def to_pcm(signal, peak):
    """Scales a float signal so that its largest magnitude is peak (of full scale)."""
    top = max(abs(v) for v in signal) or 1.0
    return [max(-32767, min(32767, round(v / top * peak * 32767))) for v in signal]


class Biquad:
    """Second-order filter of the audio EQ cookbook (low-pass or band-pass)."""

    def __init__(self, kind, frequency, q, rate):
        w = 2 * math.pi * frequency / rate
        alpha = math.sin(w) / (2 * q)
        cos_w = math.cos(w)
        if kind == "lowpass":
            b = ((1 - cos_w) / 2, 1 - cos_w, (1 - cos_w) / 2)
        else:  # band-pass, 0 dB at the centre
            b = (alpha, 0.0, -alpha)
        a0 = 1 + alpha
        self.b = [v / a0 for v in b]
        self.a = [-2 * cos_w / a0, (1 - alpha) / a0]
        self.state = [0.0, 0.0, 0.0, 0.0]

    def run(self, signal):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1, x2, y1, y2 = self.state
        out = []
        for x in signal:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
        self.state = [x1, x2, y1, y2]
        return out


def filter_round(signal, *filters):
    """Filters a loop as if it repeated for ever: a first pass round the loop sets the
    filters' state that the second pass, the result, starts from."""
    for f in filters:
        f.run(signal)
        signal = f.run(signal)
    return signal


def make_hit():
    """A damped low wooden tone with a soft felt-like onset and a touch of noise."""
    rng = random.Random(178)
    rate = HIT_RATE
    out = []
    noise_lp = 0.0
    for i in range(HIT_SAMPLES):
        t = i / rate
        # Body: two partials of a small hollow block, gliding slightly down in pitch.
        glide = 1.0 + 0.25 * math.exp(-t / 0.004)
        body = (math.sin(2 * math.pi * 190 * glide * t) * math.exp(-t / 0.012)
                + 0.45 * math.sin(2 * math.pi * 455 * glide * t + 0.6) * math.exp(-t / 0.006)
                + 0.15 * math.sin(2 * math.pi * 1020 * t + 1.3) * math.exp(-t / 0.0025))
        # Contact: a short burst of softened noise.
        noise_lp += 0.25 * (rng.uniform(-1.0, 1.0) - noise_lp)
        contact = 0.9 * noise_lp * math.exp(-t / 0.0015)
        attack = min(1.0, i / (0.0012 * rate))  # no hard edge at the start
        release = min(1.0, (HIT_SAMPLES - 1 - i) / (0.008 * rate))  # exactly silent at the end
        out.append((body + contact) * attack * math.sin(0.5 * math.pi * max(0.0, release)))
    return to_pcm(out, 0.5)


def seam_dip(i, n, centre, width, depth):
    """A smooth dip of the level around sample centre, taken round the loop."""
    d = abs(i - centre)
    d = min(d, n - d)
    if d >= width:
        return 1.0
    return 1.0 - depth * 0.5 * (1 + math.cos(math.pi * d / width))


def make_dragging():
    """Band-limited noise, grainy and uneven like a block sliding over a rough floor."""
    rng = random.Random(177)
    rate = DRAG_RATE
    n = DRAG_SAMPLES
    white = [rng.gauss(0.0, 1.0) for _ in range(n)]
    hiss = filter_round(white, Biquad("bandpass", 2400, 0.8, rate),
                        Biquad("lowpass", 6500, 0.7, rate))
    rumble = filter_round([rng.gauss(0.0, 1.0) for _ in range(n)], Biquad("lowpass", 260, 0.9, rate),
                          Biquad("lowpass", 260, 0.9, rate))
    hiss_rms = math.sqrt(sum(v * v for v in hiss) / n)
    rumble_rms = math.sqrt(sum(v * v for v in rumble) / n)

    # Slow unevenness of the slide: sines with whole numbers of periods in the loop.
    waves = [(k, rng.uniform(0, 2 * math.pi), rng.uniform(0.04, 0.1)) for k in (3, 5, 8, 13)]
    # Grit: short crackles scattered round the loop.
    grit = [0.0] * n
    for _ in range(140):
        at = rng.randrange(n)
        strength = rng.uniform(0.3, 1.0)
        length = rng.randrange(30, 120)
        for j in range(length):
            grit[(at + j) % n] += strength * rng.uniform(-1, 1) * math.exp(-j / (length / 4))
    grit = filter_round(grit, Biquad("bandpass", 3200, 1.2, rate))
    grit_rms = math.sqrt(sum(v * v for v in grit) / n) or 1.0

    # Dips of an uneven slide; the first lies on the loop's seam and reaches silence there.
    dips = [(0, int(0.03 * rate), 1.0)]
    for centre in (0.55, 1.1, 1.62, 2.3, 2.85, 3.2):
        dips.append((int((centre + rng.uniform(-0.08, 0.08)) * rate),
                     int(rng.uniform(0.03, 0.07) * rate), rng.uniform(0.5, 0.85)))

    out = []
    for i in range(n):
        phase = 2 * math.pi * i / n
        level = 0.8 + sum(a * math.sin(k * phase + p) for k, p, a in waves)
        for centre, width, depth in dips:
            level *= seam_dip(i, n, centre, width, depth)
        sample = (hiss[i] / hiss_rms + 0.35 * rumble[i] / rumble_rms
                  + 0.5 * grit[i] / grit_rms)
        out.append(sample * level)
    return to_pcm(out, 0.4)


def make(out_dir):
    folder = os.path.join(out_dir, "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, samples, rate in (("icon-hit.wav", make_hit(), HIT_RATE),
                                ("icon-dragging.wav", make_dragging(), DRAG_RATE)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(wav_bytes(samples, rate))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    make(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources"))
