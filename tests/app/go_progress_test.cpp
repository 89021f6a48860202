// A Go! run that goes on: the progress window comes up after half a second, its Cancel or
// Escape ends the run silently with the lines written so far, and a short run never shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <string>

#include "AppTesting.h"
#include "GoProgress.h"
#include "MainWindowFixture.h"
#include "RealToText.h"
#include "TextToReal.h"
#include "Unit2.h"

namespace {

// Notes every progress window that is shown.
class ProgressWatcher : public QObject {
public:
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(Watched)) ++Shown;
        return false;
    }
};

struct CancelWay {
    const char* Name;
    std::function<void(QWidget* Dialog)> Cancel;
};
PRINTED_BY_NAME(CancelWay)

class MainWindowLongRun : public MainWindow, public ::testing::WithParamInterface<CancelWay> {};

// Accuracy 1 with no minimum step: a few intervals at once, then steps near 1E-13 that would
// take years.
TEST_P(MainWindowLongRun, ShowsProgressAndCancelKeepsTheLinesWritten) {
    Form1->Edit1->SetText("1");
    Form1->Edit2->SetText("0");
    ProgressWatcher Watcher;
    std::string Label, Button, Title;
    bool OthersBlocked = false;
    WhenModal(
        [&](QWidget* Modal) {
            auto* Dialog = qobject_cast<QProgressDialog*>(Modal);
            ASSERT_NE(Dialog, nullptr);
            Label = Dialog->labelText().toStdString();
            Title = Dialog->windowTitle().toStdString();
            if (auto* B = Dialog->findChild<QPushButton*>()) Button = B->text().toStdString();
            OthersBlocked = QApplication::activeModalWidget() == Dialog &&
                            Dialog->windowModality() == Qt::ApplicationModal;
            GetParam().Cancel(Dialog);
        },
        10000);
    Go();
    EXPECT_EQ(Watcher.Shown, 1);
    EXPECT_TRUE(ErrorBoxes().empty());
    EXPECT_EQ(Title, "Расчёт");
    // The interval, where the run is and its step, the time so far and the time left.
    EXPECT_EQ(Label.rfind("Вычисляется отрезок ", 0), 0u) << Label;
    EXPECT_NE(Label.find(" из 101\nx = "), std::string::npos) << Label;
    EXPECT_NE(Label.find(", шаг "), std::string::npos) << Label;
    EXPECT_NE(Label.find("\nПрошло: 0:0"), std::string::npos) << Label;
    EXPECT_NE(Label.find("\nОсталось: "), std::string::npos) << Label;
    EXPECT_EQ(Button, "Отмена");
    EXPECT_TRUE(OthersBlocked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The lines written are whole intervals, the same in each list, as the core computes them.
    const int Written = Form1->Memo1->LineCount() - 1;
    ASSERT_GE(Written, 1);
    ASSERT_LT(Written, 101);
    EXPECT_EQ(Form1->Memo2->LineCount() - 1, Written);
    EXPECT_EQ(Form1->Memo3->LineCount() - 1, Written);
    SystemState S = InitialState;
    for (int i = 0; i < Written; ++i) {
        SolveInterval(i, i + 1, S, 0, 1);
        const std::string N = std::to_string(i + 1);
        EXPECT_EQ(Form1->Memo1->Line(i), "y(" + N + ")=" + RealToText(S.Y));
        EXPECT_EQ(Form1->Memo2->Line(i), "z(" + N + ")=" + RealToText(S.Z));
        EXPECT_EQ(Form1->Memo3->Line(i), "w(" + N + ")=" + RealToText(S.W));
    }
    EXPECT_EQ(Form1->Memo1->Line(Written), "");

    // The window works as before.
    Form1->Edit1->SetText("0,000001");
    Form1->Edit2->SetText("0,001");
    Go();
    EXPECT_EQ(Form1->Memo1->LineCount(), 102);
    EXPECT_EQ(Watcher.Shown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cancel, MainWindowLongRun,
    ::testing::Values(CancelWay{"CancelButton",
                                [](QWidget* D) {
                                    QTest::mouseClick(D->findChild<QPushButton*>(), Qt::LeftButton);
                                }},
                      CancelWay{"Escape", [](QWidget* D) { QTest::keyClick(D, Qt::Key_Escape); }},
                      CancelWay{"CloseBox", [](QWidget* D) { D->close(); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MainWindow, ADefaultRunShowsNoProgressWindow) {
    ProgressWatcher Watcher;
    Go();
    EXPECT_EQ(Form1->Memo1->LineCount(), 102);
    EXPECT_EQ(Watcher.Shown, 0);
}

}  // namespace
