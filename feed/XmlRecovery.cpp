#include "XmlRecovery.h"

#include "CrowdedTags.h"
#include "FeedNamespaces.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

bool IsXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool IsNameStart(char16_t c) {
    return IsAsciiLetter(c) || c == u'_' || c == u':' || c >= 0x80;
}
bool IsNameCharacter(char16_t c) {
    return IsNameStart(c) || IsDigit(c) || c == u'-' || c == u'.';
}

// Names longer than any a feed declares are taken for text, so a stray "&" costs one look ahead
// of this length at most.
constexpr std::size_t MaxReferenceLength = 256;

enum class Reference { None, Kept, Forbidden };

// The character a numeric reference at text[0] == '&' stands for, and its length; none when the
// digits do not form one.
std::optional<std::pair<char32_t, std::size_t>> NumericReference(std::u16string_view text) {
    const bool hex = text.size() > 2 && (text[2] == u'x');
    std::size_t at = hex ? 3 : 2;
    const std::size_t digitsFrom = at;
    std::uint64_t value = 0;
    while (at < text.size() && at < MaxReferenceLength &&
           (hex ? IsHexDigit(text[at]) : IsDigit(text[at]))) {
        const char16_t d = text[at];
        const unsigned digit = IsDigit(d) ? d - u'0' : (d | 0x20) - u'a' + 10;
        value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + digit, 0x110000);
        ++at;
    }
    if (at == digitsFrom || at >= text.size() || text[at] != u';')
        return std::nullopt;
    return std::pair{static_cast<char32_t>(value), at + 1};
}

// What the "&" at text[0] starts, and how many characters the reference takes.
std::pair<Reference, std::size_t> ReferenceAt(std::u16string_view text) {
    if (text.size() > 1 && text[1] == u'#') {
        const auto numeric = NumericReference(text);
        if (!numeric)
            return {Reference::None, 1};
        return {IsXmlCharacter(numeric->first) ? Reference::Kept : Reference::Forbidden,
                numeric->second};
    }
    if (text.size() < 2 || !IsNameStart(text[1]))
        return {Reference::None, 1};
    std::size_t at = 2;
    while (at < text.size() && at < MaxReferenceLength && IsNameCharacter(text[at]))
        ++at;
    if (at < text.size() && text[at] == u';')
        return {Reference::Kept, at + 1};
    return {Reference::None, 1};
}

// The namespaces feeds mean by these prefixes when they forget to declare them; "a10" is what one
// widespread feed writer calls Atom.
constexpr std::pair<std::u16string_view, std::u16string_view> CustomaryNamespaces[] = {
    {u"a10", AtomNamespaceName},
    {u"atom", AtomNamespaceName},
    {u"dc", DublinCoreNamespaceName},
    {u"rdf", RdfNamespaceName},
};

// The namespace a prefix the feed does not declare is bound to: its customary one, else one of
// its own that no reader knows, so that its elements are read past.
std::u16string NamespaceFor(std::u16string_view prefix) {
    const auto customary = std::ranges::find(
        CustomaryNamespaces, prefix, &std::pair<std::u16string_view, std::u16string_view>::first);
    if (customary != std::end(CustomaryNamespaces))
        return std::u16string(customary->second);
    return u"urn:x-undeclared:" + std::u16string(prefix);
}

// Calls onName with each name a tag as written holds ("<" first): the element's, then each
// attribute's; quoted values and values written without quotes are passed over.
template <typename OnName> void ForEachName(std::u16string_view tag, OnName onName) {
    bool value = false; // after "=": a name run there is a value written without quotes
    char16_t quote = 0;
    for (std::size_t at = 1; at < tag.size();) {
        const char16_t c = tag[at];
        if (quote != 0 || !IsNameStart(c)) {
            quote = quote != 0 ? (c == quote ? 0 : quote) : (c == u'"' || c == u'\'' ? c : 0);
            value = quote == 0 && (value || c == u'=');
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < tag.size() && IsNameCharacter(tag[end]))
            ++end;
        if (!value)
            onName(tag.substr(at, end - at), end);
        value = false;
        at = end;
    }
}

// The prefixes a document's tags use and those its root element declares. Prefixes longer than
// references may be are left to fail, and so are those past the most a tag may declare, so that
// the record stays small whatever the document.
class PrefixRecord {
public:
    // A start or end tag as written that begins at `at` of the mended text; the first start tag
    // is the root's.
    void Note(std::u16string_view tag, std::size_t at) {
        const bool root = !rootNameEnd_ && tag.size() > 1 && IsNameStart(tag[1]);
        ForEachName(tag, [&](std::u16string_view name, std::size_t end) {
            if (root && !rootNameEnd_)
                rootNameEnd_ = at + end;
            NoteName(name, root);
        });
    }

    // Declarations for the used prefixes the root does not declare, to stand after its name.
    std::u16string Declarations() const {
        std::u16string declarations;
        for (const std::u16string& prefix : used_) {
            if (!declared_.contains(prefix))
                declarations += u" xmlns:" + prefix + u"=\"" + NamespaceFor(prefix) + u"\"";
        }
        return declarations;
    }
    // Where the root's name ends in the mended text; none before the root.
    std::optional<std::size_t> RootNameEnd() const { return rootNameEnd_; }

private:
    void NoteName(std::u16string_view name, bool root) {
        const std::size_t colon = name.find(u':');
        if (colon == 0 || colon == std::u16string_view::npos || colon > MaxReferenceLength)
            return;
        const std::u16string_view prefix = name.substr(0, colon);
        if (prefix == u"xmlns" && root)
            Keep(declared_, name.substr(colon + 1));
        else if (prefix != u"xmlns" && prefix != u"xml")
            Keep(used_, prefix);
    }

    using Prefixes = std::set<std::u16string, std::less<>>;

    static void Keep(Prefixes& prefixes, std::u16string_view prefix) {
        if (prefixes.size() < MaxAttributesPerTag && !prefixes.contains(prefix))
            prefixes.emplace(prefix);
    }

    Prefixes used_;
    Prefixes declared_;
    std::optional<std::size_t> rootNameEnd_;
};

class Mender {
public:
    // The mended text is about as long as the text: reserved once, it is never moved as it grows.
    Mender(std::u16string_view text, std::size_t limit) : text_(text), limit_(limit) {
        out_.reserve(std::min(text.size(), limit) + 1);
    }

    std::optional<std::u16string> Mend() {
        while (at_ < text_.size() && out_.size() <= limit_) {
            if (text_[at_] == u'<')
                Markup();
            else if (text_[at_] == u'&')
                Ampersand();
            else
                Copy();
        }
        DeclareUndeclaredPrefixes();
        if (!changed_)
            return std::nullopt;
        return std::move(out_);
    }

private:
    // One character, or a surrogate pair, copied unless XML forbids it.
    void Copy() {
        const char16_t c = text_[at_];
        if (IsHighSurrogate(c) && at_ + 1 < text_.size() && IsLowSurrogate(text_[at_ + 1])) {
            out_.append(text_.substr(at_, 2));
            at_ += 2;
            return;
        }
        if (IsXmlCharacter(c) && !IsLowSurrogate(c) && !IsHighSurrogate(c))
            out_ += c;
        else
            changed_ = true;
        ++at_;
    }

    void Ampersand() {
        const auto [kind, length] = ReferenceAt(text_.substr(at_));
        if (kind == Reference::Kept)
            out_.append(text_.substr(at_, length));
        else if (kind == Reference::None)
            out_.append(u"&amp;");
        changed_ = changed_ || kind != Reference::Kept;
        at_ += length;
    }

    void DeclareUndeclaredPrefixes() {
        const std::u16string declarations = prefixes_.Declarations();
        if (declarations.empty() || !prefixes_.RootNameEnd())
            return;
        out_.insert(*prefixes_.RootNameEnd(), declarations);
        changed_ = true;
    }

    bool At(std::u16string_view opening) const { return text_.substr(at_).starts_with(opening); }

    void CopyThrough(std::u16string_view closing) {
        const std::size_t end = text_.find(closing, at_);
        const std::size_t stop =
            end == std::u16string_view::npos ? text_.size() : end + closing.size();
        while (at_ < stop)
            Copy();
    }

    void Markup() {
        if (At(u"<!--"))
            CopyThrough(u"-->");
        else if (At(u"<![CDATA["))
            CopyThrough(u"]]>");
        else if (At(u"<?"))
            CopyThrough(u"?>");
        else if (At(u"<!"))
            Declaration();
        else
            Tag();
    }

    // A DOCTYPE: its internal subset in brackets, quoted values and comments may hold ">".
    void Declaration() {
        int brackets = 0;
        char16_t quote = 0;
        while (at_ < text_.size()) {
            const char16_t c = text_[at_];
            if (quote == 0 && At(u"<!--") && brackets > 0) {
                CopyThrough(u"-->");
                continue;
            }
            Copy();
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'[') {
                ++brackets;
            } else if (c == u']') {
                --brackets;
            } else if (c == u'>' && brackets <= 0) {
                return;
            }
        }
    }

    // A start or end tag: references are mended inside quoted values only.
    void Tag() {
        const std::size_t start = out_.size();
        CopyTag();
        prefixes_.Note(std::u16string_view(out_).substr(start), start);
    }

    void CopyTag() {
        Copy();
        char16_t quote = 0;
        while (at_ < text_.size()) {
            const char16_t c = text_[at_];
            if (quote != 0 && c == u'&') {
                Ampersand();
                continue;
            }
            if (quote == 0 && c == u'<')
                return; // no end to this tag: what follows is read afresh
            Copy();
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u'>')
                return;
        }
    }

    std::u16string_view text_;
    std::size_t limit_;
    std::size_t at_ = 0;
    std::u16string out_;
    bool changed_ = false;
    PrefixRecord prefixes_;
};

} // namespace

std::optional<std::u16string> MendedXml(std::u16string_view text, std::size_t limit) {
    return Mender(text, limit).Mend();
}
