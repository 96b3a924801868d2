#pragma once

// How much text a feed becomes once its internal entities are expanded, counted before the
// reader expands them, and the rules a feed's DTD is held to so that the count stays true. Qt's
// reader bounds what one reference expands to, but not how often an entity is referenced, and it
// holds a run of text with all its expansions in one piece.

#include <QStringView>
#include <QXmlStreamReader>

// The characters of `text` with every reference to an entity of `declarations` counted as the
// text that entity expands to (nested references included). A reference counts wherever it is
// written, in a comment or a CDATA section too, and a name declared more than once counts as its
// largest declaration, so the figure is an upper bound. Counting stops once the figure passes
// `limit`: any result above `limit` means "too much". An entity that refers to itself counts as
// too much. Linear in the size of `text` and of the declarations.
qsizetype ExpandedTextSize(const QXmlStreamEntityDeclarations& declarations, QStringView text,
                           qsizetype limit);

// Watches the tokens a reader gives and raises an error on it at a DTD it must not read: a second
// one, or one after the root element has begun (the reader accepts either and then lists only
// the new declarations); one whose entities would expand the rest of the text past the limit;
// and one that lets the reader make text or attributes the document does not write out (attribute
// lists, whose defaults it gives every element, entities that hold markup, parameter entities).
class DtdRules {
public:
    // To be called after each token, with the text the reader has not read yet and the most text
    // it may expand to.
    void Check(QXmlStreamReader& xml, QStringView rest, qsizetype maxTextSize);
    // True when the reading stopped because the text would expand past the limit.
    bool ExpandsTooFar() const { return expandsTooFar_; }

private:
    void CheckDtd(QXmlStreamReader& xml, QStringView rest, qsizetype maxTextSize);

    bool elementOrDtdSeen_ = false;
    bool expandsTooFar_ = false;
};
