"""What the table generators share: fixed-point values rounded down from mpmath, and their text."""

from mpmath import mp, mpf

# Working precision of the 128-bit tables, some 500 bits beyond those kept: mpmath's error then
# lies far below MARGIN, and a scaled value closer than MARGIN to an integer (other than an exact
# one) stops the generator rather than risk a wrong floor.
PRECISION = 640
MARGIN = mpf(2) ** -256


def floor_scaled(x, shift):
    """floor(x 2^shift) for an mpf x computed at the working precision, refused when too close."""
    y = mp.ldexp(x, shift)
    f = mp.floor(y)
    if y != f and min(y - f, f + 1 - y) < MARGIN:
        raise ValueError(f"floor of {y} cannot be decided at {mp.prec} bits")
    return int(f)


def hex128(value):
    """A 128-bit integer as the sources write it: Hex128(high, low)."""
    assert 0 <= value < 1 << 128
    return f"Hex128(0x{value >> 64:016X}u, 0x{value & (1 << 64) - 1:016X}u)"
