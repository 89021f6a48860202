#pragma once
// A plain, resizable window for reading a page of rich text (the program's help). Its close box
// and Escape hide it; it is not destroyed. To assistive technology it is a frame named by its
// caption. Shown while another window is shown modally, it is modal itself, so that it can be
// read and closed while that window waits; shown otherwise, it blocks nothing.
#include <QWidget>
#include <string>

class QTextBrowser;

class THelpWindow : public QWidget {
public:
    THelpWindow(QWidget* Parent, const std::string& Caption);

    // The page, as HTML; the view goes back to its top only when the page changes.
    void SetPage(const std::string& Html);
    // Visible, in front and active.
    void ShowInFront();
    QTextBrowser* Browser() const { return Browser_; }

    static constexpr int DefaultWidth = 560;
    static constexpr int DefaultHeight = 520;

protected:
    void hideEvent(QHideEvent* Event) override;

private:
    QTextBrowser* Browser_;
    std::string Page_;
    bool Placed_ = false;
};
