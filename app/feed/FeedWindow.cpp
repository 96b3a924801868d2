#include "FeedWindow.h"

#include "FailureMark.h"
#include "OpenLink.h"
#include "TNotifier.h"
#include "TShape.h"
#include "TitleFace.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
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

} // namespace

FeedWindow::FeedWindow(TForm1& form, bool notify)
    : form_(form), failureMark_(new FailureMark(&form)) {
    PlaceAsRemembered();
    CreateNewMarks();
    SetNotify(notify);
    placeSaver_.setSingleShot(true);
    placeSaver_.setInterval(PlaceSaveDelayMilliseconds);
    connect(&placeSaver_, &QTimer::timeout, this, [this] { RememberPlace(); });
    form_.OnResize = [this](TObject*) {
        FitTitlesToWidth();
        placeSaver_.start();
    };
    form_.OnMove = [this](TObject*) {
        placeSaver_.start();
    };
    form_.OnHint = [this](QPoint point) {
        return HintAt(point);
    };
    form_.OnRowOpened = [this](std::size_t row) {
        Opened(row);
    };
    FitTitlesToWidth();
}

// A place the user set just before the end is kept too.
FeedWindow::~FeedWindow() {
    if (placeSaver_.isActive())
        RememberPlace();
    form_.OnResize = nullptr;
    form_.OnMove = nullptr;
    form_.OnHint = nullptr;
    form_.OnRowOpened = nullptr;
}

void FeedWindow::SetNotify(bool notify) {
    if (notify && notifier_ == nullptr)
        notifier_ = new TNotifier(&form_);
    else if (!notify && notifier_ != nullptr)
        delete std::exchange(notifier_, nullptr);
}

// Called once the stored layout has placed and sized the window: that is the layout's place.
void FeedWindow::PlaceAsRemembered() {
    const WindowPlace layout{form_.pos(), form_.width()};
    form_.setMinimumSize(layout.Width, form_.height());
    form_.setMaximumSize(QWIDGETSIZE_MAX, form_.height());
    const WindowPlace place = PlaceOnScreens(LoadWindowPlace(WindowStatePath()), layout,
                                             WidestScreen(), TitleBarHeight, ScreenAreas());
    form_.move(place.TopLeft);
    form_.resize(place.Width, form_.height());
    savedPlace_ = place;
}

void FeedWindow::CreateNewMarks() {
    const auto images = form_.Images();
    for (std::size_t row = 0; row < newMarks_.size(); ++row) {
        newMarks_[row] = new TShape(&form_);
        newMarks_[row]->setGeometry(MarkLeft, images[row]->y() + MarkTopInBulletBox, MarkSize,
                                    MarkSize);
        newMarks_[row]->SetBrushColor(MarkColor);
        newMarks_[row]->hide();
    }
}

void FeedWindow::FitTitlesToWidth() {
    for (TLabel* title : form_.TitleLabels())
        title->SetMaxWidth(form_.width() - TitleLeft - TitleRightMargin);
}

// Only a place the user can see is worth keeping: not that of a hidden or minimised window.
void FeedWindow::RememberPlace() {
    if (!form_.isVisible() || form_.isMinimized())
        return;
    const WindowPlace place{form_.pos(), form_.width()};
    if (place == savedPlace_)
        return;
    SaveWindowPlace(WindowStatePath(), place);
    savedPlace_ = place;
}

void FeedWindow::Publish(const SourceRows& rows, const std::vector<QString>& sourceNames,
                         bool ofStart) {
    if (ofStart)
        unseen_ = NewHeadlines(); // a late source's rows are the start's: none is new
    HeadlineRows shown;
    NewHeadlines::Keys keys;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        shown[row] = rows[row].Row;
        keys[row] = rows[row].Key;
    }
    form_.ShowRows(std::move(shown));
    const auto titles = form_.TitleLabels();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::optional<std::size_t> source = rows[row].Source;
        facts_[row] = {titles[row]->Text(),
                       source && *source < sourceNames.size() ? sourceNames[*source] : QString(),
                       rows[row].Date, false};
        titles[row]->setFont(TitleFace(titles[row]->Text(), form_.font()));
    }
    const std::vector<std::size_t> brought = unseen_.Published(keys, NewHeadlines::Clock::now());
    ShowRowFacts();
    if (notifier_ && !brought.empty())
        Announce(brought, rows);
}

void FeedWindow::ShowRowFacts() {
    const auto images = form_.Images();
    for (std::size_t row = 0; row < facts_.size(); ++row) {
        facts_[row].New = unseen_.IsNew(row, NewHeadlines::Clock::now());
        newMarks_[row]->setVisible(facts_[row].New);
        images[row]->setAccessibleDescription(RowHint(facts_[row], Now()));
    }
}

void FeedWindow::ShowHealth(const std::vector<NamedHealth>& sources) {
    const QString details = FailingSourcesDetails(sources);
    failureMark_->Show(details);
    form_.setAccessibleDescription(details);
}

// An opened headline has been seen: its new mark goes.
void FeedWindow::Opened(std::size_t row) {
    unseen_.Opened(row);
    ShowRowFacts();
}

QString FeedWindow::HintAt(QPoint point) const {
    const auto titles = form_.TitleLabels();
    const auto images = form_.Images();
    for (std::size_t row = 0; row < titles.size(); ++row) {
        if (images[row]->geometry().contains(point) || titles[row]->geometry().contains(point))
            return RowHint(facts_[row], Now());
    }
    return {};
}

// One headline is named with its source; several are counted, their titles listed. Either way
// the notification's action opens the topmost of them.
void FeedWindow::Announce(const std::vector<std::size_t>& rows, const SourceRows& published) {
    const RowFacts& first = facts_[rows.front()];
    QStringList titles;
    for (const std::size_t row : rows)
        titles << facts_[row].Title;
    const QString summary =
        rows.size() == 1
            ? first.Source
            : QCoreApplication::translate("TForm1", "%n new headlines", nullptr, int(rows.size()));
    const std::string link = published[rows.front()].Row.Link;
    notifier_->Show(summary, titles.join(u'\n'), [link] { OpenLink(link); });
}
