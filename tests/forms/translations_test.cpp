// The toolkit's own texts follow the user's language; the program's texts stay as they are set.
#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include "Application.h"
#include "Memo.h"
#include "Form.h"

namespace {

bool HasCyrillic(const QString& Text) {
    for (QChar C : Text)
        if (C.unicode() >= 0x0400 && C.unicode() <= 0x04FF) return true;
    return false;
}

// The texts of a list's context menu, without the separators.
QStringList ContextMenuTexts(TMemo* Memo) {
    const std::unique_ptr<QMenu> Menu(Memo->createStandardContextMenu());
    QStringList Texts;
    for (QAction* Action : Menu->actions())
        if (!Action->isSeparator()) Texts << Action->text();
    return Texts;
}

// Back to the texts of start-up however the test ends.
struct StartUpTextsAfterwards {
    ~StartUpTextsAfterwards() { Application->LoadToolkitTranslations(QLocale::system()); }
};

TEST(ToolkitTexts, RussianLocaleGivesRussianContextMenuAndStandardButtons) {
    StartUpTextsAfterwards Restore;
    TForm Form;
    auto* Memo = new TMemo(&Form);
    Memo->SetText("y(1)=0,5");
    ASSERT_FALSE(Application->LoadToolkitTranslations(QLocale::c()));
    const QStringList English = ContextMenuTexts(Memo);
    ASSERT_GE(English.size(), 6);
    EXPECT_TRUE(English.front().startsWith(QStringLiteral("&Undo")))
        << English.front().toStdString();

    ASSERT_TRUE(Application->LoadToolkitTranslations(QLocale(QLocale::Russian, QLocale::Russia)))
        << "the toolkit's Russian translations are not installed";
    const QStringList Russian = ContextMenuTexts(Memo);
    ASSERT_EQ(Russian.size(), English.size());
    for (const QString& Text : Russian) EXPECT_TRUE(HasCyrillic(Text)) << Text.toStdString();
    // "OK" reads the same in Russian; the other standard buttons do not.
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Quorvane"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Close);
    EXPECT_TRUE(HasCyrillic(Box.button(QMessageBox::Cancel)->text()));
    EXPECT_TRUE(HasCyrillic(Box.button(QMessageBox::Close)->text()));
    // The program's own texts are not translated.
    EXPECT_EQ(Memo->Text(), "y(1)=0,5");

    EXPECT_FALSE(Application->LoadToolkitTranslations(QLocale::c()));
    EXPECT_EQ(ContextMenuTexts(Memo), English);
}

// ctest runs this under a Russian locale too; elsewhere the toolkit keeps its English.
TEST(ToolkitTexts, AtStartUpFollowTheUsersLanguage) {
    const QString Undo = QCoreApplication::translate("QWidgetTextControl", "&Undo");
    RecordProperty("locale", QLocale::system().name().toStdString());
    const QLocale::Language Language = QLocale::system().language();
    if (Language == QLocale::Russian) {
        EXPECT_TRUE(HasCyrillic(Undo)) << Undo.toStdString();
    } else if (Language == QLocale::English || Language == QLocale::C) {
        EXPECT_EQ(Undo, QStringLiteral("&Undo"));
    }
}

}  // namespace
