#pragma once
#include "Extended.h"

// e to the power X in extended precision.
Extended Exp(Extended X);
