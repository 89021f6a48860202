#include "Bevel.h"
#include "Form.h"

TBevel::TBevel(TForm* Owner) : QFrame(Owner), TControl(this) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A frame drawn behind the controls it surrounds, taking no input of its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lower();
}
