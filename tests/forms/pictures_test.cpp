// The program's PNG pictures: read as the toolkit reads any picture, but without loading the
// picture-format plug-ins.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "Pictures.h"

namespace {

// A 4 x 3 RGBA picture: every pixel another colour, with opaque, translucent and clear ones.
const QByteArray SmallPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00"
    "\x00\x03\x08\x06\x00\x00\x00\xb4\xf4\xae\xc6\x00\x00\x00\x36\x49\x44\x41\x54\x78\xda\x63"
    "\xf8\xcf\xc0\xf0\x1f\x08\x1b\xc0\xd4\xff\xff\x0e\x0c\x5c\x22\x72\x27\x4e\xa4\x18\x01\xc5"
    "\x19\x18\x1b\x1a\x1a\xfe\x33\x30\x32\x31\xb3\xfc\xfa\xf0\x2c\xd9\xc6\x2d\xe0\x7f\x14\x43"
    "\xd4\x2a\x00\x02\x86\x14\x07\x87\x88\x4d\x6e\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82",
    111);

std::string WriteFile(const QTemporaryDir& Dir, const char* Name, const QByteArray& Bytes) {
    const QString Path = Dir.filePath(QString::fromLatin1(Name));
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) return {};
    return Path.toStdString();
}

// Whether a picture-format plug-in is loaded into this process.
bool FormatPluginLoaded() {
    std::ifstream Maps("/proc/self/maps");
    std::stringstream Text;
    Text << Maps.rdbuf();
    return Text.str().find("/imageformats/") != std::string::npos;
}

}  // namespace

TEST(Pictures, ThePixelsAreTheToolkitsOwn) {
    QTemporaryDir Dir;
    const std::string Path = WriteFile(Dir, "small.png", SmallPng);
    ASSERT_FALSE(Path.empty());
    const QPixmap Ours = LoadPngPicture(Path.c_str());
    const QPixmap Toolkits(QString::fromStdString(Path));
    ASSERT_FALSE(Toolkits.isNull());
    EXPECT_EQ(Ours.size(), QSize(4, 3));
    EXPECT_EQ(Ours.devicePixelRatio(), Toolkits.devicePixelRatio());
    EXPECT_EQ(Ours.hasAlphaChannel(), Toolkits.hasAlphaChannel());
    EXPECT_EQ(Ours.toImage(), Toolkits.toImage());
    // The translucent pixel keeps its alpha.
    EXPECT_EQ(Ours.toImage().pixelColor(1, 0).alpha(), 128);
}

TEST(Pictures, WhatIsNoPngGivesNoPicture) {
    QTemporaryDir Dir;
    const std::string Text = WriteFile(Dir, "text.png", QByteArray("not a picture\n"));
    const std::string Cut = WriteFile(Dir, "cut.png", SmallPng.left(40));
    ASSERT_FALSE(Text.empty());
    ASSERT_FALSE(Cut.empty());
    const std::string Missing = Dir.filePath(QStringLiteral("missing.png")).toStdString();
    for (const std::string& Path : {Text, Cut, Missing})
        EXPECT_TRUE(LoadPngPicture(Path.c_str()).isNull()) << Path;
}

// In a process of its own, where nothing has read a picture yet: reading one of ours loads no
// format plug-in, and reading it the toolkit's usual way afterwards does (so the check sees them).
TEST(PicturesDeathTest, ReadingOneLoadsNoFormatPlugin) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto ReadInFreshProcess = [] {
        if (FormatPluginLoaded()) std::_Exit(2);
        QTemporaryDir Dir;
        const std::string Path = WriteFile(Dir, "small.png", SmallPng);
        if (LoadPngPicture(Path.c_str()).isNull()) std::_Exit(3);
        if (FormatPluginLoaded()) std::_Exit(1);
        if (QPixmap(QString::fromStdString(Path)).isNull()) std::_Exit(3);
        std::_Exit(FormatPluginLoaded() ? 0 : 4);
    };
    EXPECT_EXIT(ReadInFreshProcess(), testing::ExitedWithCode(0), "");
}
