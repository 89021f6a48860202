// The default error display: the box it opens, and Guard around handlers.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QClipboard>
#include <QScreen>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include "Application.h"
#include "Errors.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

// Polls for the application's modal box, notes what it shows and presses its OK button; gives up
// (and closes whatever box there is) after a few seconds so a test can never hang.
struct BoxSeen {
    bool Found = false;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type ButtonCount = 0;
    bool HasOk = false;
    Qt::WindowModality Modality = Qt::NonModal;
    int ClicksOnOtherWindow = -1;
};

class BoxCloser {
public:
    BoxCloser(BoxSeen& Seen, std::function<void()> WhileOpen = {}) {
        QObject::connect(&Poll_, &QTimer::timeout, [this, &Seen, WhileOpen] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (Box && Box->isVisible()) {
                Poll_.stop();
                Seen.Found = true;
                Seen.Caption = Box->windowTitle();
                Seen.Text = Box->text();
                Seen.Icon = Box->icon();
                Seen.ButtonCount = Box->buttons().size();
                Seen.HasOk = Box->button(QMessageBox::Ok) != nullptr;
                Seen.Modality = Box->windowModality();
                if (WhileOpen) WhileOpen();
                if (Seen.HasOk)
                    Box->button(QMessageBox::Ok)->click();
                else
                    Box->hide();
                return;
            }
            if (++Tries_ > 250) {
                Poll_.stop();
                for (QWidget* W : QApplication::topLevelWidgets())
                    if (qobject_cast<QMessageBox*>(W)) W->hide();
            }
        });
        Poll_.start(20);
    }

private:
    QTimer Poll_;
    int Tries_ = 0;
};

TEST(ErrorDisplay, OpensApplicationModalStopBoxWithTitleAndStopRule) {
    Application->ErrorBoxHook = nullptr;
    TForm Other;
    Other.SetClientSize(200, 120);
    int Clicks = 0;
    Other.OnClick = [&](TObject*) { ++Clicks; };
    Other.Show();
    ASSERT_TRUE(WaitActive(&Other));

    BoxSeen Seen;
    BoxCloser Closer(Seen, [&] {
        // Input to the other window is held back while the box is open.
        QTest::mouseClick(Other.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        Seen.ClicksOnOtherWindow = Clicks;
    });
    Application->ShowException(EOverflow());

    ASSERT_TRUE(Seen.Found) << "no modal message box appeared";
    EXPECT_EQ(Seen.Caption.toStdString(), Application->Title());
    EXPECT_EQ(Seen.Text.toStdString(), "Floating point overflow.");
    EXPECT_EQ(Seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(Seen.ButtonCount, 1);
    EXPECT_TRUE(Seen.HasOk);
    EXPECT_EQ(Seen.Modality, Qt::ApplicationModal);
    EXPECT_EQ(Seen.ClicksOnOtherWindow, 0);
    // Afterwards the window that was active is active again and takes clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Other; }, 2000));
    QTest::mouseClick(Other.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Clicks, 1);
}

TEST(ErrorDisplay, HookReplacesBoxAndGetsCaptionAndText) {
    ErrorRecorder Errors;
    Application->ShowException(EConvertError("'abc' is not a valid floating point value"));
    ASSERT_EQ(Errors.Boxes.size(), 1u);
    EXPECT_EQ(Errors.Boxes[0].Caption, Application->Title());
    EXPECT_EQ(Errors.Boxes[0].Text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ErrorDisplay, GuardShowsStdAndForeignErrorsAndReturns) {
    ErrorRecorder Errors;
    bool After = false;
    Application->Guard([] { throw EIntOverflow(); });
    Application->Guard([] { throw std::runtime_error("plain"); });
    Application->Guard([] { throw 42; });
    Application->Guard([&] { After = true; });
    ASSERT_EQ(Errors.Boxes.size(), 3u);
    EXPECT_EQ(Errors.Boxes[0].Text, "Integer overflow.");
    EXPECT_EQ(Errors.Boxes[1].Text, "plain.");
    EXPECT_FALSE(Errors.Boxes[2].Text.empty());
    EXPECT_TRUE(After);
}

TEST(ErrorDisplay, ErrorLeavingClickHandlerIsShownAndWindowStaysUsable) {
    ErrorRecorder Errors;
    TForm Form;
    Form.SetClientSize(200, 120);
    int Calls = 0;
    Form.OnClick = [&](TObject*) {
        ++Calls;
        throw ERangeError();
    };
    Form.Show();
    ASSERT_TRUE(WaitActive(&Form));
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Calls, 2);
    ASSERT_EQ(Errors.Boxes.size(), 2u);
    EXPECT_EQ(Errors.Boxes[0].Text, "Range check error.");
    EXPECT_TRUE(Form.isVisible());
}

// A text of more than a few hundred bytes shows its two ends with "…" between, cut at the start
// of a character; a shorter one shows whole.
TEST(ErrorBoxShown, ShortensALongTextInItsMiddleAtCharacterStarts) {
    const std::string Short(ErrorBoxShownLimit, '7');
    EXPECT_EQ(ErrorBoxShownText(Short), Short);
    const std::string Long =
        "'" + std::string(1 << 20, '7') + "' is not a valid floating point value.";
    const std::string Shown = ErrorBoxShownText(Long);
    EXPECT_EQ(Shown, Long.substr(0, ErrorBoxShownEnds) + "…" +
                         Long.substr(Long.size() - ErrorBoxShownEnds));
    // Two-byte letters on both sides of either cut.
    std::string Cyrillic;
    while (Cyrillic.size() < 1001) Cyrillic += "ж";
    Cyrillic = "x" + Cyrillic;  // odd: the cuts at 200 and size - 200 fall inside a letter
    const QString Back = QString::fromStdString(ErrorBoxShownText(Cyrillic));
    EXPECT_FALSE(Back.contains(QChar::ReplacementCharacter)) << Back.toStdString();
    EXPECT_TRUE(Back.startsWith(QString::fromUtf8("xжж")));
    EXPECT_TRUE(Back.contains(QString::fromUtf8("ж…ж")));
    EXPECT_LE(ErrorBoxShownText(Cyrillic).size(), 2 * ErrorBoxShownEnds + 3);
}

// A megabyte quoted in a message: the box keeps to the screen with its text shortened, holds the
// whole text in its details, and Ctrl+C copies the whole message.
TEST(ErrorDisplay, AMegabyteMessageGivesABoxOnTheScreenThatCopiesItWhole) {
    Application->ErrorBoxHook = nullptr;
    for (const std::string& Quoted : {std::string(1 << 20, '7'), [] {
                                          std::string Sevens;
                                          while (Sevens.size() < (1 << 20)) Sevens += "7 ";
                                          return Sevens;
                                      }()}) {
        const std::string Message = "'" + Quoted + "' is not a valid floating point value";
        const QString Whole = QString::fromStdString(Message + ".");
        BoxSeen Seen;
        QRect Frame, Screen;
        QString Details, Copied;
        BoxCloser Closer(Seen, [&] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            Frame = Box->frameGeometry();
            Screen = Box->screen()->availableGeometry();
            Details = Box->detailedText();
            QApplication::clipboard()->clear();
            QTest::keyClick(Box, Qt::Key_C, Qt::ControlModifier);
            Copied = QApplication::clipboard()->text();
        });
        Application->ShowException(EConvertError(Message));
        ASSERT_TRUE(Seen.Found) << "no modal message box appeared";
        QString Shown = Seen.Text;
        Shown.remove(QChar(0x200B));  // break opportunities the box may wrap at
        EXPECT_EQ(Shown.toStdString(), ErrorBoxShownText(Message + "."));
        EXPECT_TRUE(Screen.contains(Frame)) << Frame.width() << " x " << Frame.height();
        EXPECT_EQ(Details, Whole);
        EXPECT_EQ(Copied, Whole);
    }
}

}  // namespace
