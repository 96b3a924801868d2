#include "EntityExpansion.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Entities defined through more entities than this count as too much, rather than recursing as
// deep as a hostile chain of declarations goes.
constexpr int MaxNesting = 64;

class ExpansionCounter {
public:
    ExpansionCounter(const QXmlStreamEntityDeclarations& declarations, qsizetype limit)
        : limit_(limit) {
        for (const QXmlStreamEntityDeclaration& entity : declarations) {
            if (!entity.systemId().isEmpty())
                continue; // external entities are never fetched
            values_[entity.name()].append(entity.value());
            longestName_ = std::max(longestName_, entity.name().size());
        }
    }

    qsizetype TextSize(QStringView text) {
        qsizetype size = text.size();
        for (qsizetype at = text.indexOf(u'&'); at >= 0 && size <= limit_;
             at = text.indexOf(u'&', at + 1)) {
            const QStringView name = DeclaredNameAt(text, at);
            if (!name.isNull())
                size += EntitySize(name) - (name.size() + 2);
        }
        return size;
    }

private:
    // The declared name of the reference "&name;" at `at`, or a null view. The look ahead stops
    // at the next "&", so that runs of "&" cost no more than other text.
    QStringView DeclaredNameAt(QStringView text, qsizetype at) const {
        const qsizetype last = std::min(text.size(), at + longestName_ + 2);
        for (qsizetype end = at + 1; end < last && text[end] != u'&'; ++end) {
            if (text[end] != u';')
                continue;
            const QStringView name = text.sliced(at + 1, end - at - 1);
            return values_.contains(name) ? name : QStringView();
        }
        return {};
    }

    qsizetype EntitySize(QStringView name) {
        const auto known = sizes_.constFind(name);
        if (known != sizes_.cend())
            return *known;
        if (nesting_ == MaxNesting)
            return limit_ + 1;
        sizes_.insert(name, limit_ + 1); // stands while the entity is counted: a cycle is too much
        ++nesting_;
        qsizetype size = 0;
        for (const QStringView value : values_.value(name))
            size = std::max(size, std::min(TextSize(value), limit_ + 1));
        --nesting_;
        sizes_.insert(name, size);
        return size;
    }

    qsizetype limit_;
    int nesting_ = 0;
    qsizetype longestName_ = 0;
    QHash<QStringView, QList<QStringView>> values_;
    QHash<QStringView, qsizetype> sizes_;
};

} // namespace

qsizetype ExpandedTextSize(const QXmlStreamEntityDeclarations& declarations, QStringView text,
                           qsizetype limit) {
    if (declarations.isEmpty())
        return text.size();
    return ExpansionCounter(declarations, limit).TextSize(text);
}

void DtdRules::Check(QXmlStreamReader& xml, QStringView rest, qsizetype maxTextSize) {
    if (xml.tokenType() == QXmlStreamReader::DTD)
        CheckDtd(xml, rest, maxTextSize);
    if (xml.tokenType() == QXmlStreamReader::DTD ||
        xml.tokenType() == QXmlStreamReader::StartElement)
        elementOrDtdSeen_ = true;
}

void DtdRules::CheckDtd(QXmlStreamReader& xml, QStringView rest, qsizetype maxTextSize) {
    static const QRegularExpression parameterEntity(QStringLiteral("<!ENTITY\\s+%"));
    if (elementOrDtdSeen_)
        return xml.raiseError(QStringLiteral("a DTD stands after the first DTD or an element"));
    if (xml.text().contains(QLatin1String("<!ATTLIST")))
        return xml.raiseError(QStringLiteral("the DTD declares attribute lists"));
    if (parameterEntity.match(xml.text()).hasMatch())
        return xml.raiseError(QStringLiteral("the DTD declares parameter entities"));
    for (const QXmlStreamEntityDeclaration& entity : xml.entityDeclarations()) {
        if (entity.value().contains(u'<'))
            return xml.raiseError(
                QStringLiteral("the entity \"%1\" holds markup").arg(entity.name()));
    }
    // Before any reference is expanded: the reader would expand them all at once into one run.
    if (ExpandedTextSize(xml.entityDeclarations(), rest, maxTextSize) <= maxTextSize)
        return;
    expandsTooFar_ = true;
    xml.raiseError(
        QStringLiteral("The feed expands to more than %1 MiB of text").arg(maxTextSize >> 20));
}
