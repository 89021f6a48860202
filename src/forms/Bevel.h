#pragma once
#include <QFrame>
#include "Control.h"

class TForm;

// A sunken box frame.
class TBevel : public QFrame, public TControl {
public:
    explicit TBevel(TForm* Owner);
};
