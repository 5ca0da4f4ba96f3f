#!/usr/bin/env python3
"""Loudness and shape of the sound clips, for tuning the synthesizer.

    tools/cliplevels.py build/assets/sounds/*.wav

Per clip: length, peak, loudness (K-weighted as in ITU-R BS.1770: the
loudest 100 ms, and the gated integrated loudness; "L" is the integrated
figure for clips of 0.4 s or longer, else the loudest 100 ms), the loudest
100 ms with everything below 200 Hz removed, the energy below 40 Hz and
above 6 kHz against the whole, the onset, how one-sided the first 5 ms are,
where the sound ends, from when on it stays 40 dB under its loudest 10 ms, and
the dips between notes (15 dB under the loudest 10 ms, 40 ms or longer).
Python's standard library only.
"""
import math
import sys
import wave


def read(path):
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise SystemExit(f"{path}: only 16-bit clips")
    ints = memoryview(raw).cast("h")
    chans = [[ints[i] / 32768.0 for i in range(c, len(ints), channels)] for c in range(channels)]
    return rate, chans


def biquad(x, b, a):
    b0, b1, b2 = b
    a1, a2 = a
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def k_weighting(rate):
    """The two BS.1770 stages, designed for any rate from their analog prototypes."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), \
            (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0), (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return [shelf, highpass]


def butterworth(rate, hz, high, order=4):
    """Cascaded biquads of a Butterworth high- or low-pass."""
    stages = []
    k = math.tan(math.pi * hz / rate)
    for n in range(order // 2):
        q = 1 / (2 * math.cos(math.pi * (2 * n + 1) / (2 * order)))
        a0 = 1 + k / q + k * k
        a = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
        b = (1 / a0, -2 / a0, 1 / a0) if high else (k * k / a0, 2 * k * k / a0, k * k / a0)
        stages.append((b, a))
    return stages


def filtered(chans, stages):
    out = []
    for x in chans:
        for b, a in stages:
            x = biquad(x, b, a)
        out.append(x)
    return out


def power(chans):
    """Per-sample mean square summed over channels (weight 1 for front channels)."""
    return [sum(c[i] * c[i] for c in chans) for i in range(len(chans[0]))]


def lufs(ms):
    return -0.691 + 10 * math.log10(ms) if ms > 0 else -math.inf


def window_means(p, n, hop):
    prefix = [0.0]
    for v in p:
        prefix.append(prefix[-1] + v)
    return [(prefix[i + n] - prefix[i]) / n for i in range(0, max(1, len(p) - n + 1), hop)]


def loudest(rate, chans, seconds=0.1):
    p = power(filtered(chans, k_weighting(rate)))
    n = min(len(p), round(seconds * rate))
    return lufs(max(window_means(p, n, max(1, rate // 1000))))


def integrated(rate, chans):
    p = power(filtered(chans, k_weighting(rate)))
    n = round(0.4 * rate)
    if len(p) < n:
        return None
    blocks = [b for b in window_means(p, n, n // 4) if lufs(b) > -70]
    if not blocks:
        return -math.inf
    gate = lufs(sum(blocks) / len(blocks)) - 10
    kept = [b for b in blocks if lufs(b) > gate]
    return lufs(sum(kept) / len(kept))


def energy(x):
    return sum(v * v for v in x)


def db(ratio):
    return 10 * math.log10(ratio) if ratio > 0 else -math.inf


def band_share_below(x, rate, hz):
    """Energy below hz against the whole, from the DFT of the zero-padded clip."""
    total = energy(x)
    if total == 0:
        return -math.inf
    n = 1
    while n < 4 * len(x):
        n *= 2
    low = 0.0
    for k in range(0, int(hz * n / rate) + 1):
        if k * rate / n >= hz:
            break
        w = -2 * math.pi * k / n
        re = sum(v * math.cos(w * i) for i, v in enumerate(x))
        im = sum(v * math.sin(w * i) for i, v in enumerate(x))
        low += (re * re + im * im) * (1 if k == 0 else 2)
    return db(low / (n * total))


def rms_db(x, start, n):
    seg = x[max(0, start):start + n]
    return db(energy(seg) / len(seg)) if seg else -math.inf


def envelope(x, rate, seconds=0.01, hop=0.001):
    n, h = round(seconds * rate), max(1, round(hop * rate))
    return [rms_db(x, i, n) for i in range(0, max(1, len(x) - n + 1), h)], h


def quiet_from(env, hop, rate):
    """The time from which every 10 ms lies 40 dB or more under the loudest."""
    top = max(env)
    loud = [i for i, v in enumerate(env) if v > top - 40]
    return (loud[-1] + 1) * hop / rate + 0.01


def dips(x, rate):
    """Runs of 40 ms or more, between the first and last loud moment, where the
    10 ms level is 15 dB or more under the loudest 10 ms."""
    env, hop = envelope(x, rate)
    top = max(env)
    loud = [i for i, v in enumerate(env) if v > top - 15]
    runs, start = [], None
    for i in range(loud[0], loud[-1] + 1):
        quiet = env[i] <= top - 15
        if quiet and start is None:
            start = i
        if not quiet and start is not None:
            runs.append((start * hop / rate, (i - start) * hop / rate))
            start = None
    return [(s, n) for s, n in runs if n >= 0.04]


def main(paths):
    head = ("clip", "len s", "peak", "L", "100ms", "integr", "100ms>200", "<40Hz", ">6kHz",
            "onset ms", "1-sided", "end s", "quiet s")
    print(("{:>9}" * len(head)).format(*head))
    for path in paths:
        rate, chans = read(path)
        mono = [sum(c[i] for c in chans) / len(chans) for i in range(len(chans[0]))]
        length = len(mono) / rate
        peak = max(abs(v) for v in mono)
        short = loudest(rate, chans)
        whole = integrated(rate, chans)
        level = whole if length >= 0.4 and whole is not None else short
        above200 = loudest(rate, filtered(chans, butterworth(rate, 200, True)))
        nonzero = [i for i, v in enumerate(mono) if v != 0]
        first, last = nonzero[0], nonzero[-1]
        onset = next(i for i in range(first, len(mono)) if abs(mono[i]) >= peak / 2) - first
        head5 = mono[first:first + round(0.005 * rate)]
        sided = abs(sum(head5)) / max(1e-12, sum(abs(v) for v in head5))
        env, hop = envelope(mono, rate)
        quiet = quiet_from(env, hop, rate)
        sub40 = band_share_below(mono, rate, 40) if length < 1.0 else math.nan
        top = db(energy(filtered([mono], butterworth(rate, 6000, True))[0]) / energy(mono))
        name = path.rsplit("/", 1)[-1].removesuffix(".wav")
        print(("{:>9}" + "{:>9.2f}" + "{:>9.1f}" * 7 + "{:>9.2f}{:>9.2f}{:>9.3f}{:>9.3f}").format(
            name, length, 20 * math.log10(peak), level, short,
            whole if whole is not None else math.nan, above200, sub40, top,
            onset * 1000 / rate, sided, (last + 1) / rate, quiet))
        found = dips(mono, rate)
        if found:
            print("{:>9}  dips: ".format("") + ", ".join(f"{s:.3f} s +{n * 1000:.0f} ms" for s, n in found))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    main(sys.argv[1:])
