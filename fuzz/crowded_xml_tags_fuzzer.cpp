// The bound on attributes against Qt's XML reader, held to the feed reader's DTD rules: where the
// scan finds no tag of more than Limit attributes (namespace declarations among them), the reader
// gives none more. A small limit lets short inputs reach it.

#include "CrowdedTags.h"
#include "EntityExpansion.h"

#include <QString>
#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t Limit = 4;
constexpr Expansion AnyExpansion{1 << 20, 1 << 16};

std::size_t AttributesOf(const QXmlStreamReader& xml) {
    return static_cast<std::size_t>(xml.attributes().size() + xml.namespaceDeclarations().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::u16string_view units(QStringView(text).utf16(),
                                    static_cast<std::size_t>(text.size()));
    if (HoldsCrowdedTag(units, TagSyntax::Xml, Limit))
        return 0;
    QXmlStreamReader xml(text);
    DtdRules dtd;
    while (!xml.atEnd()) {
        xml.readNext();
        dtd.Check(xml, QStringView(text).sliced(std::min(xml.characterOffset(), text.size())),
                  AnyExpansion);
        if (xml.tokenType() == QXmlStreamReader::StartElement && AttributesOf(xml) > Limit)
            std::abort();
    }
    return 0;
}
