#include "RunLimits.h"

#include <cmath>
#include <string>

#include "RealToText.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

EStalled::EStalled(Extended X0, Extended X1, Extended X, const std::string& Advice)
    : Exception("Расчёт остановлен на отрезке [" + RealToText(X0) + "; " + RealToText(X1) +
                "]: шаг стал так мал, что больше не сдвигает x около x = " + RealToText(X) + ". " +
                Advice),
      X0_(X0),
      X1_(X1),
      X_(X),
      Advice_(Advice) {}

EndlessReason WhyEndless(Extended Eps, Extended HMin, Extended XFrom, Extended XTo) {
    // A positive tolerance lets the error test accept passes; the watch of the run covers
    // steps that shrink until they no longer move x.
    if (Eps > 0) return EndlessReason::None;
    // Otherwise only the minimum-step test accepts a pass, once the half step is no longer
    // than HMin; with HMin <= 0 that needs a zero step, which never moves x.
    if (!(HMin > 0)) return EndlessReason::NoAcceptanceAtAll;

    // The step is halved from 0.1 until its half is no longer than HMin, then kept for good.
    Extended h = 0.1L;
    do {
        h = h / 2;
    } while (!(HMin >= h));
    const Extended full = h * 2;

    // Steps that vanish when added to the largest x of the run never reach the end.
    const Extended xMax = Max(Abs(XFrom), Abs(XTo));
    if (xMax + full == xMax) return EndlessReason::StepDoesNotMoveX;
    return EndlessReason::None;
}

void RefuseEndlessRun(Extended Eps, Extended HMin, Extended XFrom, Extended XTo) {
    switch (WhyEndless(Eps, HMin, XFrom, XTo)) {
        case EndlessReason::None:
            return;
        case EndlessReason::NoAcceptanceAtAll:
            throw ENeverEnds(
                "Расчёт не может закончиться: точность и мин. шаг не больше нуля. "
                "Задайте положительную точность или положительный мин. шаг");
        case EndlessReason::StepDoesNotMoveX:
            throw ENeverEnds(
                "Расчёт не может закончиться: при точности не больше нуля мин. шаг так мал, "
                "что шаг не сдвигает x. Задайте больший мин. шаг");
    }
}

QUORVANE_EXTENDED_NAMESPACE_END
