#pragma once

// How much text a feed becomes once its internal entities are expanded, counted before the
// reader expands them. Qt's reader bounds what one reference expands to, but not how often an
// entity is referenced, and it holds a run of text with all its expansions in one piece.

#include <QStringView>
#include <QXmlStreamEntityDeclarations>

// The characters of `text` with every reference to an entity of `declarations` counted as the
// text that entity expands to (nested references included). A reference counts wherever it is
// written, in a comment or a CDATA section too, so the figure is an upper bound. Counting stops
// once the figure passes `limit`: any result above `limit` means "too much". An entity that
// refers to itself counts as too much.
qsizetype ExpandedTextSize(const QXmlStreamEntityDeclarations& declarations, QStringView text,
                           qsizetype limit);
