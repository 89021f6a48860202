/*
 * Turns the exception that ended a run of a typed system into the place and the words the user
 * sees. The wording takes its line and column from the same lookup that a front end calls to mark
 * its editor, so the two agree.
 */
#include "OwnFaultText.h"

#include "ErrorText.h"
#include "RealToText.h"
#include "SystemFault.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::optional<std::pair<int, int>> OwnRunErrorPlace(const std::exception& E,
                                                    const TypedSystem& System) {
    const auto* Fault = dynamic_cast<const ESystemFault*>(&E);
    // The bound check comes before the index is used below; an equation number with no recorded
    // place gives no place at all.
    if (!Fault || Fault->Equation() >= System.EquationPlaces.size()) return std::nullopt;
    // At the operation that faulted where the fault is one of the text's operations, at the
    // right-hand side's start where it arose in the integrator's sums of its values.
    const auto [Line, Start] = System.EquationPlaces[Fault->Equation()];
    return std::make_pair(Line, Fault->Column() > 0 ? Fault->Column() : Start);
}

std::string OwnRunErrorText(const std::exception& E, const TypedSystem& System,
                            const std::string& Source) {
    const auto* Fault = dynamic_cast<const ESystemFault*>(&E);
    if (!Fault) return ShownErrorText(E);
    const std::size_t Equation = Fault->Equation();
    // The name has its own bound check, apart from the one for places: an index past Names gives
    // an empty name.
    std::string Text =
        SystemFaultText(*Fault, Equation < System.Names.size() ? System.Names[Equation] : "");
    // The prefix needs both a place and a source name; lacking either, the fault's text stands
    // alone.
    if (const auto Place = OwnRunErrorPlace(E, System); Place && !Source.empty())
        Text = Source + ":" + std::to_string(Place->first) + ":" + std::to_string(Place->second) +
               ": " + Text;
    return Text;
}

std::string OwnStuckText(Extended X) {
    return "на отрезке до x = " + RealToText(X) +
           " заданная точность не достигнута: шаг дошёл до минимального, а решение выросло "
           "больше чем в 1000 раз — значения там, по-видимому, неверны";
}

QUORVANE_EXTENDED_NAMESPACE_END
