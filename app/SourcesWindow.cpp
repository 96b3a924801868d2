// The window with sources set: titles shortened to a window the user may widen, a tooltip and a
// description for each row, marks on new headlines and their notification, and the window's
// place remembered across runs. The compiled-in page's window keeps its stored layout.

#include "OpenLink.h"
#include "SourceRefresh.h"
#include "TitleFace.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {

constexpr int TitleLeft = 48;
constexpr int TitleRightMargin = 4;
// Left of the bullet, centred on its row, clear of the title.
constexpr int MarkLeft = 5;
constexpr int MarkSize = 7;
constexpr int MarkTopInBulletBox = 9;
constexpr QColor MarkColor(0, 230, 118);
// Saved once the user has stopped dragging for this long, not at every step of the drag.
constexpr int PlaceSaveDelayMilliseconds = 500;
// The part of the frame above the client area that the user grabs, as most window managers
// draw it; only to tell whether a remembered place can still be reached.
constexpr int TitleBarHeight = 24;

std::chrono::sys_seconds Now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->geometry();
    return areas;
}

int WidestScreen() {
    int widest = 0;
    for (const QRect& area : ScreenAreas())
        widest = std::max(widest, area.width());
    return widest;
}

ItemTime DateOf(const SourceRefresh& source, const std::string& title, const std::string& link) {
    if (!source.Items())
        return std::nullopt;
    for (const CachedRow& item : *source.Items()) {
        if (item.Title == title && item.Link == link)
            return item.Date;
    }
    return std::nullopt;
}

// A link that other sources give too is ranked at the newest date any of them gives it, and so
// its age is told.
ItemTime NewestDateOf(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                      const std::string& link, ItemTime date) {
    for (const std::unique_ptr<SourceRefresh>& source : sources) {
        if (link.empty() || !source->Items())
            continue;
        for (const CachedRow& item : *source->Items())
            if (item.Link == link && item.Date && (!date || *item.Date > *date))
                date = item.Date;
    }
    return date;
}

} // namespace

void TForm1::SetNotify(bool Notify) {
    if (Notify && Notifier == nullptr)
        Notifier = new TNotifier(this);
    else if (!Notify && Notifier != nullptr)
        delete std::exchange(Notifier, nullptr);
}

void TForm1::LoadSourcesLayout(bool notify) {
    PlaceAsRemembered();
    CreateNewMarks();
    SetNotify(notify);
    PlaceSaver = new QTimer(this);
    PlaceSaver->setSingleShot(true);
    PlaceSaver->setInterval(PlaceSaveDelayMilliseconds);
    QObject::connect(PlaceSaver, &QTimer::timeout, this, [this] { RememberPlace(); });
    OnResize = [this](TObject*) {
        FitTitlesToWidth();
        PlaceSaver->start();
    };
    OnMove = [this](TObject*) {
        PlaceSaver->start();
    };
    FitTitlesToWidth();
}

// Called once the stored layout has placed and sized the window: that is the layout's place.
void TForm1::PlaceAsRemembered() {
    const WindowPlace layout{pos(), width()};
    setMinimumSize(layout.Width, height());
    setMaximumSize(QWIDGETSIZE_MAX, height());
    const WindowPlace place = PlaceOnScreens(LoadWindowPlace(WindowStatePath()), layout,
                                             WidestScreen(), TitleBarHeight, ScreenAreas());
    move(place.TopLeft);
    resize(place.Width, height());
    SavedPlace = place;
}

void TForm1::CreateNewMarks() {
    const auto images = Images();
    for (std::size_t row = 0; row < NewMarks.size(); ++row) {
        NewMarks[row] = new TShape(this);
        NewMarks[row]->setGeometry(MarkLeft, images[row]->y() + MarkTopInBulletBox, MarkSize,
                                   MarkSize);
        NewMarks[row]->SetBrushColor(MarkColor);
        NewMarks[row]->hide();
    }
}

void TForm1::FitTitlesToWidth() {
    for (TLabel* title : TitleLabels())
        title->SetMaxWidth(width() - TitleLeft - TitleRightMargin);
}

// Only a place the user can see is worth keeping: not that of a hidden or minimised window.
void TForm1::RememberPlace() {
    if (!isVisible() || isMinimized())
        return;
    const WindowPlace place{pos(), width()};
    if (place == SavedPlace)
        return;
    SaveWindowPlace(WindowStatePath(), place);
    SavedPlace = place;
}

RowFacts TForm1::FactsOf(std::size_t row, std::optional<std::size_t> source) const {
    const TLabel& title = *TitleLabels()[row];
    RowFacts facts{title.Text(), {}, std::nullopt, false};
    if (!source || *source >= SourceRefreshes.size())
        return facts;
    const SourceRefresh& from = *SourceRefreshes[*source];
    facts.Source = SourceName(from.FeedTitle(), from.Address());
    const std::string& link = LinkLabels()[row]->Caption();
    facts.Date = NewestDateOf(SourceRefreshes, link, DateOf(from, title.Caption(), link));
    return facts;
}

void TForm1::RowsPublished(const RowSources& sources, bool ofStart) {
    if (ofStart)
        Unseen = NewHeadlines(); // a late source's rows are the start's: none is new
    const auto titles = TitleLabels();
    const auto links = LinkLabels();
    NewHeadlines::Keys keys;
    for (std::size_t row = 0; row < keys.size(); ++row) {
        keys[row] = links[row]->Caption().empty() ? titles[row]->Caption() : links[row]->Caption();
        Facts[row] = FactsOf(row, sources[row]);
        titles[row]->setFont(TitleFace(titles[row]->Text(), font()));
    }
    const std::vector<std::size_t> brought = Unseen.Published(keys, NewHeadlines::Clock::now());
    ShowRowFacts();
    if (Notifier && !brought.empty())
        Announce(brought);
}

void TForm1::ShowRowFacts() {
    const auto images = Images();
    for (std::size_t row = 0; row < Facts.size(); ++row) {
        Facts[row].New = Unseen.IsNew(row, NewHeadlines::Clock::now());
        if (NewMarks[row])
            NewMarks[row]->setVisible(Facts[row].New);
        images[row]->setAccessibleDescription(RowHint(Facts[row], Now()));
    }
}

// A row whose title is no longer the one published (the connection message written over it)
// says only what it shows.
QString TForm1::HintAt(QPoint point) const {
    const auto titles = TitleLabels();
    const auto images = Images();
    for (std::size_t row = 0; row < titles.size(); ++row) {
        if (!images[row]->geometry().contains(point) && !titles[row]->geometry().contains(point))
            continue;
        RowFacts facts = Facts[row];
        if (facts.Title != titles[row]->Text())
            facts = {titles[row]->Text(), {}, std::nullopt, false};
        return RowHint(facts, Now());
    }
    return {};
}

// One headline is named with its source; several are counted, their titles listed. Either way
// the notification's action opens the topmost of them.
void TForm1::Announce(const std::vector<std::size_t>& rows) {
    const RowFacts& first = Facts[rows.front()];
    QStringList titles;
    for (const std::size_t row : rows)
        titles << Facts[row].Title;
    const QString summary =
        rows.size() == 1
            ? first.Source
            : QCoreApplication::translate("TForm1", "%n new headlines", nullptr, int(rows.size()));
    const std::string link = LinkLabels()[rows.front()]->Caption();
    Notifier->Show(summary, titles.join(u'\n'), [link] { OpenLink(link); });
}
