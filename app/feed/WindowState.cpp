/*
 * Keeps the window's place across runs as a small JSON object with the keys x, y and width. The
 * path comes from the environment, with the same fallback the header names. Loading accepts the
 * place only when all three keys hold whole numbers. Saving creates the folder, then writes the
 * file whole. PlaceOnScreens takes the optional that a load returns, so a missing or damaged file
 * leads to the layout's place.
 */
#include "WindowState.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Far more than the few numbers a state file holds: a bigger file is not read.
constexpr qint64 MaxStateFileBytes = 4096;

// The fallback 0.5 is itself fractional, and isDouble must also hold, so a missing or non-numeric
// key gives none. For example, 3.0 gives 3, while 3.5 or 2e6 give none.
std::optional<int> WholeNumber(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != double(int(number)) || number < -1e6 || number > 1e6)
        return std::nullopt;
    return int(number);
}

} // namespace

// A relative XDG_STATE_HOME is ignored like an unset one, as the XDG base directory specification
// asks.
QString WindowStatePath() {
    QString home = qEnvironmentVariable("XDG_STATE_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/state");
    return home + QStringLiteral("/marquel/window.json");
}

// The isFile test turns away directories and other non-regular paths. Only the first
// MaxStateFileBytes are read, so a longer file is cut off, fails to parse, yields an empty object
// and so gives none.
std::optional<WindowPlace> LoadWindowPlace(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(MaxStateFileBytes)).object();
    const std::optional<int> x = WholeNumber(object, "x");
    const std::optional<int> y = WholeNumber(object, "y");
    const std::optional<int> width = WholeNumber(object, "width");
    if (!x || !y || !width)
        return std::nullopt;
    return WindowPlace{QPoint(*x, *y), *width};
}

// A place that cannot be written (a full disk) is simply not remembered: the last one stays.
void SaveWindowPlace(const QString& path, const WindowPlace& place) {
    // mkpath builds the folder chain on the first save. The reason WriteFileWhole leaves in why
    // goes unused.
    QDir().mkpath(QFileInfo(path).path());
    const QJsonObject object{
        {"x", place.TopLeft.x()}, {"y", place.TopLeft.y()}, {"width", place.Width}};
    std::string why;
    WriteFileWhole(QFile::encodeName(path).toStdString(),
                   QJsonDocument(object).toJson().toStdString(), why);
}

WindowPlace PlaceOnScreens(const std::optional<WindowPlace>& remembered, const WindowPlace& layout,
                           int widest, int titleHeight, const QList<QRect>& screens) {
    if (!remembered)
        return layout;
    // The width is clamped between the layout's width and the larger of widest and that width, so
    // it never drops below the layout's. With layout 229 and widest 300, a remembered 150 gives
    // 229 and 400 gives 300.
    const int width = std::clamp(remembered->Width, layout.Width, std::max(widest, layout.Width));
    // The point tested is the title bar's middle at the clamped width. For example, top-left (100,
    // 50), width 229 and a title 20 high give (214, 60).
    const QPoint titleMiddle = remembered->TopLeft + QPoint(width / 2, titleHeight / 2);
    const bool reachable = std::ranges::any_of(
        screens, [&titleMiddle](const QRect& screen) { return screen.contains(titleMiddle); });
    // Only the position falls back; the clamped width is kept. With an empty screen list nothing
    // is reachable, so the layout's position is used.
    return {reachable ? remembered->TopLeft : layout.TopLeft, width};
}
