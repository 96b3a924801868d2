#include "EntityExpansion.h"

#include <QHash>

namespace {

// Entity names are short; a longer run after "&" is no reference worth looking up.
constexpr qsizetype MaxNameLength = 256;
// Entities defined through more entities than this count as too much, rather than recursing as
// deep as a hostile chain of declarations goes.
constexpr int MaxNesting = 64;

class ExpansionCounter {
public:
    ExpansionCounter(const QXmlStreamEntityDeclarations& declarations, qsizetype limit)
        : limit_(limit) {
        for (const QXmlStreamEntityDeclaration& entity : declarations) {
            if (entity.systemId().isEmpty()) // external entities are never fetched
                values_.insert(entity.name().toString(), entity.value().toString());
        }
    }

    qsizetype TextSize(QStringView text) {
        qsizetype size = text.size();
        for (qsizetype at = text.indexOf(u'&'); at >= 0 && size <= limit_;
             at = text.indexOf(u'&', at + 1)) {
            const qsizetype end = text.indexOf(u';', at + 1);
            if (end < 0)
                break;
            if (end - at - 1 > MaxNameLength)
                continue;
            const QString name = text.mid(at + 1, end - at - 1).toString();
            if (values_.contains(name))
                size += EntitySize(name) - (end - at + 1);
        }
        return size;
    }

private:
    qsizetype EntitySize(const QString& name) {
        const auto known = sizes_.constFind(name);
        if (known != sizes_.cend())
            return *known;
        if (nesting_ == MaxNesting)
            return limit_ + 1;
        sizes_.insert(name, limit_ + 1); // stands while the entity is counted: a cycle is too much
        ++nesting_;
        const qsizetype size = std::min(TextSize(values_.value(name)), limit_ + 1);
        --nesting_;
        sizes_.insert(name, size);
        return size;
    }

    qsizetype limit_;
    int nesting_ = 0;
    QHash<QString, QString> values_;
    QHash<QString, qsizetype> sizes_;
};

} // namespace

qsizetype ExpandedTextSize(const QXmlStreamEntityDeclarations& declarations, QStringView text,
                           qsizetype limit) {
    if (declarations.isEmpty())
        return text.size();
    return ExpansionCounter(declarations, limit).TextSize(text);
}
