#pragma once

// How much text a feed becomes once its internal entities are expanded, counted before the
// reader expands them, and the rules a feed's DTD is held to so that the count stays true. Qt's
// reader bounds what one reference expands to, but not how often an entity is referenced, and it
// holds a run of text with all its expansions in one piece.

#include <QStringView>
#include <QXmlStreamReader>

// What a text becomes once the reader has expanded its references.
struct Expansion {
    qsizetype Characters = 0; // the text with every reference expanded
    qsizetype References = 0; // references the reader resolves, those inside expansions too
};

// Qt's reader takes some hundred nanoseconds for each reference to a declared entity, an empty
// one too; feeds that declare entities at all use them a few times an item.
inline constexpr qsizetype MaxEntityReferences = 1 << 16;

// `text` with every reference to an entity of `declarations` counted as what that entity expands
// to (nested references included). A reference counts wherever it is written, in a comment or a
// CDATA section too, and a name declared more than once counts as its largest declaration, so
// the figures are upper bounds. Counting stops once a figure passes its limit: any result above a
// limit means "too much". An entity that refers to itself counts as too much. Linear in the size
// of `text` and of the declarations.
Expansion CountExpansion(const QXmlStreamEntityDeclarations& declarations, QStringView text,
                         Expansion limits);

// Watches the tokens a reader gives and raises an error on it at a DTD it must not read: a second
// one, or one after the root element has begun (the reader accepts either and then lists only
// the new declarations); one whose entities would expand the rest of the text past the limits
// (the reader spends as much on a reference to an empty entity as on a character);
// and one that lets the reader make text or attributes the document does not write out (attribute
// lists, whose defaults it gives every element, entities that hold markup, parameter entities).
class DtdRules {
public:
    // To be called after each token, with the text the reader has not read yet and what it may
    // expand to.
    void Check(QXmlStreamReader& xml, QStringView rest, Expansion limits);
    // True once the reader has given a DTD or an element: what may cost it most lies behind.
    bool PrologRead() const { return elementOrDtdSeen_; }
    // True when the reading stopped because the text would expand past the limits.
    bool ExpandsTooFar() const { return expandsTooFar_; }

private:
    void CheckDtd(QXmlStreamReader& xml, QStringView rest, Expansion limits);

    bool elementOrDtdSeen_ = false;
    bool expandsTooFar_ = false;
};
