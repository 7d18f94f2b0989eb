#!/usr/bin/env python3
"""Writes tests/fixtures/pow_table.txt: integer bases to importance coefficients, each with
the correctly rounded power as the bits of a double, from 60-digit decimals.

Each line is `base coefficient expected`: the coefficient as typed (read as the program
reads it, to extended precision and then to a double), the expected double's bits in hex.

The cases: every base 0..100 to every coefficient of 1 or 2 decimals; a sample of 3 and 4
decimals; 0.0...01 and 0.9...9 of every length up to 18 decimals; random coefficients of 1
to 18 decimals; bases beyond 100 (a file's estimates, up to 2^31 - 1); and the powers where
the x86-64 glibc's pow gives another double with fused multiply-add than without (found by
running Python's math.pow both ways through GLIBC_TUNABLES; elsewhere that part is left
out, with a note on stderr).

    python3 tests/core/numbers/make_pow_table.py > tests/fixtures/pow_table.txt

With --constants it prints core/numbers/exact_pow.cpp's tables instead: ln k for k = 2..100 and
2^(j / 64) for j = 0..63, each as a double and the double nearest to what it leaves.
"""

import os
import random
import struct
import subprocess
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60


def round_bits(value, bits):
    """A positive Fraction rounded to `bits` significant bits, ties to even."""
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** exponent > value:
        exponent -= 1
    scale = Fraction(2) ** (bits - 1 - exponent)
    scaled = value * scale
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return whole / scale


def read_coefficient(text):
    """The program's reading: the decimal to a 64-bit mantissa, then to a double."""
    value = round_bits(Fraction(text), 64)
    return float(round_bits(value, 53))


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def oracle(base, y):
    if y == 1.0 or base <= 1:
        return float(base)
    v = (Decimal(y) * Decimal(base).ln()).exp()
    result = float(v)
    # The 60 digits must be far from a halfway point, or their rounding proves nothing.
    below = Decimal(struct.unpack("<d", struct.pack("<Q", bits(result) - 1))[0])
    above = Decimal(struct.unpack("<d", struct.pack("<Q", bits(result) + 1))[0])
    for halfway in ((below + Decimal(result)) / 2, (above + Decimal(result)) / 2):
        assert abs(v - halfway) > v * Decimal("1e-55"), (base, y)
    return result


def glibc_pows(pairs, env):
    """math.pow of every (base, y) in a child Python under `env`, as bits."""
    script = (
        "import math,struct,sys\n"
        "for line in sys.stdin:\n"
        "    b, y = line.split()\n"
        "    r = math.pow(float(b), struct.unpack('<d', bytes.fromhex(y))[0])\n"
        "    print(struct.pack('<d', r).hex())\n"
    )
    data = "".join(f"{b} {struct.pack('<d', y).hex()}\n" for b, y in pairs)
    out = subprocess.run([sys.executable, "-c", script], input=data, capture_output=True,
                         text=True, env=env, check=True).stdout.split()
    return out


def decimals(count):
    return [f"0.{i:0{count}d}" for i in range(1, 10 ** count)]


def print_constants():
    getcontext().prec = 80

    def pair(v):
        hi = float(v)
        return f"{{{hi.hex()}, {float(v - Decimal(hi)).hex()}}},"

    print("constexpr DoubleDouble kLn[101] = {")
    print("    {0.0, 0.0}, {0.0, 0.0},")
    for k in range(2, 101):
        print("    " + pair(Decimal(k).ln()))
    print("};")
    print("constexpr DoubleDouble kTwoToSixtyFourths[64] = {")
    for j in range(64):
        print("    " + pair((Decimal(2).ln() * j / 64).exp()))
    print("};")


def main():
    if sys.argv[1:] == ["--constants"]:
        print_constants()
        return
    rng = random.Random(26)
    cases = []  # (base, text)
    seen = set()

    def add(base, text):
        if (base, text) not in seen:
            seen.add((base, text))
            cases.append((base, text))

    for base in range(101):
        for text in decimals(1) + decimals(2) + ["1"]:
            add(base, text)
        for text in rng.sample(decimals(3), 10) + rng.sample(decimals(4), 10):
            add(base, text)
        for length in range(1, 19):
            add(base, "0." + "0" * (length - 1) + "1")
            add(base, "0." + "9" * length)
    for _ in range(3000):
        length = rng.randint(1, 18)
        digits = f"{rng.randint(1, 10 ** length - 1):0{length}d}"
        add(rng.randint(0, 100), "0." + digits)

    # Estimates beyond 0..100 come only from a file, up to 2^31 - 1.
    for base in (101, 256, 1000, 4096, 65536, 1048576, 10 ** 9, 2 ** 31 - 1):
        for text in ["0.5", "0.25", "0.75", "0.0625", "0.03125", "0.999999999999999999"]:
            add(base, text)
        for _ in range(20):
            length = rng.randint(1, 18)
            add(base, "0." + f"{rng.randint(1, 10 ** length - 1):0{length}d}")

    # The powers glibc itself rounds two ways.
    texts = decimals(1) + decimals(2) + decimals(3) + decimals(4)
    pairs = [(b, text) for b in range(2, 101) for text in texts]
    values = [(b, read_coefficient(text)) for b, text in pairs]
    fused = glibc_pows(values, dict(os.environ))
    plain_env = dict(os.environ, GLIBC_TUNABLES="glibc.cpu.hwcaps=-FMA,-AVX2")
    plain = glibc_pows(values, plain_env)
    hard = [pair for pair, f, p in zip(pairs, fused, plain) if f != p]
    if not hard:
        print("no glibc difference found: the hard cases are left out", file=sys.stderr)
    for base, text in hard:
        add(base, text)

    for base, text in cases:
        print(f"{base} {text} {bits(oracle(base, read_coefficient(text))):016x}")
    print(f"{len(cases)} cases, {len(hard)} where glibc differs", file=sys.stderr)


if __name__ == "__main__":
    main()
