// The shipped fonts draw every text of the game without asking for a glyph
// they do not hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "builder_test_support.h"
#include "support/qt_app.h"

namespace {

QStringList& warnings() {
    static QStringList list;
    return list;
}

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings() << text;
}

// Measures and draws texts that hold every pair a ligature may join in each
// family the screens name, bold and not.
void drawLigatureLetters() {
    QStringList texts = {"Captain Rating: 54     Crew Efficiency: 29", "Science Officer", "Shift", "Deflector"};
    for (const QString& first : {QStringLiteral("f"), QStringLiteral("ff")})
        for (char c = 'a'; c <= 'z'; ++c) texts << first + QChar(c);
    for (const char* named : {fonts::kTitle, fonts::kText, fonts::kSansSerif, "Abadi MT Condensed Light",
                              "Lucida Console", "Protege", "Vanguard BdEx BT", "Arial Narrow"})
        for (bool bold : {true, false}) {
            const QFont f = fonts::font(named, 14.25, bold);
            QImage img(400, 40, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            p.setFont(f);
            for (const QString& t : texts) {
                QFontMetricsF(f).horizontalAdvance(t);
                p.drawText(QPointF(2, 30), t);
            }
        }
}

TEST(Fonts, NoFamilyAsksForAGlyphItLacks) {
    ensureQtApp();
    if (!buildertest::haveShippedData()) GTEST_SKIP() << "no shipped data";
    const QDir shipped(widgets::qpath(buildertest::shippedFolder() / "Fonts"));
    ASSERT_TRUE(shipped.exists("Play-Bold.ttf"));
    warnings().clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    // Play's ligatures name glyphs the font does not hold; it shows while the
    // bold face is loaded alone, as the game's first screens meet it.
    QTemporaryDir first;
    QFile::copy(shipped.filePath("Play-Bold.ttf"), QDir(first.path()).filePath("Play-Bold.ttf"));
    fonts::loadShipped(first.path());
    drawLigatureLetters();
    fonts::loadShipped(shipped.path());
    drawLigatureLetters();
    qInstallMessageHandler(before);
    EXPECT_EQ(fonts::family(fonts::kTitle), "Play");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

}  // namespace
