#include "OwnFaultText.h"

#include "ErrorText.h"
#include "SystemFault.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::string OwnRunErrorText(const std::exception& E, const TypedSystem& System,
                            const std::string& Source) {
    const auto* Fault = dynamic_cast<const ESystemFault*>(&E);
    if (!Fault) return ShownErrorText(E);
    const std::size_t Equation = Fault->Equation();
    std::string Text =
        SystemFaultText(*Fault, Equation < System.Names.size() ? System.Names[Equation] : "");
    if (!Source.empty() && Equation < System.EquationPlaces.size()) {
        // At the operation that faulted where the fault is one of the text's operations, at
        // the right-hand side's start where it arose in the integrator's sums of its values.
        const auto [Line, Start] = System.EquationPlaces[Equation];
        const int Column = Fault->Column() > 0 ? Fault->Column() : Start;
        Text = Source + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " + Text;
    }
    return Text;
}

QUORVANE_EXTENDED_NAMESPACE_END
