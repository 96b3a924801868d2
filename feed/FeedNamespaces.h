#pragma once

// The namespaces whose elements the feed reader reads, for the reader and for the mending that
// binds a prefix a feed uses without declaring it.

#include <string_view>

inline constexpr std::u16string_view AtomNamespaceName = u"http://www.w3.org/2005/Atom";
inline constexpr std::u16string_view RdfNamespaceName =
    u"http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::u16string_view DublinCoreNamespaceName = u"http://purl.org/dc/elements/1.1/";
