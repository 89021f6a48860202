"""What the table generators share: exact fixed-point values from mpmath, and their C++ text."""

from mpmath import mp, mpf

# Working precision of the 128-bit tables: far more than a floor needs, so that a value whose
# scaled fractional part lies this close to an integer is one mpmath cannot decide (an exact
# value excepted), and the generator stops rather than guess.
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
