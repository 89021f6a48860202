#pragma once
#include <QLabel>
#include <string>
#include "Control.h"

class TForm;

// A label, on one row unless it wraps its text at its width (keeping its height).
class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(TForm* Owner);
    void SetCaption(const std::string& Caption);
    void SetWordWrap(bool Wrap);
};
