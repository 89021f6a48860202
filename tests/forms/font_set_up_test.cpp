// The font configuration loaded ahead: the program may end before it waits for it, and the
// toolkit's fonts work the same once it has.
#include <gtest/gtest.h>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include "FontSetUp.h"

TEST(FontSetUp, EndingWithoutWaitingOrWaitingTwiceIsSafe) {
    { TFontSetUp Unwaited; }  // a thread left joinable here would end the process
    TFontSetUp Fonts;
    Fonts.Wait();
    Fonts.Wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    QFont Sans;
    Sans.setFamilies({QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(QFontInfo(Sans).family(), QStringLiteral("DejaVu Sans"));
}
