/*
 * Builds a list with one row per source, showing the address without its password while the row's
 * data keeps it whole. Adding by hand or by OPML import checks for duplicates and MaxSourceCount
 * and reports through one message label. UpdateButtons re-derives every button's enabled state
 * after each change. OK hands the sources, interval and notify choice to Apply, and the dialog
 * closes only on an empty reason.
 */
#include "SourcesDialog.h"

#include "Cp932Text.h"
#include "HttpUrl.h"
#include "Opml.h"
#include "PlainText.h"
#include "PrivateFolder.h"
#include "SourceChoice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Column order matches the header labels of BuildLayout; the address column also holds the full
// address as Qt::UserRole data.
enum Column { TitleColumn, AddressColumn, RefreshedColumn, StatusColumn };

// The accessible name is given apart from the text, so screen readers get the label without its &
// mnemonic marker.
QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(name);
    return button;
}

QLabel* Buddy(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

SourcesDialog::SourcesDialog(const std::vector<SourceListing>& sources, const FeedSetup& current,
                             Apply apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
    // The widgets must exist before rows are added; Connect comes after the rows, so no AddRow's
    // setCurrentItem calls UpdateButtons, which runs once at the end.
    BuildLayout();
    for (const SourceListing& source : sources)
        AddRow(source);
    interval_->setValue(current.IntervalMinutes);
    notify_->setChecked(current.Notify);
    Connect();
    UpdateButtons();
}

void SourcesDialog::BuildLayout() {
    setWindowTitle(tr("Marquel Sources"));
    introduction_ = new QLabel(this);
    ShowAsPlainText(*introduction_);
    introduction_->setWordWrap(true);
    // Hidden until SetIntroduction gives it text, so it takes no room otherwise.
    introduction_->hide();
    list_ = new QTreeWidget(this);
    list_->setAccessibleName(tr("Sources"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("Title"), tr("Address"), tr("Last refreshed"), tr("Status")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    address_ = new QLineEdit(this);
    address_->setAccessibleName(tr("Address of a feed or of a page that names one"));
    reason_ = new QLabel(this);
    reason_->setAccessibleName(tr("Message"));
    ShowAsPlainText(*reason_); // it echoes addresses, file names and what a file holds
    reason_->setWordWrap(true);
    interval_ = new QSpinBox(this);
    interval_->setRange(1, MaxIntervalMinutes);
    interval_->setSuffix(tr(" min"));
    interval_->setAccessibleName(tr("Refresh every, in minutes"));
    notify_ = new QCheckBox(tr("&Notify of new headlines"), this);
    notify_->setAccessibleName(tr("Notify of new headlines"));
    add_ = Button(tr("&Add"), tr("Add"), this);
    remove_ = Button(tr("Re&move"), tr("Remove"), this);
    up_ = Button(tr("Move &up"), tr("Move up"), this);
    down_ = Button(tr("Move &down"), tr("Move down"), this);
    import_ = Button(tr("&Import OPML…"), tr("Import OPML…"), this);
    export_ = Button(tr("E&xport OPML…"), tr("Export OPML…"), this);

    auto* listButtons = new QVBoxLayout;
    // Add is not in this column: it sits beside the address field, since it acts on the typed
    // text, not the list.
    for (QPushButton* button : {remove_, up_, down_, import_, export_})
        listButtons->addWidget(button);
    listButtons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(Buddy(tr("&Sources:"), list_, this), 0, 0, 1, 2);
    grid->addWidget(list_, 1, 0, 1, 2);
    grid->addLayout(listButtons, 1, 2);
    grid->addWidget(Buddy(tr("Add&ress:"), address_, this), 2, 0);
    grid->addWidget(address_, 2, 1);
    grid->addWidget(add_, 2, 2);
    grid->addWidget(reason_, 3, 1, 1, 2);
    grid->addWidget(Buddy(tr("Refresh &every:"), interval_, this), 4, 0);
    grid->addWidget(interval_, 4, 1, Qt::AlignLeft);
    grid->addWidget(notify_, 5, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so UpdateButtons can disable OK while the list is empty.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // accepted goes to Accept, not straight to accept, so Apply can refuse the setup and keep the
    // dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introduction_);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Tab goes through the dialog as it reads: the list and what acts on it, then the new address.
    const QList<QWidget*> order = {
        list_,    remove_, up_,       down_,   import_, export_,
        address_, add_,    interval_, notify_, ok_,     buttons->button(QDialogButtonBox::Cancel)};
    // Each pair chains one widget after the one before it, so the list's order becomes the Tab
    // order.
    for (qsizetype n = 1; n < order.size(); ++n)
        setTabOrder(order[n - 1], order[n]);
    resize(640, 360);
}

void SourcesDialog::Connect() {
    // AddAddress gets the raw text and validates it through SourceUrl.
    connect(add_, &QPushButton::clicked, this, [this] { AddAddress(address_->text()); });
    // Lets eventFilter see the field's key presses.
    address_->installEventFilter(this);
    connect(address_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveCurrent(); });
    connect(up_, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(import_, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("Import OPML"), QString(), tr("OPML files (*.opml *.xml);;All files (*)"));
        if (!path.isEmpty())
            ImportOpml(path);
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Export OPML"), QStringLiteral("marquel.opml"), tr("OPML files (*.opml)"));
        if (!path.isEmpty())
            ExportOpml(path);
    });
}

// Return in a filled address field adds the address rather than closing the dialog.
bool SourcesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Any other object or event, or a blank field, gets the default handling.
    if (watched != address_ || event->type() != QEvent::KeyPress ||
        address_->text().trimmed().isEmpty())
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    AddAddress(address_->text());
    // Returning true consumes the key, so nothing else acts on it.
    return true;
}

void SourcesDialog::SetIntroduction(const QString& text) {
    introduction_->setText(text);
    introduction_->setVisible(!text.isEmpty());
}

std::vector<std::string> SourcesDialog::Sources() const {
    std::vector<std::string> sources;
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        sources.push_back(
            list_->topLevelItem(row)->data(AddressColumn, Qt::UserRole).toString().toStdString());
    return sources;
}

void SourcesDialog::AddRow(const SourceListing& source) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(TitleColumn, source.Title);
    // Shown without its password; kept whole for OK.
    item->setText(AddressColumn, QString::fromStdString(WithoutPassword(source.Address)));
    item->setData(AddressColumn, Qt::UserRole, QString::fromStdString(source.Address));
    // An invalid LastSuccess, as for every row added in this dialog, reads "not yet".
    item->setText(RefreshedColumn,
                  source.LastSuccess.isValid()
                      ? QLocale().toString(source.LastSuccess, QLocale::ShortFormat)
                      : tr("not yet"));
    item->setText(StatusColumn, source.Status);
    // Each added row becomes current: after construction the last source is selected, after Add
    // the new one.
    list_->setCurrentItem(item);
}

void SourcesDialog::AddAddress(const QString& text) {
    const std::optional<std::string> url = SourceUrl(text);
    const std::vector<std::string> sources = Sources();
    // Checks run in order: malformed, then duplicate, then the limit; a duplicate typed while the
    // list is full is reported as a duplicate.
    if (!url)
        return Say(tr("Not added: \"%1\" is not an absolute http or https address.").arg(text));
    if (std::ranges::find(sources, *url) != sources.end())
        return Say(tr("Not added: %1 is in the list already.").arg(QString::fromStdString(*url)));
    if (sources.size() >= MaxSourceCount)
        return Say(tr("Not added: at most %1 sources can be set.").arg(MaxSourceCount));
    // A new row has no title, reads "not yet" and has an empty status.
    AddRow({*url, {}, {}, {}});
    address_->clear();
    Say({});
    UpdateButtons();
}

void SourcesDialog::RemoveCurrent() {
    delete list_->currentItem();
    UpdateButtons();
}

void SourcesDialog::MoveCurrent(int step) {
    QTreeWidgetItem* item = list_->currentItem();
    // With no current item the index is -1, which the null check catches first. From row 0, step
    // -1 gives -1 and returns; from the last row, step 1 reaches the count and returns.
    const int row = list_->indexOfTopLevelItem(item);
    if (item == nullptr || row + step < 0 || row + step >= list_->topLevelItemCount())
        return;
    // Take and reinsert move the same item; making it current again keeps the selection on the
    // moved row.
    list_->takeTopLevelItem(row);
    list_->insertTopLevelItem(row + step, item);
    list_->setCurrentItem(item);
}

void SourcesDialog::ImportOpml(const QString& path) {
    const OpmlReading reading = ReadOpmlFile(path);
    if (!reading.Error.isEmpty())
        return Say(reading.Error);
    // A local copy grows with each added address, so duplicates inside the file and the limit also
    // count the ones just imported.
    std::vector<std::string> sources = Sources();
    // leftOut starts from reading.LeftOut. Example: with room for 2 and 5 new addresses in the
    // file, 2 are added and 3 more are counted as left out.
    std::size_t added = 0, leftOut = reading.LeftOut;
    for (const std::string& source : reading.Sources) {
        if (std::ranges::find(sources, source) != sources.end())
            continue;
        if (sources.size() >= MaxSourceCount) {
            ++leftOut;
            continue;
        }
        sources.push_back(source);
        AddRow({source, {}, {}, {}});
        ++added;
    }
    QString message = tr("Imported %n source(s).", nullptr, static_cast<int>(added));
    if (leftOut > 0)
        message += u' ' + tr("%n more left out: at most %1 sources can be set.", nullptr,
                             static_cast<int>(leftOut))
                              .arg(MaxSourceCount);
    if (reading.NotWebUrls > 0)
        message += u' ' + tr("%n address(es) skipped: not http or https.", nullptr,
                             static_cast<int>(reading.NotWebUrls));
    if (!reading.PrivateAddresses.empty())
        message += u' ' + PrivateAddressesLeftOut(reading.PrivateAddresses);
    // One message replaces any earlier one, summing up the import, the overflow, the skipped
    // non-web addresses and any private ones.
    Say(message);
    UpdateButtons();
}

void SourcesDialog::ExportOpml(const QString& path) {
    // Titles are read in list order, so each matches the address at the same index of Sources.
    std::vector<QString> titles;
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        titles.push_back(list_->topLevelItem(row)->text(TitleColumn));
    bool passwordLeftOut = false;
    // ExportedOpml reports through passwordLeftOut whether it left passwords out, which adds a
    // sentence to the message.
    const QByteArray document = ExportedOpml(Sources(), titles, passwordLeftOut);
    std::string why;
    // The path goes to WriteFileWhole in the local file-name encoding; on failure, why holds the
    // reason, turned into text by FromCp932.
    if (!WriteFileWhole(QFile::encodeName(path).toStdString(), document.toStdString(), why))
        return Say(tr("%1 cannot be written: %2").arg(path, FromCp932(why)));
    QString message =
        tr("Exported %n source(s) to %1.", nullptr, static_cast<int>(titles.size())).arg(path);
    if (passwordLeftOut)
        message += u' ' + tr("Passwords are left out; ~/.netrc can hold them.");
    Say(message);
}

void SourcesDialog::Accept() {
    // A non-empty reason leaves the dialog open with it shown, so the user can change the setup
    // and press OK again.
    if (const QString why = apply_({Sources(), interval_->value(), notify_->isChecked()});
        !why.isEmpty())
        return Say(why);
    accept();
}

void SourcesDialog::Say(const QString& text) {
    reason_->setText(text);
}

void SourcesDialog::UpdateButtons() {
    const bool any = list_->currentItem() != nullptr;
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    remove_->setEnabled(any);
    up_->setEnabled(any && row > 0);
    // Example: with 3 rows and row 2 current, 2 + 1 is not below 3, so Move down is disabled.
    down_->setEnabled(any && row + 1 < list_->topLevelItemCount());
    export_->setEnabled(list_->topLevelItemCount() > 0);
    add_->setEnabled(!address_->text().trimmed().isEmpty());
    // Feed mode needs a source; going back to the compiled-in page is a restart without any.
    ok_->setEnabled(list_->topLevelItemCount() > 0);
}
