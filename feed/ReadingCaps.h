#pragma once

// The bounds every reading of a set source keeps, whatever the format: what a hostile answer can
// cost stays near what an ordinary one does.

#include "AnswerCap.h"

#include <QtGlobal>

// Feeds nest a few elements deep; the XML reader's own stack of open elements costs some hundred
// bytes each, so a page of nothing but start tags would otherwise take hundreds of megabytes.
inline constexpr int MaxDepth = 256;
// A row shows a few dozen characters of its title: a title keeps this many, and a link written
// longer is no link, so that a giant field costs no copies of its own.
inline constexpr qsizetype MaxFieldSize = 1 << 16;
// All the text a feed may expand to, in characters: as much as the body cap lets through.
inline constexpr qsizetype MaxTextSize = qsizetype(MaxAnswerBytes);
