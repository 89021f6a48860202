#pragma once
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// e to the power X in extended precision.
Extended Exp(Extended X);

QUORVANE_EXTENDED_NAMESPACE_END
