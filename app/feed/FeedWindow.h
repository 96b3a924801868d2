#pragma once

// What feed mode adds to the form's window: titles shortened to a window the user may widen, a
// tooltip and a description for each row, marks on new headlines and their notification, the
// mark of failing sources, and the window's place remembered across runs. The compiled-in page's
// window keeps its stored layout and has none of it.

#include "FailingSources.h"
#include "NewHeadlines.h"
#include "RowHints.h"
#include "SourcesRun.h"
#include "WindowState.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <vector>

class FailureMark;
class TForm1;
class TNotifier;
class TShape;

class FeedWindow : public QObject {
public:
    // Places `form` where the user left it and gives it the marks; `notify`: new headlines raise
    // a desktop notification.
    FeedWindow(TForm1& form, bool notify);
    ~FeedWindow() override;

    // Shows the rows, `sourceNames` naming each row's source; rows of a start bring nothing new.
    void Publish(const SourceRows& rows, const std::vector<QString>& sourceNames, bool ofStart);
    // The new marks and the rows' descriptions as of now: marks run out and ages grow.
    void ShowRowFacts();
    // The failing sources in the mark and the window's accessible description.
    void ShowHealth(const std::vector<NamedHealth>& sources);
    void SetNotify(bool notify);

private:
    void PlaceAsRemembered();
    void CreateNewMarks();
    void FitTitlesToWidth();
    void RememberPlace();
    QString HintAt(QPoint point) const;
    void Opened(std::size_t row);
    void Announce(const std::vector<std::size_t>& rows, const SourceRows& published);

    TForm1& form_;
    std::array<RowFacts, HeadlineRowCount> facts_;
    std::array<TShape*, HeadlineRowCount> newMarks_{};
    NewHeadlines unseen_;
    FailureMark* failureMark_;
    TNotifier* notifier_ = nullptr;
    QTimer placeSaver_;
    WindowPlace savedPlace_;
};
