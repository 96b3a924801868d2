/*
 * Counts how much text a feed becomes once its internal entities expand, and holds a feed's DTD to
 * the rules that keep that count true. ExpansionCounter groups each declared internal entity's
 * values by name, then scans text for "&name;" references to those names and remembers what each
 * name expands to, following nested references through Count. DtdRules::Check runs after every
 * token. At a DTD, CheckDtd refuses a late or second DTD, attribute lists, parameter entities and
 * entities holding markup, then counts the unread rest and raises an error on the reader once a
 * limit is passed.
 */
#include "EntityExpansion.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Entities defined through more entities than this count as too much, rather than recursing as
// deep as a hostile chain of declarations goes.
constexpr int MaxNesting = 64;

// Strictly above: a figure equal to its limit still passes.
bool Exceeds(const Expansion& expansion, const Expansion& limits) {
    return expansion.Characters > limits.Characters || expansion.References > limits.References;
}

class ExpansionCounter {
public:
    ExpansionCounter(const QXmlStreamEntityDeclarations& declarations, Expansion limits)
        : limits_(limits), tooMuch_{limits.Characters + 1, limits.References + 1} {
        for (const QXmlStreamEntityDeclaration& entity : declarations) {
            if (!entity.systemId().isEmpty())
                continue; // external entities are never fetched
            // A name declared twice keeps every value; EntityExpansion later takes the largest of
            // them.
            values_[entity.name()].append(entity.value());
            longestName_ = std::max(longestName_, entity.name().size());
        }
    }

    Expansion Count(QStringView text) {
        // Each reference then swaps its own length for its expansion: "&a;" with a = "xyz" gives 3
        // - 3 + 3 = 3 characters and 1 reference.
        Expansion expansion{text.size(), 0};
        // Stops once a figure passes its limit, so a flood of references costs no more than the
        // limit.
        for (qsizetype at = text.indexOf(u'&'); at >= 0 && !Exceeds(expansion, limits_);
             at = text.indexOf(u'&', at + 1)) {
            const QStringView name = DeclaredNameAt(text, at);
            if (name.isNull())
                continue;
            const Expansion entity = EntityExpansion(name);
            expansion.Characters += entity.Characters - (name.size() + 2);
            expansion.References += entity.References;
        }
        return expansion;
    }

private:
    // The declared name of the reference "&name;" at `at`, or a null view. The look ahead stops
    // at the next "&", so that runs of "&" cost no more than other text.
    QStringView DeclaredNameAt(QStringView text, qsizetype at) const {
        // A declared name needs at most its length plus "&" and ";": with a longest name of 4, the
        // ";" is looked for up to at + 5.
        const qsizetype last = std::min(text.size(), at + longestName_ + 2);
        for (qsizetype end = at + 1; end < last && text[end] != u'&'; ++end) {
            if (text[end] != u';')
                continue;
            const QStringView name = text.sliced(at + 1, end - at - 1);
            return values_.contains(name) ? name : QStringView();
        }
        return {};
    }

    // What one reference to name costs, itself counted among the references.
    Expansion EntityExpansion(QStringView name) {
        const auto known = expansions_.constFind(name);
        if (known != expansions_.cend())
            return *known;
        if (nesting_ == MaxNesting)
            return tooMuch_;
        // Set before the values are counted, so a reference back to this name meets tooMuch_.
        expansions_.insert(name,
                           tooMuch_); // stands while the entity is counted: a cycle is too much
        ++nesting_;
        Expansion largest;
        for (const QStringView value : values_.value(name)) {
            const Expansion expansion = Count(value);
            largest.Characters = std::max(largest.Characters, expansion.Characters);
            // The +1 counts the reference to this name itself.
            largest.References = std::max(largest.References, expansion.References + 1);
        }
        --nesting_;
        // Capping keeps remembered figures at most one past the limit, however deep the nesting.
        largest.Characters = std::min(largest.Characters, tooMuch_.Characters);
        largest.References = std::min(largest.References, tooMuch_.References);
        expansions_.insert(name, largest);
        return largest;
    }

    Expansion limits_;
    Expansion tooMuch_;
    int nesting_ = 0;
    qsizetype longestName_ = 0;
    QHash<QStringView, QList<QStringView>> values_;
    QHash<QStringView, Expansion> expansions_;
};

} // namespace

Expansion CountExpansion(const QXmlStreamEntityDeclarations& declarations, QStringView text,
                         Expansion limits) {
    // With nothing declared, nothing expands: the text counts as itself.
    if (declarations.isEmpty())
        return {text.size(), 0};
    return ExpansionCounter(declarations, limits).Count(text);
}

void DtdRules::Check(QXmlStreamReader& xml, QStringView rest, Expansion limits) {
    if (xml.tokenType() == QXmlStreamReader::DTD)
        CheckDtd(xml, rest, limits);
    // Set after CheckDtd, so a first DTD is not refused as following itself.
    if (xml.tokenType() == QXmlStreamReader::DTD ||
        xml.tokenType() == QXmlStreamReader::StartElement)
        elementOrDtdSeen_ = true;
}

void DtdRules::CheckDtd(QXmlStreamReader& xml, QStringView rest, Expansion limits) {
    static const QRegularExpression parameterEntity(QStringLiteral("<!ENTITY\\s+%"));
    if (elementOrDtdSeen_)
        return xml.raiseError(QCoreApplication::translate(
            "Failure", "a DTD stands after the first DTD or an element"));
    if (xml.text().contains(QLatin1String("<!ATTLIST")))
        return xml.raiseError(
            QCoreApplication::translate("Failure", "the DTD declares attribute lists"));
    if (parameterEntity.match(xml.text()).hasMatch())
        return xml.raiseError(
            QCoreApplication::translate("Failure", "the DTD declares parameter entities"));
    for (const QXmlStreamEntityDeclaration& entity : xml.entityDeclarations()) {
        if (entity.value().contains(u'<'))
            return xml.raiseError(
                QCoreApplication::translate("Failure", "the entity \"%1\" holds markup")
                    .arg(entity.name()));
    }
    // Before any reference is expanded: the reader would expand them all at once into one run.
    const Expansion expansion = CountExpansion(xml.entityDeclarations(), rest, limits);
    if (!Exceeds(expansion, limits))
        return;
    expandsTooFar_ = true;
    // The limit is shown in MiB: 8 << 20 characters shows as 8.
    if (expansion.Characters > limits.Characters)
        xml.raiseError(
            QCoreApplication::translate("Failure", "The feed expands to more than %1 MiB of text")
                .arg(limits.Characters >> 20));
    else
        xml.raiseError(QCoreApplication::translate(
                           "Failure", "The feed references its entities more than %1 times")
                           .arg(limits.References));
}
