#pragma once

// The Sources dialog of feed mode: the set sources in order with what is known of each, and the
// controls to add, remove and order them, to import and export OPML, to set the interval and
// whether new headlines raise a notification.
// Every control carries a name for screen readers and is reached by Tab and its mnemonic.

#include "SettingsFile.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

struct SourceListing {
    std::string Address;   // as the user set it, with any login: OK keeps it so
    QString Title;         // the feed's own title; empty while not known
    QDateTime LastSuccess; // invalid before the first good answer
    QString Status;        // what the source's last refresh said; empty when nothing to say
};

class SourcesDialog : public QDialog {
    Q_OBJECT

public:
    // Apply is called on OK with the chosen setup (at least one source); it returns why it could
    // not be kept, or nothing, which closes the dialog.
    using Apply = std::function<QString(const FeedSetup&)>;

    // The listed sources with the interval and notifications of `current`, whose own sources
    // are not read.
    SourcesDialog(const std::vector<SourceListing>& sources, const FeedSetup& current, Apply apply,
                  QWidget* parent = nullptr);

    // A sentence above the list, for the first run.
    void SetIntroduction(const QString& text);
    // The sources as the user set them, logins included.
    std::vector<std::string> Sources() const;

    void AddAddress(const QString& text);
    void ImportOpml(const QString& path);
    void ExportOpml(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void Connect();
    void AddRow(const SourceListing& source);
    void MoveCurrent(int step);
    void RemoveCurrent();
    void Accept();
    void Say(const QString& text);
    void UpdateButtons();

    Apply apply_;
    QLabel* introduction_;
    QTreeWidget* list_;
    QLineEdit* address_;
    QLabel* reason_;
    QPushButton *add_, *remove_, *up_, *down_, *import_, *export_, *ok_;
    QSpinBox* interval_;
    QCheckBox* notify_;
};
