#include "FeedText.h"

#include "ByteRules.h"
#include "Cp932Conversion.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

// Qt's converters know "Shift_JIS" as the JIS form; feeds that say so are written with code page
// 932's extra characters nearly always.
QByteArray ConverterName(const QByteArray& name) {
    constexpr std::string_view ShiftJisNames[] = {"shift_jis", "sjis", "x-sjis", "ms_kanji"};
    const std::string_view given(name.constData(), static_cast<std::size_t>(name.size()));
    const bool shiftJis = std::ranges::any_of(ShiftJisNames, [given](std::string_view known) {
        return EqualIgnoringAsciiCase(given, known);
    });
    return shiftJis ? QByteArray("windows-31j") : name;
}

bool CanConvert(const QByteArray& name) {
    return QStringDecoder(ConverterName(name).constData()).isValid();
}

bool IsXmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// How much stands before text's XML declaration: white space and comments, which a script or a
// generator's banner prints first against the letter of XML; 0 when no declaration follows them.
qsizetype LeadBeforeDeclaration(QStringView text) {
    qsizetype at = 0;
    for (;;) {
        while (at < text.size() && IsXmlSpace(text.at(at)))
            ++at;
        if (!text.sliced(at).startsWith(u"<!--"))
            break;
        const qsizetype end = text.indexOf(u"-->", at + 4);
        if (end < 0)
            return 0;
        at = end + 3;
    }
    return DeclaresXml(text.sliced(at)) ? at : 0;
}

// The encoding's name by the XML rules: a byte-order mark, the server's charset when this side
// can convert it, the pattern of UTF-16 "<?" without a mark, the XML declaration's encoding.
QByteArray EncodingName(std::string_view answer, std::string_view charset) {
    const QByteArrayView bytes(answer.data(), static_cast<qsizetype>(answer.size()));
    if (const auto byBom = QStringConverter::encodingForData(bytes))
        return QStringConverter::nameForEncoding(*byBom);
    const QByteArray given(charset.data(), static_cast<qsizetype>(charset.size()));
    if (!given.isEmpty() && CanConvert(given))
        return given;
    if (const auto byPattern = QStringConverter::encodingForData(bytes, u'<'))
        return QStringConverter::nameForEncoding(*byPattern);
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QString head = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 512)));
    const QRegularExpressionMatch match =
        declaration.match(QStringView(head).sliced(LeadBeforeDeclaration(head)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray("UTF-8");
}

// The mark Japanese type sets for a character that cannot be shown: "〓".
constexpr char16_t GetaMark = u'\u3013';

} // namespace

std::optional<QString> DecodeAnswer(std::string_view answer, std::string_view charset,
                                    std::string& unknownEncoding) {
    const QByteArray name = EncodingName(answer, charset);
    QStringDecoder decoder(ConverterName(name).constData(), QStringConverter::Flag::Default);
    if (!decoder.isValid()) {
        unknownEncoding = name.toStdString();
        return std::nullopt;
    }
    QString text = decoder(QByteArrayView(answer.data(), static_cast<qsizetype>(answer.size())));
    // The Japanese converters give U+001A (which XML forbids, failing the whole feed) for some
    // bytes that form no character and U+FFFD for others: both are one mark.
    text.replace(QChar(u'\x1A'), QChar(GetaMark));
    text.replace(QChar::ReplacementCharacter, QChar(GetaMark));
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    text.remove(0, LeadBeforeDeclaration(text));
    return text;
}

bool DeclaresXml(QStringView text) {
    return text.startsWith(QLatin1String("<?xml")) && (text.size() == 5 || IsXmlSpace(text.at(5)));
}

QString FoldWhiteSpace(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (IsXmlSpace(c)) {
            pendingBlank = !folded.isEmpty();
            continue;
        }
        if (pendingBlank)
            folded += u' ';
        pendingBlank = false;
        folded += c;
    }
    return folded;
}

std::string TitleCaption(const QString& title) {
    QString caption = FoldWhiteSpace(title);
    caption.replace(u'&', QLatin1String("&&"));
    return caption.toStdString();
}

QString EscapeControls(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (c == u'\n')
            escaped += QLatin1String("\\n");
        else if (c == u'\r')
            escaped += QLatin1String("\\r");
        else if (c == u'\t')
            escaped += QLatin1String("\\t");
        else if (category == QChar::Other_Control)
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

std::optional<std::string> WebUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return std::nullopt;
    return url.toEncoded().toStdString();
}

std::string KeptLink(const QUrl& base, const QString& reference) {
    const QString trimmed = reference.trimmed();
    if (trimmed.isEmpty())
        return {};
    return WebUrl(base.resolved(QUrl(trimmed))).value_or(std::string());
}
