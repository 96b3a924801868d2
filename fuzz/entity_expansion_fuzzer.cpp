// The bound on entity expansion against Qt's XML reader: where the DTD rules let a document
// through, the reader gives no more text after its DTD (characters, attribute values, comments
// and instructions) than the limit. Small limits let short inputs reach them.

#include "EntityExpansion.h"

#include <QString>
#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr Expansion Limits{1 << 12, 1 << 8};

// The text the reader gives with the token it stands at.
qsizetype TextOf(const QXmlStreamReader& xml) {
    switch (xml.tokenType()) {
    case QXmlStreamReader::Characters:
    case QXmlStreamReader::Comment:
        return xml.text().size();
    case QXmlStreamReader::ProcessingInstruction:
        return xml.processingInstructionData().size();
    case QXmlStreamReader::StartElement: {
        qsizetype size = 0;
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            size += attribute.value().size();
        return size;
    }
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QXmlStreamReader xml(text);
    DtdRules dtd;
    bool afterDtd = false;
    qsizetype given = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        dtd.Check(xml, QStringView(text).sliced(std::min(xml.characterOffset(), text.size())),
                  Limits);
        if (afterDtd)
            given += TextOf(xml);
        afterDtd = afterDtd || xml.tokenType() == QXmlStreamReader::DTD;
        if (given > Limits.Characters)
            std::abort();
    }
    return 0;
}
