#pragma once
// A top-level window of the program. Subclasses build their controls in the constructor and
// set design properties; the application runs OnCreate once after that.
//
// Clicks: OnClick fires on the release of the left button inside the client area after a press
// there; a double click fires OnDblClick on its second press, whose release fires nothing; a
// press released outside fires nothing.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include "Canvas.h"
#include "Types.h"

class TBitBtn;

class TForm : public QWidget {
public:
    // The system's button face as background, the default font (TFont{}) for every control.
    TForm();
    ~TForm() override;

    enum TPosition { poDesigned, poScreenCenter };
    enum TBorderStyle { bsSizeable, bsToolWindow };

    void SetCaption(const std::string& Caption);
    std::string Caption() const;
    void SetClientSize(int Width, int Height);
    // Outer size of the window; the client area is that less the frame of OuterSize.
    void SetOuterSize(int Width, int Height);
    // Placement at the first showing: centred (left = (screen width - outer width) / 2, top
    // likewise, integer division, negative gives 0) or at the design position.
    void SetPosition(TPosition Position, int DesignLeft = 0, int DesignTop = 0);
    // The centring rule on a screen of the given size, as the offset of the outer frame.
    static QPoint ScreenCentre(const QSize& Screen, const QSize& Outer);
    // Where a window of outer size Outer wanted at Where goes so that it lies inside Area: moved
    // only as far as needed, and with its top left corner inside when it is larger than Area.
    // Applied at the first showing to the design or centred position, on the available area of
    // the screen (without panels), so that a window at a large scale stays within reach.
    static QPoint KeepInside(const QRect& Area, const QPoint& Where, const QSize& Outer);
    // The outer size used for placement: the client size plus the frame of the border style
    // (sizeable: 4 px each side and a 19 px caption; tool window: 3 px each side and a 16 px
    // caption), since the window system reports the real frame only after the first showing.
    QSize OuterSize() const;
    void SetBorderStyle(TBorderStyle Style);
    void SetColor(TColor Color);          // background
    void SetFormFont(const TFont& Font);  // default font of the form and its controls
    void SetDesignVisible(bool Visible);  // shown at the end of its creation
    bool DesignVisible() const;
    void SetIcon(const QIcon& Icon);
    void SetHint(const std::string& Hint);  // the tooltip of the client area
    // Exposed to assistive technology as a dialog instead of a frame; modal while ShowModal
    // shows it either way.
    void SetAccessibleDialog(bool Dialog);
    bool AccessibleDialog() const;
    void SetDefaultButton(TBitBtn* Button);  // pressed by Enter in an input box

    std::function<void(TObject* Sender)> OnCreate;
    std::function<void(TObject* Sender)> OnClick;
    std::function<void(TObject* Sender)> OnDblClick;

    void Show();      // visible, to the front and active; a visible form is only brought forward
    int ShowModal();  // other windows take no input until it closes; returns mrCancel
    void Close();     // main form: ends the program; any other: hides it
    bool Modal() const;

    TCanvas& Canvas();  // single pixels on the client area, kept while the form stays visible
    TBitBtn* DefaultButton() const;

    // The creation step run by the application: OnCreate (errors to the error display), then
    // the tab order is applied and a designed-visible form is shown.
    void RunCreation();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    struct Impl;
    Impl* D;
};
