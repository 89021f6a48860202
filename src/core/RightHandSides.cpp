/*
 * Bridges the unpacked and the packed real: packs the inputs, runs the ordinary evaluation and
 * hands its results back unpacked.
 */
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
void EvaluatePacked(const RightHandSides& F, SoftUnpacked X, const SoftUnpacked* State,
                    const SoftUnpacked* H, SoftUnpacked* Out) {
    const std::size_t N = F.Size();
    Extended PX, PH = 0, PState[64], POut[64];
    // Beyond 64 equations the stack arrays are too small, so, as when a value does not pack, every
    // result is marked out.
    bool In = N <= 64 && X.Pack(PX) && (H == nullptr || H->Pack(PH));
    for (std::size_t C = 0; In && C < N; ++C) In = State[C].Pack(PState[C]);
    if (!In) {
        SoftUnpacked Outside;
        Outside.Exponent = SoftUnpacked::OutExponent;
        for (std::size_t C = 0; C < N; ++C) Out[C] = Outside;
        return;
    }
    if (H != nullptr)
        F.EvaluateScaled(PX, PState, PH, POut);
    else
        F.Evaluate(PX, PState, POut);
    for (std::size_t C = 0; C < N; ++C) Out[C] = POut[C];
}
#endif

QUORVANE_EXTENDED_NAMESPACE_END
