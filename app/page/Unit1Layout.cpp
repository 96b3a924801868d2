// The form's stored layout, as data: components in creation order with their positions, sizes,
// colours and event bindings. Numbers are for 96 dots per inch; Qt's high-DPI scaling applies the
// ratio of the display's dots per inch to all of them and to the font together, which is what
// scaling by the ratio of the new text height to 12 pixels amounts to.

#include "Pictures.h"
#include "RefreshInterval.h"
#include "Unit1.h"

#include <QFont>

namespace {

const QString FormFontFace = QString::fromUtf8("ＭＳ Ｐゴシック");
constexpr int FormFontPixels = 12;
constexpr QColor TitleColor(255, 255, 0); // clYellow

struct LabelEntry {
    TLabel* TForm1::*label;
    int left;
    int top;
    bool title;
};

// Link labels first: controls are painted in creation order, so each title, drawn later, covers
// its row's invisible link label with its own opaque background.
constexpr LabelEntry LabelLayout[] = {
    {&TForm1::Label8, 96, 16, false},   {&TForm1::Label9, 96, 44, false},
    {&TForm1::Label10, 96, 72, false},  {&TForm1::Label11, 96, 100, false},
    {&TForm1::Label12, 96, 128, false}, {&TForm1::Label13, 96, 156, false},
    {&TForm1::Label14, 96, 184, false}, {&TForm1::Label1, 48, 16, true},
    {&TForm1::Label2, 48, 44, true},    {&TForm1::Label3, 48, 72, true},
    {&TForm1::Label4, 48, 100, true},   {&TForm1::Label5, 48, 128, true},
    {&TForm1::Label6, 48, 156, true},   {&TForm1::Label7, 48, 184, true},
};

struct ImageEntry {
    TImage* TForm1::*image;
    int top;
    std::int32_t row;
};

constexpr int ImageLeft = 16;
constexpr int ImageSize = 25;
constexpr ImageEntry ImageLayout[] = {
    {&TForm1::Image1, 8, 1},   {&TForm1::Image2, 36, 2},  {&TForm1::Image3, 64, 3},
    {&TForm1::Image4, 92, 4},  {&TForm1::Image5, 120, 5}, {&TForm1::Image6, 148, 6},
    {&TForm1::Image7, 176, 7},
};

QFont FormFont() {
    // Debian has no such face; IPAPGothic is drawn to the same metrics.
    QFont::insertSubstitutions(FormFontFace,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont font(FormFontFace);
    font.setPixelSize(FormFontPixels);
    return font;
}

void ApplyWindowSettings(TForm1& form) {
    form.setWindowTitle(QStringLiteral("Marquel"));
    form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    form.setFixedSize(229, 206);
    form.move(361, 111);
    QPalette colors = form.palette();
    colors.setColor(QPalette::Window, colors.color(QPalette::ButtonText)); // clBtnText
    form.setPalette(colors);
    form.setAutoFillBackground(true);
    form.setFont(FormFont());
    form.setWindowIcon(ProgramIcon());
}

void CreateLabels(TForm1& form) {
    for (const LabelEntry& entry : LabelLayout) {
        auto* label = new TLabel(&form);
        label->move(entry.left, entry.top);
        if (entry.title)
            label->SetTextColor(TitleColor);
        form.*entry.label = label;
    }
}

void CreateImages(TForm1& form) {
    for (const ImageEntry& entry : ImageLayout) {
        auto* image = new TImage(&form);
        image->setGeometry(ImageLeft, entry.top, ImageSize, ImageSize);
        image->setCursor(Qt::PointingHandCursor);
        image->SetPicture(RowBullet());
        image->OnClick = [&form, row = entry.row](TObject* /*sender*/) {
            form.ImageClick(row);
        };
        form.*entry.image = image;
    }
}

// Screen readers read each bullet by its row's title.
void NameBulletsByTitles(TForm1& form) {
    const auto titles = form.TitleLabels();
    for (std::size_t row = 0; row < titles.size(); ++row)
        titles[row]->NameWidget(form.*ImageLayout[row].image);
}

void CreateComponents(TForm1& form) {
    form.NMHTTP1 = new TNMHTTP(&form);
    form.NMHTTP1->InputFileMode = true;
    form.NMHTTP1->OutputFileMode = false;
    form.NMHTTP1->Port = 0;
    form.NMHTTP1->OnInvalidHost = [&form](bool& handled) {
        form.NMHTTP1InvalidHost(handled);
    };
    form.NMHTTP1->OnFailure = [&form](CmdType cmd) {
        form.NMHTTP1Failure(cmd);
    };

    // A row's tooltip, over its bullet or its title, is the title, whole.
    form.OnHint = [&form](QPoint point) {
        const auto titles = form.TitleLabels();
        const auto images = form.Images();
        for (std::size_t row = 0; row < titles.size(); ++row)
            if (images[row]->geometry().contains(point) || titles[row]->geometry().contains(point))
                return titles[row]->Text();
        return QString();
    };

    form.Timer1 = new TTimer(&form);
    form.Timer1->SetInterval(RefreshIntervalMilliseconds());
    form.Timer1->SetEnabled(true);
    form.Timer1->SetOnTimer([&form](TObject* sender) { form.Timer1Timer(sender); });
}

// The icon is put in place as soon as it is read, with the application icon; its own picture
// replaces that once the whole layout, ImageList1 included, has been read.
void CreateTrayIcon(TForm1& form) {
    form.TrayIcon1 = new TTrayIcon(&form);
    form.TrayIcon1->SetVisible(true);
    form.ImageList1 = new TImageList(&form);
    form.ImageList1->Add(TrayPicture());
    form.TrayIcon1->SetIcons(form.ImageList1);
}

} // namespace

void TForm1::LoadLayout() {
    ApplyWindowSettings(*this);
    CreateLabels(*this);
    CreateImages(*this);
    NameBulletsByTitles(*this);
    CreateComponents(*this);
    CreateTrayIcon(*this);
}
