// ReadSource over answers of hostile and ordinary shapes, each near the 8 MiB body cap unless its
// name gives a count: floods of attributes on one tag (which the readers' parsers take in square
// time), many tags just within the bound, namespaces, nesting, what is mended or recovered, JSON,
// and plain feeds and pages. Every shape must read, or fail, well within a second.

#include "FeedReader.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>

namespace {

// Default size for Repeated, 8 × 2^20 = 8,388,608 bytes, so every shape built up to it stays at or
// under this many bytes.
constexpr std::size_t BodyCap = 8u << 20;
// Given to ReadSource as the answer's address on every read.
const std::string Address = "http://news.example.jp/feed.xml";

// Starts with head, appends piece(0), piece(1), … while the text plus the next piece plus tail
// still fits in size, then adds tail. It stops at the first piece that would not fit, even if a
// later piece is shorter. If head and tail alone exceed size, the result is just head plus tail.
// Example: head of 5 bytes, pieces of 6, tail of 4, size 20: 5+6+4=15 fits, 11+6+4=21 does not, so
// 15 bytes come back.
std::string Repeated(const std::string& head, const std::function<std::string(int)>& piece,
                     const std::string& tail, std::size_t size = BodyCap) {
    std::string text = head;
    for (int n = 0;; ++n) {
        const std::string next = piece(n);
        if (text.size() + next.size() + tail.size() > size)
            break;
        text += next;
    }
    return text + tail;
}

// Each attribute gets its own name from n, so no tag repeats one; n=12 gives " a12=''", 7 bytes.
std::string Attribute(int n) {
    return " a" + std::to_string(n) + "=''";
}

// A bare name with no value, as HTML allows and XML does not.
std::string Name(int n) {
    return " b" + std::to_string(n);
}

// 100 letters that spell n, each different: as one run, a name libxml2 reads a hundred at a time.
std::string HundredLetterName(int n) {
    // Overwrites the front with n in base 26, lowest digit first. Example: n=27 gives 'b','b' then
    // 98 'a'. n=0 leaves all 'a'.
    std::string name(100, 'a');
    for (std::size_t at = 0; n > 0; n /= 26, ++at)
        name[at] = static_cast<char>('a' + n % 26);
    return name;
}

// Wraps the items in the XML declaration, rss and channel: 51 bytes around them.
std::string Rss(const std::string& items) {
    return "<?xml version=\"1.0\"?><rss><channel>" + items + "</channel></rss>";
}

// One feed title with count attributes, or as many as 8 MiB holds.
std::string TitleFlood(int count) {
    // Built to exactly count attributes with no cap. Even 80000 attributes of at most 10 bytes
    // stay under 1 MB.
    std::string attributes;
    for (int n = 0; n < count; ++n)
        attributes += Attribute(n);
    return Rss("<item><title" + attributes + ">T</title></item>");
}

// The same flood behind a control character, which hides the tag from a count of the unmended
// text until the mending drops it.
std::string MendedTitleFlood(int count) {
    std::string attributes;
    for (int n = 0; n < count; ++n)
        attributes += Attribute(n);
    return Rss("<item><\x01title" + attributes + ">T</title></item>");
}

// The names follow the href of a link that announces a feed, so the flood sits on the tag a page's
// feed search looks at.
std::string LinkFlood(int count) {
    std::string names;
    for (int n = 0; n < count; ++n)
        names += Name(n);
    return "<html><head><link rel=alternate type=application/rss+xml href=/f" + names +
           "></head></html>";
}

// One tag: open, then attributes a0 to a(attributes-1), then close.
std::string TagsWith(int attributes, const std::string& open, const std::string& close) {
    std::string tag = open;
    for (int n = 0; n < attributes; ++n)
        tag += Attribute(n);
    tag += close;
    return tag;
}

// Keyed by benchmark name, so benchmarks register in name order. Each entry is a function so an
// answer is built only when its benchmark runs. The map itself is built once, on the first call.
const std::map<std::string, std::function<std::string()>>& Shapes() {
    static const std::map<std::string, std::function<std::string()>> shapes = {
        {"feed_title_10k_attributes",
         [] {
             return TitleFlood(10000);
         }},
        {"feed_title_20k_attributes",
         [] {
             return TitleFlood(20000);
         }},
        {"feed_title_40k_attributes",
         [] {
             return TitleFlood(40000);
         }},
        {"feed_title_80k_attributes",
         [] {
             return TitleFlood(80000);
         }},
        {"feed_title_attributes_to_8MiB",
         [] {
             // The title flood of TitleFlood, but with attributes added until the body cap.
             return Repeated("<?xml version=\"1.0\"?><rss><channel><item><title", Attribute,
                             ">T</title></item></channel></rss>");
         }},
        {"feed_mended_title_128k_attributes",
         [] {
             return MendedTitleFlood(128000);
         }},
        {"feed_mended_title_attributes_to_8MiB",
         [] {
             // The control character from MendedTitleFlood, with attributes up to the cap.
             return Repeated("<?xml version=\"1.0\"?><rss><channel><item><\x01title", Attribute,
                             ">T</title></item></channel></rss>");
         }},
        {"page_link_80k_attributes",
         [] {
             return LinkFlood(80000);
         }},
        {"page_link_attributes_to_8MiB",
         [] {
             return Repeated("<html><head><link rel=alternate type=application/rss+xml href=/f",
                             Name, "></head></html>");
         }},
        {"feed_items_of_64_attributes_to_8MiB",
         [] {
             // Built once and captured by reference, so every piece is the same item of 64
             // attributes.
             const std::string item = TagsWith(64, "<item", "><title>T</title></item>");
             return Repeated(
                 "<rss><channel>", [&](int) { return item; }, "</channel></rss>");
         }},
        {"feed_items_of_64_attributes_mended_to_8MiB",
         [] {
             // Here the control character sits in each title's text rather than in a tag.
             const std::string item = TagsWith(64, "<item", "><title>T\x01</title></item>");
             return Repeated(
                 "<rss><channel>", [&](int) { return item; }, "</channel></rss>");
         }},
        {"page_tags_of_64_attributes_to_8MiB",
         [] {
             const std::string tag = TagsWith(64, "<p", ">x</p>");
             return Repeated(
                 "<html><body>", [&](int) { return tag; }, "</body></html>");
         }},
        {"feed_64_namespaces_prefixed_names_to_8MiB",
         [] {
             // Declares 64 prefixes on the root while every element uses only p0, so each prefixed
             // name is looked up among them.
             std::string root = "<rss";
             for (int n = 0; n < 64; ++n)
                 root += " xmlns:p" + std::to_string(n) + "='urn:" + std::to_string(n) + "'";
             return Repeated(
                 root + "><channel>",
                 [](int) { return std::string("<p0:x p0:a='' p0:b='' p0:c=''/>"); },
                 "</channel></rss>");
         }},
        {"feed_undeclared_prefixed_names_mended_to_8MiB",
         [] {
             // p1 and p2 are never declared. The cap is lowered by 256 bytes so the mended text
             // can still fit.
             return Repeated(
                 "<rss><channel>",
                 [](int) { return std::string("<p0:x p0:a='' p1:b='' p2:c=''/>"); },
                 "</channel></rss>", BodyCap - 256); // room for the declarations the mending adds
         }},
        {"feed_comments_before_the_declaration_to_8MiB",
         [] {
             // Empty head: the comments fill the space and the whole feed comes last, in the tail.
             return Repeated(
                 "", [](int) { return std::string("<!-- banner -->\n"); },
                 "<?xml version=\"1.0\"?><rss><channel><item><title>T</title></item></channel>"
                 "</rss>");
         }},
        {"feed_rss_html_titles_to_8MiB",
         [] {
             return Repeated(
                 "<rss><channel>",
                 [](int) {
                     // Titles holding escaped markup, including a script element.
                     return std::string("<item><title>&lt;p&gt;&lt;b&gt;x&lt;/b&gt; &amp;amp; "
                                        "&lt;script&gt;a&lt;b&lt;/script&gt;y&lt;/p&gt;</title>"
                                        "</item>");
                 },
                 "</channel></rss>");
         }},
        {"feed_nested_255_deep_to_8MiB",
         [] {
             std::string open, close;
             // 254 nested a elements per piece, inside rss and channel.
             for (int n = 0; n < 254; ++n) {
                 open += "<a>";
                 close += "</a>";
             }
             return Repeated(
                 "<rss><channel>", [&](int) { return open + close; }, "</channel></rss>");
         }},
        {"feed_plain_items_to_8MiB",
         [] {
             // BodyCap − 64 leaves room for the 51 bytes Rss adds, so the whole answer stays
             // within the cap.
             return Rss(Repeated(
                 "",
                 [](int n) {
                     return "<item><title>Headline " + std::to_string(n) +
                            "</title><link>http://a.jp/" + std::to_string(n) + "</link></item>";
                 },
                 "", BodyCap - 64));
         }},
        {"feed_xml_base_on_every_item_to_8MiB",
         [] {
             return Repeated(
                 "<rss><channel>",
                 [](int) {
                     // Every item sets xml:base and carries a relative link.
                     return std::string("<item xml:base='http://a.jp/x/'><link>y</link></item>");
                 },
                 "</channel></rss>");
         }},
        {"feed_references_in_one_attribute_to_8MiB",
         [] {
             // One attribute value made entirely of &amp; references.
             return Repeated(
                 "<rss><channel><item a='", [](int) { return std::string("&amp;"); },
                 "'/></channel></rss>");
         }},
        {"feed_declared_references_in_one_attribute_to_8MiB",
         [] {
             // The internal subset declares entity a, and the attribute is filled with references
             // to it.
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"x\">]><rss><channel><item a='",
                 [](int) { return std::string("&a;"); }, "'/></channel></rss>");
         }},
        {"feed_declared_references_in_one_title_to_8MiB",
         [] {
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"x\">]><rss><channel><item>"
                 "<title>",
                 [](int) { return std::string("&a;"); }, "</title></item></channel></rss>");
         }},
        {"feed_undeclared_references_in_one_title_to_8MiB",
         [] {
             // Entity x is never declared.
             return Repeated(
                 "<?xml version=\"1.0\"?><rss><channel><item><title>",
                 [](int) { return std::string("&x;"); }, "</title></item></channel></rss>");
         }},
        {"feed_dtd_of_entity_declarations_to_8MiB",
         [] {
             // A DTD of many entity declarations, of which the title uses only e1.
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [",
                 [](int n) { return "<!ENTITY e" + std::to_string(n) + " \"x\">"; },
                 "]><rss><channel><item><title>&e1;</title></item></channel></rss>");
         }},
        {"feed_dtd_of_attribute_lists_to_8MiB",
         [] {
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [",
                 [](int n) { return "<!ATTLIST e" + std::to_string(n) + " a CDATA 'x'>"; },
                 "]><rss/>");
         }},
        {"feed_dtd_of_one_attribute_list_to_8MiB",
         [] {
             // A single ATTLIST that defines many attributes.
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ATTLIST e",
                 [](int n) { return " a" + std::to_string(n) + " CDATA 'x'"; }, ">]><rss/>");
         }},
        {"feed_ampersands_then_one_semicolon_to_8MiB",
         [] {
             // Every piece is a bare ampersand, and only the tail closes one with a semicolon.
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"x\">]><rss><channel><item>"
                 "<title>",
                 [](int) { return std::string("&"); }, ";</title></item></channel></rss>");
         }},
        {"feed_second_doctype_of_nested_references_to_3MB",
         [] {
             // Entity a holds 4000 characters and c, declared in a second DOCTYPE inside rss,
             // refers to a. So each 3-byte &c; would stand for 4000 bytes if expanded. The answer
             // is capped at 3,000,000 bytes.
             return Repeated(
                 "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"" + std::string(4000, 'x') +
                     "\">]><rss><!DOCTYPE s [<!ENTITY c \"&a;\">]><channel><item><title>",
                 [](int) { return std::string("&c;"); }, "</title></item></channel></rss>",
                 3000000);
         }},
        {"page_meta_of_100_letter_names_to_8MiB",
         [] {
             // Attributes with 100-letter names, all on one meta tag.
             return Repeated("<html><head><meta ", HundredLetterName, "></head></html>");
         }},
        {"feed_one_title_of_8MiB",
         [] {
             // 8 MiB less 100 bytes of text in one title; the 79 bytes of markup around it keep
             // the total within the cap.
             return Rss("<item><title>" + std::string(BodyCap - 100, 'x') + "</title></item>");
         }},
        {"page_of_open_brackets_to_8MiB",
         [] {
             // No tail: each piece opens a tag and an attribute quote that is never closed.
             return Repeated(
                 "<html>", [](int) { return std::string("<a x=\"<b "); }, "");
         }},
        {"page_unclosed_tags_then_stray_end_tags_to_8MiB",
         [] {
             // The first 500,000 pieces open b, 1.5 MB in all, and the rest of the cap is end tags
             // for i, which was never opened.
             return Repeated(
                 "<html><body>", [](int n) { return std::string(n < 500000 ? "<b>" : "</i>"); },
                 "");
         }},
        {"feed_bare_ampersands_mended_to_8MiB",
         [] {
             return Rss(Repeated(
                 "", [](int) { return std::string("<item><title>Q & A & B</title></item>"); }, "",
                 BodyCap - 64));
         }},
        {"feed_ampersands_mended_past_the_text_cap",
         [] {
             // Nearly the whole cap is bare ampersands in one title.
             return Rss("<item><title>" + std::string(BodyCap - 100, '&') + "</title></item>");
         }},
        {"feed_undeclared_html_references_to_8MiB",
         [] {
             // HTML entity names that no XML DTD here declares.
             return Rss(
                 "<item><title>" +
                 Repeated(
                     "", [](int) { return std::string("&nbsp;&eacute;"); }, "", BodyCap - 100) +
                 "</title></item>");
         }},
        {"feed_html_titles_with_scripts_to_8MiB",
         [] {
             // Atom entries whose titles are marked as HTML.
             return Repeated(
                 "<feed xmlns='http://www.w3.org/2005/Atom'>",
                 [](int) {
                     return std::string("<entry><title type='html'>&lt;b&gt;x&lt;/b&gt; &amp;amp; "
                                        "&lt;script&gt;a&lt;b&lt;/script&gt;y</title></entry>");
                 },
                 "</feed>");
         }},
        {"feed_plain_items_cut_short_to_8MiB",
         [] {
             // The tail opens an item and a title and ends there, so the feed is cut off.
             return Repeated(
                 "<rss><channel>",
                 [](int n) {
                     return "<item><title>Headline " + std::to_string(n) +
                            "</title><link>http://a.jp/" + std::to_string(n) + "</link></item>";
                 },
                 "<item><title>cut");
         }},
        {"json_feed_items_to_8MiB",
         [] {
             // The tail's {} follows the last piece's trailing comma, so the items array stays
             // valid JSON.
             return Repeated(R"({"version": "https://jsonfeed.org/version/1.1", "items": [)",
                             [](int n) {
                                 return R"({"id": ")" + std::to_string(n) +
                                        R"(", "title": "Headline", )" + R"("url": "http://a.jp/)" +
                                        std::to_string(n) + R"("},)";
                             },
                             "{}]}");
         }},
        {"json_small_arrays_to_8MiB",
         [] {
             // Each piece is a one-element array.
             return Repeated(R"({"version": "https://jsonfeed.org/version/1.1", "items": [)",
                             [](int) { return std::string("[0],"); }, "0]}");
         }},
        {"json_nested_255_deep_to_8MiB",
         [] {
             // Each piece is 254 opening and 254 closing brackets and a comma: 509 bytes.
             const std::string open(254, '['), close(254, ']');
             return Repeated(R"({"version": "https://jsonfeed.org/version/1.1", "x": [)",
                             [&](int) { return open + close + ","; }, "0]}");
         }},
        {"json_nested_255_deep_to_300000_arrays",
         [] {
             const std::string open(254, '['), close(254, ']');
             // (300000 / 254 − 1) × 509 = 1180 × 509 = 600,620 bytes. After the 57 bytes of head
             // and tail, 1179 pieces fit, which is 299,466 arrays plus the outer one, just under
             // 300,000.
             return Repeated(R"({"version": "https://jsonfeed.org/version/1.1", "x": [)",
                             [&](int) { return open + close + ","; }, "0]}",
                             (300000 / 254 - 1) * 509);
         }},
        {"json_numbers_to_2000000_values",
         [] {
             // After the 57 bytes of head and tail, 3,999,900 bytes hold 1,999,921 pieces of "0,".
             // With the tail's last 0 that is 1,999,922 numbers, just under two million.
             return Repeated(R"({"version": "https://jsonfeed.org/version/1.1", "x": [)",
                             [](int) { return std::string("0,"); }, "0]}", 3999900);
         }},
        {"page_plain_text_to_8MiB",
         [] {
             // An ordinary page, as a baseline for the hostile page shapes.
             return Repeated(
                 "<html><body>", [](int) { return std::string("<p>Some text.</p>"); },
                 "</body></html>");
         }},
    };
    return shapes;
}

// The answer is built once, outside the timed loop, so only ReadSource is measured. The label
// keeps the last reading's outcome: its failure message cut to 60 characters, or "read".
void Read(benchmark::State& state, const std::string& shape) {
    const std::string answer = Shapes().at(shape)();
    std::string outcome;
    for (auto _ : state) {
        const SourceReading reading = ReadSource(answer, Address);
        outcome = reading.What == SourceReading::Kind::Failure ? reading.Message : "read";
        // Keeps the compiler from dropping the reading as unused.
        benchmark::DoNotOptimize(reading);
    }
    state.SetLabel(std::to_string(answer.size()) + " bytes: " + outcome.substr(0, 60));
}

// Runs during static initialization, before BENCHMARK_MAIN's main, so every shape is registered by
// the time benchmarks are listed or run. The names live in the static map, so their c_str() stays
// valid. Fixed at three iterations, so each figure is the mean of three reads.
const bool registered = [] {
    for (const auto& [name, make] : Shapes())
        benchmark::RegisterBenchmark(name.c_str(), Read, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace

// Supplies main, which parses the benchmark flags and runs what is registered.
BENCHMARK_MAIN();
