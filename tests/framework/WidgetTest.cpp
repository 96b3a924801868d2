// The component layer's widgets on the offscreen platform: labels, pictures, the timer, the
// standard exception display and texts from outside shown as they are.

#include "Cp932Text.h"
#include "ExceptionText.h"
#include "PlainText.h"
#include "TApplication.h"
#include "TForm.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TNotifier.h"
#include "TTimer.h"
#include "TestApplication.h"

#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <QWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The program's application for every test of this executable.
const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Program));

struct FullStopCase {
    const char* name;
    std::string message;
    std::string shown;
};

TEST(StandardExceptionText, AppendsFullStopAfterCharactersThatSortAfterIt) {
    const FullStopCase cases[] = {
        {"word", "Not enough timers available", "Not enough timers available."},
        {"full stop", "Done.", "Done."},
        {"exclamation", "Stop!", "Stop!"},
        {"comma", "a,", "a,"},
        {"hyphen", "a-", "a-"},
        {"space", "a ", "a "},
        {"slash sorts after", "a/", "a/."},
        {"digit", "10054", "10054."},
        {"empty", "", ""},
        {"kanji", "\x90\xda", "\x90\xda."},
        // A trail byte can be any ASCII byte; the whole character decides, not the last byte.
        {"kanji with backslash trail", "\x83\x5c", "\x83\x5c."},
        {"half-width katakana", "\xb1", "\xb1."},
        {"lone lead byte at end", "a\x83", "a\x83."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFullStop(c.message), c.shown) << c.name;
}

TEST(ApplicationTitle, IsFileNameUpToFirstFullStopWithRestLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/marquel", "marquel"},
        {"/opt/MARQUEL.EXE", "Marquel"},
        {"C:\\Tools\\MarQuel.v2.exe", "Marquel"},
        {"marquel", "marquel"},
        {"/x/.hidden", ""},
        {"", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitleFromPath(path), title) << path;
}

QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

TEST(Label, KeepsCaptionBytesAndSizesToIt) {
    QWidget parent;
    TLabel label(&parent);
    const QFontMetrics metrics = label.fontMetrics();
    EXPECT_EQ(label.size(), QSize(metrics.horizontalAdvance(' '), metrics.height()));

    const std::string bytes = "\x82\xa0\xff\x80 A"; // valid kanji, then bytes CP932 lacks
    label.SetCaption(bytes);
    EXPECT_EQ(label.Caption(), bytes);
    EXPECT_GT(label.width(), metrics.horizontalAdvance(' '));

    label.SetCaption("");
    EXPECT_EQ(label.width(), metrics.horizontalAdvance(' '));
}

// A page's giant title: the caption keeps every byte (links are read back from labels), while
// the label measures and draws only the characters that can show.
TEST(Label, KeepsAGiantCaptionWholeAndMeasuresOnlyWhatCanShow) {
    const std::string unit = "\x90\xda"
                             "a"; // two characters in three bytes
    std::string caption;
    while (caption.size() < 7'000'000)
        caption += unit;
    caption.resize(7'000'000);
    QWidget parent;
    TLabel giant(&parent), visible(&parent);
    giant.SetCaption(caption);
    EXPECT_TRUE(giant.Caption() == caption);
    const auto visibleUnits = static_cast<std::size_t>(TLabel::ShownCharacters / 2);
    visible.SetCaption(caption.substr(0, visibleUnits * unit.size()));
    EXPECT_EQ(giant.size(), visible.size());
    EXPECT_EQ(Render(giant), Render(visible));
}

// A set source's titles reach the label as UTF-8 and keep every character; the label's size is
// that of the text itself, so nothing was replaced on the way.
TEST(Label, DrawsUtf8CaptionsWithEveryCharacter) {
    const char16_t* const titles[] = {
        u"Pok\u00e9mon",
        u"\U00020BB7\u91ce\u5bb6",
        u"\u263a\ufe0f",
        u"\U0001F1EF\U0001F1F5",
        u"\ud55c\uad6d\uc5b4",
        u"\u7b80\u4f53\u4e2d\u6587",
        u"\u0645\u0631\u062d\u0628\u0627",
        u"\u301c",
        u"Poke\u0301mon",
    };
    QWidget parent;
    for (const char16_t* title : titles) {
        const QString text = QString::fromUtf16(title);
        SCOPED_TRACE(text.toStdString());
        TLabel label(&parent);
        label.SetCaption(text.toStdString(), TextEncoding::Utf8);
        EXPECT_EQ(label.Caption(), text.toStdString());
        EXPECT_EQ(label.CaptionEncoding(), TextEncoding::Utf8);
        EXPECT_EQ(label.width(), label.fontMetrics().size(Qt::TextSingleLine, text).width());
    }
}

// The same characters drawn from code page 932 and from UTF-8 look the same.
TEST(Label, DrawsBothKindsOfCaptionAlike) {
    QWidget parent;
    TLabel cp932(&parent), utf8(&parent);
    cp932.SetCaption("\x93\xfa\x96\x7b A&&B");
    utf8.SetCaption("\u65e5\u672c A&&B", TextEncoding::Utf8);
    EXPECT_EQ(Render(cp932), Render(utf8));
}

// How much ink an image holds: every pixel's distance from the background, summed.
long long InkOf(const QImage& image, const QColor& background) {
    long long ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ink += std::abs(pixel.red() - background.red()) +
                   std::abs(pixel.green() - background.green()) +
                   std::abs(pixel.blue() - background.blue());
        }
    }
    return ink;
}

// The ink of the text drawn freely, far from any edge.
long long FreeInkOf(const TLabel& label, const QString& text) {
    const QColor background = label.palette().color(QPalette::Window);
    QImage image(label.width() + 40, 80, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(label.palette().color(QPalette::WindowText));
    painter.drawText(QPointF(20, 40), text);
    painter.end();
    return InkOf(image, background);
}

// Glyphs the Japanese face lacks come from the fallback faces, whole: not as "〓", not as the
// empty boxes of a missing glyph, not cut at the label's edges, even where they reach beyond the
// face's 12-pixel line.
TEST(Label, DrawsFallbackGlyphsWhole) {
    QWidget parent;
    QFont face(QStringLiteral("IPAPGothic")); // the window's face, at its 12 pixels
    face.setPixelSize(12);
    parent.setFont(face);
    const auto label = [&parent](const char16_t* text) {
        auto* made = new TLabel(&parent);
        made->SetCaption(QString::fromUtf16(text).toStdString(), TextEncoding::Utf8);
        return made;
    };
    EXPECT_NE(Render(*label(u"\ud55c\uad6d\uc5b4")), Render(*label(u"\u3013\u3013\u3013")));
    EXPECT_NE(Render(*label(u"\ud55c\uad6d\uc5b4")), Render(*label(u"\u0378\u0378\u0378")));
    const char16_t* const tall[] = {u"\ud55c\uad6d\uc5b4", u"\U00020BB7", u"\U0001F600",
                                    u"A\u0302\u0301\u0303g", u"\u0e24\u0e45\u0e29\u0e35"};
    for (const char16_t* text : tall) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        TLabel& shown = *label(text);
        const long long free = FreeInkOf(shown, QString::fromUtf16(text));
        const long long drawn = InkOf(Render(shown), shown.palette().color(QPalette::Window));
        EXPECT_GT(drawn, free * 98 / 100);
        EXPECT_LE(shown.height(), 28); // no further than the next row
    }
}

// Arabic and Hebrew read right to left and start at the label's left edge, as every title does.
TEST(Label, DrawsRightToLeftTitlesFromTheLeftEdge) {
    QWidget parent;
    for (const char16_t* text : {u"\u0645\u0631\u062d\u0628\u0627", u"\u05e9\u05dc\u05d5\u05dd"}) {
        TLabel label(&parent);
        label.SetCaption(QString::fromUtf16(text).toStdString(), TextEncoding::Utf8);
        const QImage image = Render(label);
        const QColor background = label.palette().color(QPalette::Window);
        EXPECT_GT(InkOf(image.copy(0, 0, 4, image.height()), background), 0);
        EXPECT_EQ(label.width(), label.fontMetrics().horizontalAdvance(QString::fromUtf16(text)));
    }
}

// A title wider than its row ends in "…" at the row's edge: the beginning kept (on the right for
// a right-to-left title), never a character cut in two, and more of it shown as the row widens.
TEST(Label, ShortensTitlesWiderThanItsRowBetweenCharacters) {
    const char16_t* const titles[] = {
        u"Government announces a new plan for the regional railway lines",
        u"\u904b\u8ee2\u898b\u5408\u308f\u305b\u304c\u7d9a\u304f\u8def\u7dda\u3067\u5927\u96ea"
        u"\u306e\u5f71\u97ff\u304c\u5e83\u304c\u308b",
        u"\u0627\u0644\u062d\u0643\u0648\u0645\u0629 \u062a\u0639\u0644\u0646 \u062e\u0637\u0629 "
        u"\u062c\u062f\u064a\u062f\u0629 \u0644\u0644\u0633\u0643\u0643 "
        u"\u0627\u0644\u062d\u062f\u064a\u062f\u064a\u0629 "
        u"\u0627\u0644\u062d\u0643\u0648\u0645\u0629 \u062a\u0639\u0644\u0646 \u062e\u0637\u0629",
        u"Poke\u0301mon \U0001F1EF\U0001F1F5 \u65e5\u672c R&&D \u0645\u0631\u062d\u0628\u0627 "
        u"e\u0301e\u0301e\u0301e\u0301",
    };
    QWidget parent;
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12);
    parent.setFont(face);
    for (const char16_t* title : titles) {
        const QString text = QString::fromUtf16(title);
        SCOPED_TRACE(text.toStdString());
        TLabel label(&parent);
        label.SetCaption(text.toStdString(), TextEncoding::Utf8);
        const QString whole = label.DrawnText();
        const int wholeWidth = label.width();
        int lastWidth = 0;
        qsizetype lastKept = 0;
        for (const int most : {60, 61, 62, 63, 97, 181, 220}) {
            label.SetMaxWidth(most);
            const QString drawn = label.DrawnText();
            EXPECT_LE(label.width(), most);
            if (most >= wholeWidth) {
                EXPECT_EQ(drawn, whole);
                continue;
            }
            ASSERT_TRUE(drawn.endsWith(QChar(0x2026))) << most;
            QString kept = drawn.chopped(1);
            // Qt joins a cut Arabic letter to the "…" with a zero width joiner, as it should.
            if (kept.endsWith(QChar(0x200D)))
                kept.chop(1);
            EXPECT_TRUE(whole.startsWith(kept)) << drawn.toStdString();
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
            graphemes.setPosition(kept.size());
            EXPECT_TRUE(graphemes.isAtBoundary()) << most;
            EXPECT_GE(label.width(), lastWidth);
            EXPECT_GE(kept.size(), lastKept);
            lastWidth = label.width();
            lastKept = kept.size();
        }
        label.SetMaxWidth(2000);
        EXPECT_EQ(label.DrawnText(), whole);
        label.SetMaxWidth(0);
        EXPECT_EQ(label.DrawnText(), whole);
    }
}

// The shortened right-to-left title is drawn from the row's right edge, where it begins.
TEST(Label, ShortenedRightToLeftTitleBeginsAtTheRightEdge) {
    QWidget parent;
    TLabel label(&parent);
    label.SetCaption(QString(40, QChar(0x0645)).toStdString(), TextEncoding::Utf8);
    label.SetMaxWidth(100);
    const QImage image = Render(label);
    const QColor background = label.palette().color(QPalette::Window);
    EXPECT_LE(label.width(), 100);
    EXPECT_GT(InkOf(image.copy(label.width() - 4, 0, 4, image.height()), background), 0);
    EXPECT_TRUE(label.DrawnText().isRightToLeft());
}

TEST(Label, AmpersandUnderlinesNextCharacterAndTwoDrawOne) {
    QWidget parent;
    TLabel plain(&parent), marked(&parent), doubled(&parent);
    plain.SetCaption("Ab");
    marked.SetCaption("&Ab");
    doubled.SetCaption("A&&b");
    EXPECT_EQ(marked.size(), plain.size());
    EXPECT_NE(Render(marked), Render(plain)); // the underline
    EXPECT_EQ(doubled.Caption(), "A&&b");
    EXPECT_GT(doubled.width(), plain.width()); // one "&" drawn
}

std::vector<unsigned char> ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

TEST(JpegPicture, DecodesTheRowBulletThroughLibjpeg) {
    const auto jpeg = ReadBytes(QStringLiteral(BULLET_JPEG));
    const QImage picture = DecodeJpeg(jpeg);
    ASSERT_EQ(picture.size(), QSize(19, 19));
    const QColor middle = picture.pixelColor(5, 15);
    EXPECT_GT(middle.red(), 200);                  // orange triangle
    EXPECT_LT(picture.pixelColor(0, 0).red(), 40); // black corner
}

TEST(JpegPicture, RaisesOnDataThatIsNoJpeg) {
    const std::vector<unsigned char> garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2};
    EXPECT_THROW(DecodeJpeg(garbage), Exception);
    EXPECT_THROW(DecodeJpeg({}), Exception);
}

void Click(QWidget& widget, QPoint at, Qt::MouseButton button, QPoint releaseAt) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, releaseAt, widget.mapToGlobal(releaseAt),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

TEST(Picture, ReportsLeftClicksAnywhereInItsBoxOnly) {
    QWidget parent;
    TImage image(&parent);
    image.setGeometry(16, 8, 25, 25);
    int clicks = 0;
    image.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &image);
        ++clicks;
    };
    Click(image, {12, 12}, Qt::LeftButton, {12, 12});
    Click(image, {0, 24}, Qt::LeftButton, {0, 24}); // the margin around the 19 x 19 picture
    EXPECT_EQ(clicks, 2);
    Click(image, {12, 12}, Qt::RightButton, {12, 12});
    Click(image, {12, 12}, Qt::LeftButton, {40, 12}); // released outside
    EXPECT_EQ(clicks, 2);
}

// What a double click brings: press, release, then a double-click event in place of the second
// press, and its release.
void DoubleClick(QWidget& widget, QPoint at) {
    Click(widget, at, Qt::LeftButton, at);
    QMouseEvent secondPress(QEvent::MouseButtonDblClick, at, widget.mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QMouseEvent secondRelease(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &secondPress);
    QApplication::sendEvent(&widget, &secondRelease);
}

TEST(Picture, ReportsADoubleClickAsOneClick) {
    QWidget parent;
    TImage image(&parent);
    image.setGeometry(16, 8, 25, 25);
    int clicks = 0;
    image.OnClick = [&](TObject*) {
        ++clicks;
    };
    DoubleClick(image, {12, 12});
    EXPECT_EQ(clicks, 1);
    Click(image, {12, 12}, Qt::LeftButton, {12, 12});
    EXPECT_EQ(clicks, 2);
}

void Press(QWidget& widget, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &press);
}

// Three pictures in a window, as a form's bullets: the window is activated, so the first has the
// focus as Qt gives it, unmarked.
struct Bullets {
    QWidget window;
    std::array<TImage*, 3> images{};
    std::array<int, 3> clicks{};

    Bullets() {
        for (std::size_t n = 0; n < images.size(); ++n) {
            images[n] = new TImage(&window);
            images[n]->setGeometry(16, 8 + 28 * static_cast<int>(n), 25, 25);
            images[n]->OnClick = [this, n](TObject*) {
                ++clicks[n];
            };
        }
        window.show();
        QApplication::setActiveWindow(&window);
        images[0]->setFocus(Qt::ActiveWindowFocusReason);
    }
    QWidget& Focused() { return *QApplication::focusWidget(); }
};

TEST(Picture, KeysMoveBetweenPicturesAndClickThem) {
    Bullets bullets;
    const QImage unmarked = Render(*bullets.images[0]);
    Press(bullets.Focused(), Qt::Key_Down); // shows where the focus is, moves nothing
    EXPECT_EQ(&bullets.Focused(), bullets.images[0]);
    EXPECT_NE(Render(*bullets.images[0]), unmarked);
    Press(bullets.Focused(), Qt::Key_Down);
    EXPECT_EQ(&bullets.Focused(), bullets.images[1]);
    EXPECT_EQ(Render(*bullets.images[0]), unmarked); // the mark went with the focus
    Press(bullets.Focused(), Qt::Key_Up);
    Press(bullets.Focused(), Qt::Key_Up); // round to the last
    EXPECT_EQ(&bullets.Focused(), bullets.images[2]);
    Press(bullets.Focused(), Qt::Key_Space);
    Press(bullets.Focused(), Qt::Key_Space, true); // a held key repeats: no further click
    Press(bullets.Focused(), Qt::Key_Return);
    EXPECT_EQ(bullets.clicks, (std::array<int, 3>{0, 0, 2}));
}

TEST(Picture, AMouseClickNeitherTakesTheFocusNorMarksIt) {
    Bullets bullets;
    const QImage unmarked = Render(*bullets.images[1]);
    Click(*bullets.images[1], {12, 12}, Qt::LeftButton, {12, 12});
    EXPECT_EQ(bullets.clicks, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(&bullets.Focused(), bullets.images[0]);
    EXPECT_EQ(Render(*bullets.images[0]), Render(*bullets.images[2]));
    EXPECT_EQ(Render(*bullets.images[1]), unmarked);
}

TEST(StandardExceptionDisplay, ShowsMessageWithTitleAndErrorIcon) {
    ErrorBoxWatcher watcher;
    TApplication::Instance().HandleException(EOutOfResources("Not enough timers available"));
    TApplication::Instance().HandleException(EAbort(""));
    ASSERT_TRUE(SpinUntil([&] { return !watcher.Boxes().empty(); }));
    RunPostedWork();
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, "Not enough timers available.");
    EXPECT_EQ(watcher.Boxes()[0].title, "marquel");
    EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Critical);
}

TEST(Timer, KeepsTickingAfterAFailedTickAndShowsOneBoxAtATime) {
    ErrorBoxWatcher watcher;
    int ticks = 0;
    watcher.HoldBoxesWhile([&] { return ticks < 5; });
    QObject owner;
    TTimer timer(&owner);
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        throw Exception("tick failed");
    });
    ASSERT_TRUE(SpinUntil([&] { return ticks >= 5; }));
    EXPECT_EQ(watcher.MostOpenAtOnce(), 1);
    timer.SetEnabled(false);
    RunPostedWork();
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}

// What feeds and servers have sent as titles, reasons and names: a picture from the disk, a
// heading, an escaped entity that a second reading would turn into "<", a link, and a line break
// with a run of blanks.
const QStringList OutsideTexts = {
    QStringLiteral("<img src=\"/tmp/marquel-no-such-picture.png\">"),
    QStringLiteral("<h1>Heading</h1> and the rest"),
    QStringLiteral("&amp;lt;"),
    QStringLiteral("<a href=\"http://example.jp/\">link</a>"),
    QStringLiteral("first line\nsecond  line"),
};

QString FormTooltipFor(const QString& hint) {
    TForm form(&TApplication::Instance());
    form.resize(100, 100);
    form.OnHint = [&hint](QPoint) {
        return hint;
    };
    QHelpEvent help(QEvent::ToolTip, {10, 10}, form.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&form, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

// What a notification server that reads bodies as markup (an XML fragment, as Pango's markup is)
// shows of a body: its text, tags dropped, references read.
QString MarkupBodyShown(const QString& body) {
    QXmlStreamReader markup(QStringLiteral("<markup>") + body + QStringLiteral("</markup>"));
    markup.readNextStartElement();
    const QString text = markup.readElementText(QXmlStreamReader::IncludeChildElements);
    return markup.hasError() ? QStringLiteral("(not markup)") : text;
}

QString BoxTextFor(const QString& message) {
    ErrorBoxWatcher watcher;
    TApplication::Instance().ShowException(Exception(ToCp932(message)));
    return watcher.Boxes().empty() ? QStringLiteral("(no box)")
                                   : ShownText(watcher.Boxes()[0].text, watcher.Boxes()[0].format);
}

TEST(PlainText, EveryPlaceShowsTextsFromOutsideAsTheyAre) {
    for (const QString& text : OutsideTexts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ShownText(FormTooltipFor(text)), text) << "the form's tooltip";
        QWidget widget;
        SetPlainTip(widget, text);
        EXPECT_EQ(ShownText(widget.toolTip()), text) << "a widget's tooltip";
        QLabel label(text);
        ShowAsPlainText(label);
        EXPECT_EQ(ShownText(label.text(), label.textFormat()), text) << "a label";
        EXPECT_EQ(BoxTextFor(text), text + u'.') << "the error box";
        EXPECT_EQ(NotificationBody(text, {QStringLiteral("body")}), text)
            << "a server that reads bodies as plain text";
        EXPECT_EQ(MarkupBodyShown(NotificationBody(
                      text, {QStringLiteral("body"), QStringLiteral("body-markup")})),
                  text)
            << "a server that reads markup in bodies";
    }
    EXPECT_EQ(PlainTipText({}), QString()) << "no text, no tooltip";
}

} // namespace
