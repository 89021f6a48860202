#include "PlotCoordinate.h"

#include <cmath>

#include "Errors.h"
#include "Rounding.h"

std::int32_t PlotCoordinate(Extended Scale, Extended Value, std::int64_t Offset) {
    const Extended p = Scale * Value;
    // The arithmetic runs masked, so a product of finite numbers that overflows comes out
    // infinite; telling it by value keeps the sticky flags out of the drawing's hot path.
    if (std::isinf(p) && std::isfinite(Scale) && std::isfinite(Value)) throw EOverflow();
    const std::int64_t r = RoundToInt64(p);
    const std::int64_t q = AddGuarded(r, Offset);
    return NarrowToInt32(q);
}
