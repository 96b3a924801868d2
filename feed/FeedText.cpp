#include "FeedText.h"

#include "ByteRules.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr std::string_view MissingCharacter = "\x81\xAC"; // "〓" in code page 932

// Encoding names from the start of the answer: a byte-order mark, the pattern of UTF-16 "<?"
// without one, or the encoding of the XML declaration.
QByteArray EncodingName(std::string_view answer) {
    const QByteArrayView bytes(answer.data(), static_cast<qsizetype>(answer.size()));
    if (const auto byBom = QStringConverter::encodingForData(bytes, u'<'))
        return QStringConverter::nameForEncoding(*byBom);
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QString head = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 512)));
    const QRegularExpressionMatch match = declaration.match(head);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray("UTF-8");
}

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

class Cp932Encoder {
public:
    Cp932Encoder() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Cp932Encoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    std::string Encode(const QByteArray& utf8);

private:
    iconv_t cd_;
};

std::size_t Utf8SequenceLength(unsigned char lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

std::string Cp932Encoder::Encode(const QByteArray& utf8) {
    std::string out;
    char* in = const_cast<char*>(utf8.constData());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    while (inLeft > 0 && cd_ != reinterpret_cast<iconv_t>(-1)) {
        char buffer[1024];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // The text is valid UTF-8 (it came from a QString), so this is one whole character.
            const std::size_t skipped =
                std::min(inLeft, Utf8SequenceLength(static_cast<unsigned char>(*in)));
            out += MissingCharacter;
            in += skipped;
            inLeft -= skipped;
        }
    }
    return out;
}

bool IsXmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

std::optional<QString> DecodeAnswer(std::string_view answer, std::string& unknownEncoding) {
    const QByteArray name = EncodingName(answer);
    QStringDecoder decoder(ConverterName(name).constData(), QStringConverter::Flag::Default);
    if (!decoder.isValid()) {
        unknownEncoding = name.toStdString();
        return std::nullopt;
    }
    QString text = decoder(QByteArrayView(answer.data(), static_cast<qsizetype>(answer.size())));
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    // Against the letter of XML, but common where a script prints a blank line first.
    qsizetype spaces = 0;
    while (spaces < text.size() && IsXmlSpace(text.at(spaces)))
        ++spaces;
    if (DeclaresXml(text.mid(spaces, 6)))
        text.remove(0, spaces);
    return text;
}

bool DeclaresXml(const QString& text) {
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

std::string ToCp932(const QString& text) {
    Cp932Encoder encoder;
    return encoder.Encode(text.toUtf8());
}

std::string TitleCaption(const QString& title) {
    QString caption = FoldWhiteSpace(title);
    caption.replace(u'&', QLatin1String("&&"));
    return ToCp932(caption);
}

std::string KeptLink(const QUrl& base, const QString& reference) {
    const QString trimmed = reference.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl link = base.resolved(QUrl(trimmed));
    const QString scheme = link.scheme();
    if (!link.isValid() || link.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return {};
    return link.toEncoded().toStdString();
}
