// The notification-area icon's pieces that need no tray: which activations restore the program,
// and the image list its picture comes from (offscreen platform).

#include "TApplication.h"
#include "TImageList.h"
#include "TestApplication.h"
#include "TrayActivation.h"

#include <gtest/gtest.h>

namespace {

struct ActivationCase {
    const char* name;
    QSystemTrayIcon::ActivationReason reason;
    bool embedded;
    bool restores;
};

TEST(TrayActivation, OnlyADoubleClickOrAStatusNotifierActivationRestores) {
    const ActivationCase cases[] = {
        // Embedded icons restore from the double clicks on their own window, for every button.
        {"XEmbed left single click", QSystemTrayIcon::Trigger, true, false},
        {"XEmbed left double click", QSystemTrayIcon::DoubleClick, true, false},
        {"XEmbed right click", QSystemTrayIcon::Context, true, false},
        {"XEmbed middle click", QSystemTrayIcon::MiddleClick, true, false},
        {"StatusNotifier activation", QSystemTrayIcon::Trigger, false, true},
        {"StatusNotifier context request", QSystemTrayIcon::Context, false, false},
        {"StatusNotifier secondary activation", QSystemTrayIcon::MiddleClick, false, false},
        {"StatusNotifier double click", QSystemTrayIcon::DoubleClick, false, true},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestoresOnActivation(c.reason, c.embedded), c.restores);
    }
}

TEST(TImageList, HandsOutItsPicturesByIndexAndNothingElse) {
    TImageList list(nullptr);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(8, 8, qRgba(0, 160, 60, 255));
    EXPECT_EQ(list.Add(picture), 0);
    EXPECT_EQ(list.Count(), 1);
    const QImage back = list.GetIcon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(back.pixel(8, 8), qRgba(0, 160, 60, 255));
    EXPECT_TRUE(list.GetIcon(1).isNull());
    EXPECT_TRUE(list.GetIcon(-1).isNull());
}

} // namespace
