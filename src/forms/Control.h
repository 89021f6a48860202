#pragma once
// Placement shared by every control: design bounds in client coordinates, anchors and the place
// in the tab order (-1: takes no focus). The owning form applies anchors when it is resized and
// the tab order after its creation.
#include <QWidget>
#include "Types.h"

class TForm;

class TControl {
public:
    explicit TControl(QWidget* Self);
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetAnchors(TAnchors Anchors);  // default akLeft | akTop
    void SetTabOrder(int TabOrder);
    void SetFont(const TFont& Font);
    TAnchors Anchors() const { return Anchors_; }
    int TabOrder() const { return TabOrder_; }
    QWidget* Widget() const { return Self_; }
    // The bounds as designed, for a form of its design client size; anchors work from these.
    QRect DesignBounds() const { return DesignBounds_; }
    static TControl* Of(QWidget* Widget);  // the TControl of a control widget, or nullptr

private:
    QWidget* Self_;
    QRect DesignBounds_;
    TAnchors Anchors_ = akLeft | akTop;
    int TabOrder_ = -1;
};
