/*
 * Gives Qt's accessibility layer its interfaces through a factory that picks one by the object's
 * C++ type. A form's interface reads role and modal state from the form at each query. It rebuilds
 * one filtered child list for count, lookup and index alike, so the three agree on positions.
 */
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include "Bevel.h"
#include "Form.h"
#include "HelpWindow.h"

namespace {

bool IsDecoration(const QAccessibleInterface* Interface) {
    return Interface && dynamic_cast<TBevel*>(Interface->object());
}

class FormInterface : public QAccessibleWidget {
public:
    explicit FormInterface(TForm* Form) : QAccessibleWidget(Form, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return Form()->AccessibleDialog() ? QAccessible::Dialog : QAccessible::Window;
    }
    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.modal = Form()->Modal();
        return State;
    }
    // The children less the decoration.
    int childCount() const override { return int(Children().size()); }
    // Index counts the filtered list: with an edit, a bevel and a button as children, 1 gives the
    // button and 2 gives null.
    QAccessibleInterface* child(int Index) const override {
        const QList<QAccessibleInterface*> List = Children();
        return Index >= 0 && Index < List.size() ? List[Index] : nullptr;
    }
    // The cast only matches the list's element type; a bevel is not in the list and gives -1.
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return int(Children().indexOf(const_cast<QAccessibleInterface*>(Child)));
    }

private:
    TForm* Form() const { return static_cast<TForm*>(widget()); }
    QList<QAccessibleInterface*> Children() const {
        QList<QAccessibleInterface*> List;
        // The base class is named here and in the loop because the overrides call Children
        // themselves and would recurse without end.
        const int Count = QAccessibleWidget::childCount();
        for (int I = 0; I < Count; ++I) {
            QAccessibleInterface* Child = QAccessibleWidget::child(I);
            if (Child && !IsDecoration(Child)) List.push_back(Child);
        }
        return List;
    }
};

// Reached only by asking for the bevel itself: marked invisible, so it is skipped even then.
class DecorationInterface : public QAccessibleWidget {
public:
    explicit DecorationInterface(TBevel* Bevel) : QAccessibleWidget(Bevel, QAccessible::Border) {}
    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.invisible = true;
        return State;
    }
};

// Forms and bevels have no meta-objects of their own, so they are told by their C++ type.
QAccessibleInterface* Factory(const QString&, QObject* Object) {
    if (auto* Form = dynamic_cast<TForm*>(Object)) return new FormInterface(Form);
    if (auto* Bevel = dynamic_cast<TBevel*>(Object)) return new DecorationInterface(Bevel);
    if (auto* Help = dynamic_cast<THelpWindow*>(Object))
        return new QAccessibleWidget(Help, QAccessible::Window);
    // Null leaves the object to Qt's other factories, so ordinary controls keep their standard
    // interfaces.
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // The comma turns the void call into a value, so the initialization of the static runs it
    // once.
    static const bool Installed = (QAccessible::installFactory(Factory), true);
    (void)Installed;
}

void AnnounceModalChange(TForm* Form) {
    QAccessible::State Changed;
    // A set flag in this event means that the state changed, not what it is now, so it is true on
    // leaving the modal state too.
    Changed.modal = true;
    QAccessibleStateChangeEvent Event(Form, Changed);
    QAccessible::updateAccessibility(&Event);
}
