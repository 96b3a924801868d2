#include "FeedReader.h"

#include "Exception.h"
#include "FeedTestSupport.h"

#include <gtest/gtest.h>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace {

using Kind = SourceReading::Kind;
using Rows = std::vector<std::pair<std::string, std::string>>; // (Title, Link), row 1 first

const std::string Address = "http://news.example.jp/feeds/top.xml";

// The UTF-8 text in another encoding, for fixtures written in plain Japanese.
std::string In(const char* encoding, const std::string& utf8) {
    return IconvConvert("UTF-8", encoding, utf8).value();
}

std::string Rss2(const std::string& items, const std::string& encoding = "UTF-8") {
    return "<?xml version=\"1.0\" encoding=\"" + encoding +
           "\"?>\n<rss version=\"2.0\"><channel>"
           "<title>Feed</title><link>http://news.example.jp/</link>" +
           items + "</channel></rss>";
}

std::string Item(const std::string& title, const std::string& link) {
    return "<item><title>" + title + "</title><link>" + link + "</link></item>";
}

std::string Atom(const std::string& entries, const std::string& feedAttributes = "") {
    return "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"" + feedAttributes +
           "><title>Feed</title>" + entries + "</feed>";
}

// The answer with its one "@" replaced by bytes that the answer's encoding may not hold.
std::string WithBytes(std::string answer, const std::string& bytes) {
    return answer.replace(answer.find('@'), 1, bytes);
}

// The expected rows: the given ones first, empty rows after them.
Rows Padded(Rows rows) {
    rows.resize(HeadlineRowCount);
    return rows;
}

Rows RowsOf(const SourceReading& reading) {
    Rows rows;
    for (const HeadlineRow& row : reading.Rows)
        rows.emplace_back(row.Title, row.Link);
    return rows;
}

std::string ManyItems(int count) {
    std::string items;
    for (int n = 1; n <= count; ++n)
        items += Item("T" + std::to_string(n), "http://x.jp/" + std::to_string(n));
    return items;
}

struct FeedCase {
    const char* name;
    std::string answer;
    Rows rows;
    std::string contentType = {};
};

void ExpectEachToRead(std::span<const FeedCase> cases) {
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceReading reading = ReadSource(c.answer, Address, c.contentType);
        ASSERT_EQ(reading.What, Kind::Feed) << reading.Message;
        for (const HeadlineRow& row : reading.Rows)
            EXPECT_EQ(row.TitleEncoding, TextEncoding::Utf8);
        const Rows rows = RowsOf(reading);
        const Rows expected = Padded(c.rows);
        for (std::size_t row = 0; row < expected.size(); ++row) {
            EXPECT_EQ(ToHex(rows[row].first), ToHex(expected[row].first)) << "row " << row + 1;
            EXPECT_EQ(rows[row].second, expected[row].second) << "row " << row + 1;
        }
    }
}

TEST(ReadSource, FeedsFillTheRowsInDocumentOrder) {
    const FeedCase cases[] = {
        {"RSS 2.0 in Shift_JIS, fewer than seven items",
         In("CP932", Rss2(Item("衆院で補正予算案を可決", "http://news.example.jp/a1") +
                              Item("Ｗｉｎｄｏｗｓ①～", "http://news.example.jp/a2"),
                          "Shift_JIS")),
         {{"衆院で補正予算案を可決", "http://news.example.jp/a1"},
          {"Ｗｉｎｄｏｗｓ①～", "http://news.example.jp/a2"}}},
        {"RSS 1.0 in EUC-JP, items beside the channel",
         In("EUC-JP",
            "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
            "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
            "<channel rdf:about=\"http://b.jp/\"><title>Blog</title><link>http://b.jp/</link>"
            "<items><rdf:Seq><rdf:li rdf:resource=\"http://b.jp/1\"/></rdf:Seq></items></channel>"
            "<item rdf:about=\"http://b.jp/1\"><dc:title>not "
            "this</dc:title><title>日記です</title>"
            "<link>http://b.jp/1</link></item>"
            "<item><title>二件目</title><link>/2</link></item></rdf:RDF>"),
         {{"日記です", "http://b.jp/1"}, {"二件目", "http://news.example.jp/2"}}},
        {"ISO-2022-JP",
         In("ISO-2022-JP", Rss2(Item("東京は晴れ", "http://a.jp/"), "ISO-2022-JP")),
         {{"東京は晴れ", "http://a.jp/"}}},
        {"Atom in UTF-8: relative links, xml:base, self before alternate, a link without rel",
         Atom("<entry><title>一</title><link rel=\"self\" href=\"/self\"/>"
              "<link rel=\"alternate\" href=\"one.html\"/></entry>"
              "<entry xml:base=\"/other/\"><title>二</title><link href=\"two\"/></entry>"
              "<entry><title>三</title><link rel=\"enclosure\" href=\"http://a.jp/x.mp3\"/>"
              "</entry>"
              "<entry><title type=\"html\">A &lt;b&gt;bold&lt;/b&gt; &amp;amp; &amp;times;</title>"
              "<link xml:base=\"http://c.jp/d/\" href=\"../e\"/></entry>"
              "<entry><title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">X "
              "<b>Y</b></div></title><link href=\"http://a.jp/ページ?q=日本#frag\"/></entry>",
              " xml:base=\"http://base.example.jp/dir/\""),
         {{"一", "http://base.example.jp/dir/one.html"},
          {"二", "http://base.example.jp/other/two"},
          {"三", ""},
          {"A bold && ×", "http://c.jp/e"},
          {"X Y", "http://a.jp/%E3%83%9A%E3%83%BC%E3%82%B8?q=%E6%97%A5%E6%9C%AC#frag"}}},
        {"Atom entries resolved against the answer's address",
         Atom("<entry><title>A</title><link href=\"../b\"/></entry>"),
         {{"A", "http://news.example.jp/b"}}},
        {"CDATA, entities and white space",
         Rss2(Item("<![CDATA[A & <B>]]>", "http://a.jp/?x=1&amp;y=2") +
              Item("\n  x &amp; y\t&#x65E5;&#26412; \n", "http://a.jp/2") +
              Item("全角　スペース", "http://a.jp/3")),
         {{"A && <B>", "http://a.jp/?x=1&y=2"},
          {"x && y 日本", "http://a.jp/2"},
          {"全角　スペース", "http://a.jp/3"}}},
        {"every character of the title",
         Rss2(Item("Pokémon", "http://a.jp/1") + Item("𠮷野家 〜 ～", "http://a.jp/2") +
              Item("☺️ 🇯🇵 😀", "http://a.jp/3") +
              Item("한국어 简体中文", "http://a.jp/4") + Item("مرحبا שלום", "http://a.jp/5") +
              Item("Poke\u0301mon – ™", "http://a.jp/6")),
         {{"Pokémon", "http://a.jp/1"},
          {"𠮷野家 〜 ～", "http://a.jp/2"},
          {"☺️ 🇯🇵 😀", "http://a.jp/3"},
          {"한국어 简体中文", "http://a.jp/4"},
          {"مرحبا שלום", "http://a.jp/5"},
          {"Poke\u0301mon – ™", "http://a.jp/6"}}},
        {"more than seven items",
         Rss2(ManyItems(9)),
         {{"T1", "http://x.jp/1"},
          {"T2", "http://x.jp/2"},
          {"T3", "http://x.jp/3"},
          {"T4", "http://x.jp/4"},
          {"T5", "http://x.jp/5"},
          {"T6", "http://x.jp/6"},
          {"T7", "http://x.jp/7"}}},
        {"links that are kept and links that are not",
         Rss2(Item("js", "javascript:alert(1)") + Item("data", "data:text/html,x") +
              Item("file", "file:///etc/passwd") + Item("https", " https://a.jp/s ") +
              "<item><title>guid</title><guid>http://a.jp/g</guid></item>"
              "<item><title>not a permalink</title>"
              "<guid isPermaLink=\"false\">http://a.jp/n</guid></item>"
              "<item><link>http://a.jp/untitled</link></item>"),
         {{"js", ""},
          {"data", ""},
          {"file", ""},
          {"https", "https://a.jp/s"},
          {"guid", "http://a.jp/g"},
          {"not a permalink", ""},
          {"", "http://a.jp/untitled"}}},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF" + Rss2(Item("日本", "http://a.jp/")),
         {{"日本", "http://a.jp/"}}},
        {"UTF-16 with a byte-order mark",
         In("UTF-16", Rss2(Item("日本", "http://a.jp/"), "UTF-16")),
         {{"日本", "http://a.jp/"}}},
        {"a blank line before the XML declaration",
         "\n  " + Rss2(Item("A", "http://a.jp/")),
         {{"A", "http://a.jp/"}}},
        {"bytes that form no character",
         Rss2(Item("A\xFF"
                   "B",
                   "http://a.jp/")),
         {{"A〓B", "http://a.jp/"}}},
        {"Shift_JIS: a byte that begins no character and a pair that forms none",
         WithBytes(In("CP932", Rss2(Item("速報@です", "http://a.jp/"), "Shift_JIS")),
                   "\xFF\x85\x40"),
         {{"速報〓〓です", "http://a.jp/"}}},
        {"EUC-JP: a byte that begins no character",
         WithBytes(In("EUC-JP", Rss2(Item("速報@です", "http://a.jp/"), "EUC-JP")), "\xFF"),
         {{"速報〓です", "http://a.jp/"}}},
        {"ISO-2022-JP: a pair that forms no character in a JIS X 0208 run",
         WithBytes(In("ISO-2022-JP", Rss2(Item("A@B", "http://a.jp/"), "ISO-2022-JP")),
                   "\x1B$B\x7F\x7F\x1B(B"),
         {{"A〓B", "http://a.jp/"}}},
        {"no items", Rss2(""), {}},
        {"RSS 2.0 in the userland namespace, in windows-1251",
         In("CP1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><rss version=\"2.0\" "
                      "xmlns=\"http://backend.userland.com/rss2\"><channel><title>Новости</title>"
                      "<item><title>Новость</title><link>http://a.ru/1</link></item>"
                      "</channel></rss>"),
         {{"Новость", "http://a.ru/1"}}},
        {"RSS 0.92 in a default namespace of its own",
         "<rss version=\"0.92\" xmlns=\"urn:any\"><channel><item><title>A</title>"
         "<link>http://a.jp/</link></item></channel></rss>",
         {{"A", "http://a.jp/"}}},
        {"Atom links of RSS items: rel absent or alternate, never over <link>, before <guid>",
         "<rss version=\"2.0\" xmlns:a10=\"http://www.w3.org/2005/Atom\" "
         "xmlns:atom=\"http://www.w3.org/2005/Atom\"><channel>"
         "<item><title>First</title><a10:link href=\"http://example.com/1\"/></item>"
         "<item><title>Second</title><atom:link rel=\"self\" href=\"http://example.com/f\"/>"
         "<atom:link rel=\"alternate\" href=\"/2\"/></item>"
         "<item><title>Third</title><atom:link href=\"http://example.com/x\"/>"
         "<link>http://example.com/3</link></item>"
         "<item><title>Fourth</title><guid>http://example.com/g</guid>"
         "<atom:link href=\"http://example.com/4\"/></item>"
         "<item><title>Fifth</title><atom:link rel=\"enclosure\" href=\"http://example.com/5\"/>"
         "</item></channel></rss>",
         {{"First", "http://example.com/1"},
          {"Second", "http://news.example.jp/2"},
          {"Third", "http://example.com/3"},
          {"Fourth", "http://example.com/4"},
          {"Fifth", ""}}},
    };
    ExpectEachToRead(cases);
}

std::string WithDoctype(const std::string& declarations, const std::string& items) {
    return "<?xml version=\"1.0\"?><!DOCTYPE rss" + declarations + "><rss><channel>" + items +
           "</channel></rss>";
}

// What browsers and other feed readers forgive, each alone and with a cut, is read as they read it.
TEST(ReadSource, RecoversWhatBrowsersForgive) {
    const std::string cut = Rss2(ManyItems(3));
    const std::string mendedCut = Rss2(Item("A & B", "http://a.jp/") + ManyItems(1));
    const FeedCase cases[] = {
        {"HTML's named references that the feed does not declare",
         Rss2(Item("caf&eacute;&nbsp;&mdash; &hearts;&NotEqualTilde;&Aopf;", "http://a.jp/") +
              "<item><title a=\"&copy;\">&lt;&amp;&gt;</title><link>http://a.jp/&para;</link>"
              "</item>"),
         {{"café\u00A0— ♥≂̸𝔸", "http://a.jp/"}, {"<&&>", "http://a.jp/%C2%B6"}}},
        {"a declared entity over HTML's, a name HTML does not know as text",
         WithDoctype(" [<!ENTITY nbsp \"N\">]", Item("a&nbsp;b &unheard; c", "http://a.jp/")),
         {{"aNb &&unheard; c", "http://a.jp/"}}},
        {"an external DTD that declares HTML's references",
         WithDoctype(" PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\" "
                     "\"http://my.netscape.com/publish/formats/rss-0.91.dtd\"",
                     Item("&eacute;t&eacute;", "http://a.jp/")),
         {{"été", "http://a.jp/"}}},
        {"a \"&\" that starts no reference, in text and in a link, beside CDATA and comments",
         Rss2(Item("Q & A &#x; &; &copy", "http://a.jp/?a=1&b=2") +
              Item("<![CDATA[x & y &amp;]]><!-- & -->", "http://a.jp/2")),
         {{"Q && A &&#x; &&; &&copy", "http://a.jp/?a=1&b=2"}, {"x && y &&amp;", "http://a.jp/2"}}},
        {"characters XML forbids, written and referenced",
         Rss2(Item("A\x01"
                   "B\x1B[31m &#1;&#xFFFE;C",
                   "http://a.jp/")),
         {{"AB[31m C", "http://a.jp/"}}},
        {"cut short in the third item",
         cut.substr(0, cut.find("T3")),
         {{"T1", "http://x.jp/1"}, {"T2", "http://x.jp/2"}}},
        {"a bare \"&\", then cut short",
         mendedCut.substr(0, mendedCut.find("T1")),
         {{"A && B", "http://a.jp/"}}},
        {"prefixes never declared: content: read past, dc: and atom: read as what they name",
         "<rss version=\"2.0\"><channel><item><title>First</title><link>http://example.com/1"
         "</link><content:encoded>x</content:encoded></item><item itunes:order=\"2\">"
         "<dc:title>Second</dc:title><atom:link href=\"http://example.com/2\"/></item>"
         "</channel></rss>",
         {{"First", "http://example.com/1"}, {"Second", "http://example.com/2"}}},
        {"an RSS 1.0 root whose rdf: prefix is never declared",
         "<?xml version=\"1.0\"?><rdf:RDF xmlns=\"http://purl.org/rss/1.0/\"><item "
         "rdf:about=\"http://b.jp/1\">"
         "<title>A</title><link>http://b.jp/1</link></item></rdf:RDF>",
         {{"A", "http://b.jp/1"}}},
        {"a prefix declared in one item and used undeclared in the next",
         Rss2("<item xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>A</dc:title></item>"
              "<item><dc:title>B</dc:title></item>"),
         {{"A", ""}, {"B", ""}}},
        {"a prefix the root binds otherwise keeps its binding",
         "<rss xmlns:dc=\"urn:other\"><channel><item><dc:title>A</dc:title><wfw:x/></item>"
         "</channel></rss>",
         {{"", ""}}},
        {"comments before the XML declaration, which names the encoding",
         "<!-- generated -->\n<!-- by a script -->" +
             In("ISO-8859-1", Rss2(Item("Café", "http://a.jp/"), "ISO-8859-1")),
         {{"Café", "http://a.jp/"}}},
    };
    ExpectEachToRead(cases);
}

std::string Atom03(const std::string& entries) {
    return "<?xml version=\"1.0\"?><feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\">"
           "<title>Old blog</title>" +
           entries + "</feed>";
}

TEST(ReadSource, TitlesOfEveryFormAndFormat) {
    const std::string dc = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
    const FeedCase cases[] = {
        {"Atom 0.3: inline, escaped HTML, base64, and the alternate link",
         Atom03("<entry><title>Plain &amp; simple</title>"
                "<link rel=\"service.edit\" href=\"/edit\"/>"
                "<link rel=\"alternate\" type=\"text/html\" href=\"/p/1\"/></entry>"
                "<entry><title mode=\"escaped\" type=\"text/html\">&lt;b&gt;Bold&lt;/b&gt; "
                "&amp;amp;</title><link href=\"http://b.jp/2\"/></entry>"
                "<entry><title mode=\"base64\">5pel5pys</title></entry>"
                "<entry><title mode=\"escaped\" type=\"text/plain\">&lt;b&gt;</title></entry>"
                "<entry><title mode=\"escaped\" type=\"application/xhtml+xml\">&lt;i&gt;I&lt;/i&gt;"
                "</title></entry>"),
         {{"Plain && simple", "http://news.example.jp/p/1"},
          {"Bold &&", "http://b.jp/2"},
          {"日本", ""},
          {"<b>", ""},
          {"I", ""}}},
        {"RSS: dc:title where the item has no title, never over it",
         "<rss" + dc +
             "><channel><item><dc:title>Only &amp; dc</dc:title><link>http://a.jp/1</link></item>"
             "<item><dc:title>not this</dc:title><title>Own</title></item></channel></rss>",
         {{"Only && dc", "http://a.jp/1"}, {"Own", ""}}},
        {"Atom HTML and XHTML titles without their scripts and styles",
         Atom("<entry><title type=\"html\">&lt;script&gt;safelocation.href=1&lt;/script&gt;"
              "&lt;style&gt;b{}&lt;/style&gt;News</title></entry>"
              "<entry><title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">"
              "<script>x()</script>A <style>i{}</style><b>B</b></div></title></entry>"),
         {{"News", ""}, {"A B", ""}}},
        {"RSS titles of escaped HTML, and titles that only look like it",
         Rss2(Item("&lt;p&gt;Item Title&lt;/p&gt;", "http://a.jp/1") +
              Item("&lt;b&gt;Bold&lt;/b&gt; &amp;amp; more", "http://a.jp/2") +
              Item("a &lt;B&gt; and &lt;T&gt; &amp;amp;", "http://a.jp/3") +
              Item("1 &lt; 2 &gt; 0", "http://a.jp/4") +
              "<item><dc:title xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
              "&lt;i&gt;Dc&lt;/i&gt;</dc:title></item>"),
         {{"Item Title", "http://a.jp/1"},
          {"Bold && more", "http://a.jp/2"},
          {"a <B> and <T> &&amp;", "http://a.jp/3"},
          {"1 < 2 > 0", "http://a.jp/4"},
          {"Dc", ""}}},
        {"an Atom HTML title that begins with an element, then references",
         Atom("<entry><title type=\"html\">&lt;b&gt;x&lt;/b&gt; a &amp;amp; b &amp;eacute;"
              "</title></entry>"),
         {{"x a && b é", ""}}},
    };
    ExpectEachToRead(cases);
}

// RFC 7303 and the XML rules: a byte-order mark, then an XML media type's charset, then the XML
// declaration, else UTF-8.
TEST(ReadSource, TheEncodingComesFromTheMarkTheServerAndTheDeclarationInThatOrder) {
    const std::string latin1 =
        "<rss><channel>" + Item("Caf\xE9", "http://a.jp/") + "</channel></rss>";
    const std::string cafe = Rss2(Item("Café", "http://a.jp/"));
    const Rows cafeRows = {{"Café", "http://a.jp/"}};
    const FeedCase cases[] = {
        {"the charset of text/xml, without a declaration", latin1, cafeRows,
         "text/xml; charset=iso-8859-1"},
        {"the charset of application/rss+xml, quoted, over the declaration",
         In("CP932", Rss2(Item("速報", "http://a.jp/"), "EUC-JP")),
         {{"速報", "http://a.jp/"}},
         "application/rss+xml;Charset=\"Shift_JIS\""},
        {"the byte-order mark over the charset", "\xEF\xBB\xBF" + cafe, cafeRows,
         "text/xml; charset=iso-8859-1"},
        {"no charset of text/html", cafe, cafeRows, "text/html; charset=iso-8859-1"},
        {"a charset that cannot be converted gives way to the declaration", cafe, cafeRows,
         "text/xml; charset=x-unheard-of"},
        {"text/xml without a charset: the declaration",
         In("ISO-8859-1", Rss2(Item("Café", "http://a.jp/"), "ISO-8859-1")), cafeRows, "text/xml"},
    };
    ExpectEachToRead(cases);
}

std::string JsonFeed(const std::string& items, const std::string& version = "1.1") {
    return R"({"version": "https://jsonfeed.org/version/)" + version +
           R"(", "title": "Feed", "items": [)" + items + "]}";
}

TEST(ReadSource, JsonFeedsFillTheRows) {
    const FeedCase cases[] = {
        {"JSON Feed 1.1",
         JsonFeed(R"({"id": "1", "title": "Tom & \"Jerry\" 日本", "url": "/a/1"},)"
                  R"({"id": "2", "content_text": "
 First line
second",)"
                  R"( "external_url": "https://b.jp/2"},)"
                  R"({"id": "3", "title": 7, "url": "javascript:x", "content_html": "<p>x"}, 5,)"
                  R"({"id": "4", "title": "", "content_text": "Four"})"),
         {{"Tom && \"Jerry\" 日本", "http://news.example.jp/a/1"},
          {"First line", "https://b.jp/2"},
          {"", ""},
          {"Four", ""}}},
        {"JSON Feed 1.0 with a byte-order mark",
         "\xEF\xBB\xBF" + JsonFeed(R"({"id": "1", "title": "A", "url": "http://a.jp/"})", "1"),
         {{"A", "http://a.jp/"}}},
        {"application/feed+json without a version",
         R"({"items": [{"title": "A", "url": "http://a.jp/"}]})",
         {{"A", "http://a.jp/"}},
         "application/feed+json"},
        {"no items", JsonFeed(""), {}},
    };
    ExpectEachToRead(cases);

    using namespace std::chrono;
    const sys_seconds noon = sys_days{2026y / 12 / 12} + 12h;
    const SourceReading dated = ReadSource(
        JsonFeed(R"({"date_published": "2026-12-12T21:00:00+09:00",)"
                 R"( "date_modified": "2020-01-01T00:00:00Z"},)"
                 R"({"date_modified": "2026-12-12T12:00:00Z"}, {"date_published": "soon"})"),
        Address);
    EXPECT_EQ(dated.Dates, (std::vector<ItemTime>{noon, noon, std::nullopt}));
}

// The feed's own title names the source: the channel's or the feed's, never an item's nor an
// image's, white space folded and "&" left as it is.
TEST(ReadSource, FeedsGiveTheirOwnTitle) {
    const std::pair<std::string, std::string> cases[] = {
        {Rss2(Item("Item", "http://a.jp/")), "Feed"},
        {"<rss><channel><image><title>Logo</title></image><item><title>I</title></item>"
         "<title>\n  News &amp;\tViews </title></channel></rss>",
         "News & Views"},
        {Atom("<entry><title>Entry</title></entry>"), "Feed"},
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>E</title></entry></feed>", ""},
        {"<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
         "xmlns=\"http://purl.org/rss/1.0/\"><item><title>I</title></item>"
         "<channel><title>Blog</title></channel></rdf:RDF>",
         "Blog"},
        {"<rss><channel><item><title>item</title></item><title> News\n of  today </title>"
         "<image><title>logo</title></image></channel></rss>",
         "News of today"},
        {"<rss><channel><title>&lt;b&gt;News&lt;/b&gt; &amp;amp; Views</title></channel></rss>",
         "News & Views"},
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\"><title type=\"html\">A &amp;amp; B</title>"
         "<entry><title>entry</title></entry></feed>",
         "A & B"},
    };
    for (const auto& [answer, title] : cases) {
        SCOPED_TRACE(answer);
        const SourceReading reading = ReadSource(answer, Address);
        ASSERT_EQ(reading.What, Kind::Feed) << reading.Message;
        EXPECT_EQ(reading.FeedTitle, title);
    }
}

struct DatesCase {
    const char* name;
    std::string answer;
    std::vector<ItemTime> dates;
};

TEST(ReadSource, ItemsCarryTheirDates) {
    using namespace std::chrono;
    const sys_seconds noon = sys_days{2026y / 12 / 12} + 12h;
    const sys_seconds later = noon + 1h;
    const std::string dc = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
    const DatesCase cases[] = {
        {"RSS pubDate, dc:date when it has none, then an undated item",
         "<rss version=\"2.0\"" + dc +
             "><channel>"
             "<item><title>A</title><pubDate>Sat, 12 Dec 2026 21:00:00 +0900</pubDate>"
             "<dc:date>2026-12-12T13:00:00Z</dc:date></item>"
             "<item><title>B</title><dc:date>2026-12-12T13:00:00Z</dc:date></item>"
             "<item><title>C</title></item></channel></rss>",
         {noon, later, std::nullopt}},
        {"an unreadable pubDate gives way to dc:date",
         "<rss" + dc +
             "><channel><item><pubDate>soon</pubDate><dc:date>2026-12-12T12:00:00Z</dc:date>"
             "</item></channel></rss>",
         {noon}},
        {"RSS 1.0 dc:date",
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
         "xmlns=\"http://purl.org/rss/1.0/\"" +
             dc +
             "><item><title>A</title><dc:date>2026-12-12T21:00:00+09:00</dc:date></item>"
             "</rdf:RDF>",
         {noon}},
        {"Atom published over updated, updated alone, a date outside the entry",
         Atom("<updated>2020-01-01T00:00:00Z</updated>"
              "<entry><updated>2026-12-12T13:00:00Z</updated>"
              "<published>2026-12-12T12:00:00Z</published></entry>"
              "<entry><updated>2026-12-12T13:00:00Z</updated></entry>"
              "<entry><title>no date</title><source><updated>2026-12-12T12:00:00Z</updated>"
              "</source></entry>"),
         {noon, later, std::nullopt}},
        {"Atom 0.3 issued over modified, created, modified alone",
         Atom03("<entry><modified>2026-12-12T13:00:00Z</modified>"
                "<issued>2026-12-12T12:00:00Z</issued></entry>"
                "<entry><created>2026-12-12T12:00:00Z</created></entry>"
                "<entry><modified>2026-12-12T13:00:00Z</modified></entry>"),
         {noon, noon, later}},
        {"a date on the eighth item is not kept", Rss2(ManyItems(8)),
         std::vector<ItemTime>(HeadlineRowCount)},
    };
    for (const DatesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceReading reading = ReadSource(c.answer, Address);
        ASSERT_EQ(reading.What, Kind::Feed) << reading.Message;
        EXPECT_EQ(reading.Dates, c.dates);
    }
}

// The three formats, each in its own zone, merged: the rows go by the moment, not by the clock.
TEST(ReadSource, FeedsOfEachFormatMergeByTheirDates) {
    const std::string tokyo = Rss2("<item><title>T1</title><link>http://t.jp/1</link>"
                                   "<pubDate>Sat, 12 Dec 2026 21:30:00 +0900</pubDate></item>"
                                   "<item><title>T2</title><link>http://t.jp/2</link>"
                                   "<pubDate>Sat, 12 Dec 2026 20:00:00 JST</pubDate></item>");
    const std::string newYork = Atom("<entry><title>N1</title><link href=\"http://n.us/1\"/>"
                                     "<published>2026-12-12T07:15:00-05:00</published></entry>"
                                     "<entry><title>N2</title><link href=\"http://t.jp/2\"/>"
                                     "<updated>2026-12-12T11:45:00Z</updated></entry>");
    const std::string london =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<item><title>L1</title><link>http://l.uk/1</link>"
        "<dc:date>2026-12-12T12:20:00Z</dc:date></item>"
        "<item><title>L2</title><link>http://l.uk/2</link></item></rdf:RDF>";
    std::vector<SourceReading> readings;
    std::vector<std::vector<MergeItem>> sources;
    for (const std::string& feed : {tokyo, newYork, london}) {
        readings.push_back(ReadSource(feed, Address));
        ASSERT_EQ(readings.back().What, Kind::Feed) << readings.back().Message;
        std::vector<MergeItem>& items = sources.emplace_back();
        for (std::size_t item = 0; item < readings.back().Dates.size(); ++item)
            items.push_back({readings.back().Rows[item].Link, readings.back().Dates[item]});
    }
    std::string titles;
    for (const RowOrigin& row :
         MergeSources(sources, {"http://t.jp/", "http://n.us/", "http://l.uk/"}))
        titles += readings[row.Source].Rows[row.Item].Title + " ";
    EXPECT_EQ(titles, "T1 L1 N1 T2 L2 ") << "t.jp/2 stays Tokyo's, though New York dates it later";
}

struct FailureCase {
    const char* name;
    std::string answer;
    std::string message; // the message begins with this
};

void ExpectEachToFail(std::span<const FailureCase> cases) {
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceReading reading = ReadSource(c.answer, Address);
        EXPECT_EQ(reading.What, Kind::Failure);
        EXPECT_EQ(reading.Message.rfind(c.message, 0), 0u) << reading.Message;
    }
}

std::string Repeated(const std::string& text, int count) {
    std::string repeated;
    for (int n = 0; n < count; ++n)
        repeated += text;
    return repeated;
}

std::string Dtd(const std::string& declarations, const std::string& root = "rss") {
    return "<!DOCTYPE " + root + " [" + declarations + "]>";
}

// A feed of one item without its XML declaration, to follow a DOCTYPE.
std::string RssAfterDtd() {
    const std::string feed = Rss2(ManyItems(1));
    return feed.substr(feed.find('\n') + 1);
}

std::string Nested(int depth) {
    std::string open, close;
    for (int n = 0; n < depth; ++n) {
        open += "<a>";
        close += "</a>";
    }
    return open + close;
}

std::string BillionLaughs(const std::string& leaf = "lol") {
    std::string declarations = "<!ENTITY e0 \"" + leaf + "\">";
    for (int n = 1; n < 10; ++n) {
        declarations += "<!ENTITY e" + std::to_string(n) + " \"";
        for (int k = 0; k < 10; ++k)
            declarations += "&e" + std::to_string(n - 1) + ";";
        declarations += "\">";
    }
    return "<?xml version=\"1.0\"?><!DOCTYPE rss [" + declarations +
           "]><rss><channel><item><title>&e9;</title></item></channel></rss>";
}

TEST(ReadSource, FailuresSayWhatWasWrong) {
    const FailureCase cases[] = {
        {"tags that do not match, beside a bare \"&\" that is mended",
         "<?xml version=\"1.0\"?>\n<rss>\n<channel>&</item>\n</rss>",
         "The feed is not well-formed XML (line 3, column "},
        {"cut short before its first item is complete",
         Rss2(Item("A", "http://a.jp/")).substr(0, 130),
         "The feed is not well-formed XML (line 2, column "},
        {"mended past the text cap", Rss2(Item(std::string(2 << 20, '&'), "http://a.jp/")),
         "The feed expands to more than 8 MiB of text"},
        {"tags that do not match", "<?xml version=\"1.0\"?>\n<rss>\n<channel></item>\n</rss>",
         "The feed is not well-formed XML (line 3, column 16): "},
        {"declared XML, broken before the root", "<?xml version=\"1.0\"?><!-- -- --><rss/>",
         "The feed is not well-formed XML (line 1, column "},
        {"XML of another kind",
         "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         "The answer is XML of another kind (root element <svg>), not an RSS or Atom feed"},
        {"a feed element outside the Atom namespace", "<feed><entry/></feed>",
         "The answer is XML of another kind (root element <feed>)"},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><rss/>",
         "The feed's encoding \"x-unheard-of\" is not supported"},
        {"huge entities", BillionLaughs(),
         "The feed references its entities more than 65536 times"},
        {"a billion references to an empty entity", BillionLaughs(""),
         "The feed references its entities more than 65536 times"},
        {"nesting a million deep", Rss2("<item>" + Nested(1000000) + "</item>"),
         "The feed cannot be read (line 2, column "},
    };
    ExpectEachToFail(cases);
}

TEST(ReadSource, JsonThatIsNoFeedFails) {
    const FailureCase cases[] = {
        {"JSON of another kind", R"({"version": 2, "items": []})",
         "The answer is JSON of another kind, not a JSON Feed"},
        {"nesting deeper than feeds do", JsonFeed(Repeated("[", 300) + Repeated("]", 300)),
         "The feed cannot be read: its JSON nests deeper than 256"},
        {"more arrays than feeds hold", JsonFeed(Repeated("[],", 300001)),
         "The feed cannot be read: its JSON holds more than 300000 arrays and objects or "
         "2000000 values"},
        {"more values than feeds hold", JsonFeed(Repeated("0,", 2000001)),
         "The feed cannot be read: its JSON holds more than 300000 arrays and objects or "
         "2000000 values"},
        {"nesting a million deep", JsonFeed(Repeated("{\"a\":", 1000000)),
         "The feed cannot be read: its JSON nests deeper than 256"},
    };
    ExpectEachToFail(cases);
    EXPECT_EQ(ReadSource("{ not json", Address, "application/json").Message,
              "The feed is not well-formed JSON (at byte 3): unterminated object");
    EXPECT_EQ(ReadSource("{ not json", Address).What, Kind::PlainPage);
}

// " a1='' a2='' ..." with count attributes, the values quoted with quote.
std::string Attributes(int count, char quote = '\'', const std::string& prefix = "a") {
    std::string attributes;
    for (int n = 1; n <= count; ++n)
        attributes += " " + prefix + std::to_string(n) + "=" + quote + quote;
    return attributes;
}

std::string ValuelessAttributes(int count) {
    std::string names;
    for (int n = 1; n <= count; ++n)
        names += " b" + std::to_string(n);
    return names;
}

std::string Namespaces(int count, int first = 1) {
    std::string declarations;
    for (int n = first; n < first + count; ++n)
        declarations += " xmlns:p" + std::to_string(n) + "=\"urn:" + std::to_string(n) + "\"";
    return declarations;
}

// A name of count hundred letters, each hundred different.
std::string LongName(int count) {
    std::string name;
    for (int n = 0; n < count; ++n)
        name += std::string(97, 'n') + std::to_string(100 + n);
    return name;
}

// Both parsers compare each attribute of a tag with every one before it: tags with thousands of
// attributes, and what would make the reader do the like, are refused before parsing.
TEST(ReadSource, CrowdedTagsAndWhatWouldCrowdThemAreRefused) {
    const std::string crowded = "The answer holds a tag with more than 64 attributes";
    const std::string feedLink = "<link rel=alternate type=application/rss+xml href=/f.xml";
    const FailureCase cases[] = {
        {"65 attributes on a title", Rss2(Item("<t" + Attributes(65) + ">T</t>", "http://a.jp/")),
         crowded},
        {"80,000 attributes", Rss2("<item><title" + Attributes(80000) + ">T</title></item>"),
         crowded},
        {"non-ASCII attribute names", Rss2("<item" + Attributes(65, '"', "名") + "/>"), crowded},
        {"a tag that a control character hides until the mending drops it",
         Rss2("<item><\x01title" + Attributes(65) + ">T</title></item>"), crowded},
        {"an HTML tag with attributes without values",
         "<html><head>" + feedLink + ValuelessAttributes(65) + "></head></html>", crowded},
        {"an HTML tag split by a \"<\" in a quoted value",
         "<html><head>" + feedLink + Attributes(40) + " t=\"<\"" + Attributes(40, '\'', "c") +
             "></head></html>",
         crowded},
        {"an HTML tag whose quote follows no name, which the parser skips to the next blank",
         "<html><head>" + feedLink + " -=\"" + ValuelessAttributes(65) + "\"></head></html>",
         crowded},
        {"an HTML tag after a quote opened in a comment",
         "<html><!-- <a x='y --><head>" + feedLink + Attributes(65, '"') + "></head>'</html>",
         crowded},
        {"an HTML tag of 100-letter names run together, which libxml2 reads as many",
         "<html><head>" + feedLink + " " + LongName(62) + "></head></html>", crowded},
        {"an HTML value after \"=\" that starts with a form feed, which libxml2 takes for no blank",
         "<html><head>" + feedLink + " x=\f" + ValuelessAttributes(61) + "></head></html>",
         crowded},
        {"an HTML tag whose name past 100 letters goes on as an attribute with a value",
         "<html><head><" + std::string(100, 'n') + "x=''b0" + ValuelessAttributes(63) +
             "></head></html>",
         crowded},
        {"an HTML name whose 101st character is a digit, which the parser skips to the next blank",
         "<html><head>" + feedLink + " " + std::string(100, 'n') + "1x='" +
             ValuelessAttributes(61) + "'></head></html>",
         crowded},
        {"an HTML tag of a long name", "<html><head><" + LongName(66) + "></head></html>", crowded},
        {"an escaped tag in an Atom HTML title",
         Atom("<entry><title type=\"html\">&lt;b" + Attributes(65, '"') + "&gt;T</title></entry>"),
         crowded},
        {"more than 64 namespaces in scope",
         "<rss" + Namespaces(40) + "><channel" + Namespaces(25, 41) + "/></rss>",
         "The feed cannot be read (line 1, column "},
        {"attribute-list declarations",
         "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ATTLIST item a CDATA 'x'>]><rss/>",
         "The feed cannot be read (line 1, column "},
        {"an entity that holds markup",
         "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY e \"&#60;t" + Attributes(9) +
             "/>\">]><rss><channel><item><title>&e;</title></item></channel></rss>",
         "The feed cannot be read (line 1, column "},
    };
    ExpectEachToFail(cases);
}

TEST(ReadSource, TagsWithinTheBoundsAreRead) {
    const std::string longValue(1 << 20, 'v');
    const struct {
        const char* name;
        std::string answer;
        Kind kind;
    } cases[] = {
        {"64 attributes", Rss2(Item("<t" + Attributes(64) + ">T</t>", "http://a.jp/")), Kind::Feed},
        {"64 attributes on a tag the mending makes whole",
         Rss2(Item("<\x01t" + Attributes(64) + ">T</t>", "http://a.jp/")), Kind::Feed},
        {"a megabyte in one value", Rss2("<item><title a=\"" + longValue + "\">T</title></item>"),
         Kind::Feed},
        {"a DTD of 50 KiB of declarations",
         Dtd(Repeated("<!ENTITY e \"x\">", 3000)) + RssAfterDtd(), Kind::Feed},
        {"64 namespaces in scope",
         "<rss" + Namespaces(40) + "><channel" + Namespaces(24, 41) + "/></rss>", Kind::Feed},
        {"escaped markup with many attributes in a description",
         Rss2("<item><description>" + std::string(200, ' ') +
              [] {
                  std::string html;
                  for (int n = 0; n < 100; ++n)
                      html += "&lt;a href=\"/" + std::to_string(n) + "\" class=x&gt;x&lt;/a&gt; ";
                  return html;
              }() +
              "</description></item>"),
         Kind::Feed},
        {"an HTML tag whose 61 names run together, 64 attributes as libxml2 reads them",
         "<html><head><link rel=alternate type=application/rss+xml href=/f.xml " + LongName(61) +
             "></head></html>",
         Kind::PageNamingFeed},
        {"an HTML page with a long data address and a script",
         "<html><head><link rel=icon href=\"data:image/png;base64," + longValue +
             "\"><script>if (a < b && c) { x = 1; }</script>"
             "<link rel=alternate type=application/atom+xml href=/a.xml></head></html>",
         Kind::PageNamingFeed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadSource(c.answer, Address).What, c.kind)
            << ReadSource(c.answer, Address).Message;
    }
}

TEST(ReadSource, NestingAsDeepAsAllowedAndAFeedAtTheSizeCapAreRead) {
    const SourceReading deep =
        ReadSource(Rss2("<item><title>T<b>" + Nested(250) + "</b></title></item>"), Address);
    ASSERT_EQ(deep.What, Kind::Feed) << deep.Message;
    EXPECT_EQ(deep.Rows[0].Title, "T");

    std::string big = Rss2(ManyItems(1));
    const std::string filler = Item(std::string(1000, 'x'), "http://x.jp/");
    std::string items;
    while (items.size() + big.size() < (8u << 20) - filler.size())
        items += filler;
    const SourceReading capped = ReadSource(Rss2(ManyItems(1) + items), Address);
    ASSERT_EQ(capped.What, Kind::Feed) << capped.Message;
    EXPECT_EQ(capped.Rows[0].Title, "T1");
    EXPECT_EQ(capped.Rows[6].Title, std::string(1000, 'x'));
}

TEST(ReadSource, GiantTitlesAreCutAndGiantLinksDropped) {
    const std::string longPath = "http://x.jp/" + std::string(70000, 'p');
    const SourceReading reading =
        ReadSource(Rss2(Item(std::string(100000, 't'), longPath) + "<item><title>T</title><link>" +
                        longPath + "</link><guid>http://x.jp/g</guid></item>" +
                        "<item><title>T</title><link>http://x.jp/" + std::string(65000, 'p') +
                        "</link></item>"),
                   Address);
    ASSERT_EQ(reading.What, Kind::Feed) << reading.Message;
    EXPECT_EQ(reading.Rows[0].Title, std::string(65536, 't'));
    EXPECT_EQ(reading.Rows[0].Link, "");
    EXPECT_EQ(reading.Rows[1].Link, "http://x.jp/g");
    EXPECT_EQ(reading.Rows[2].Link, "http://x.jp/" + std::string(65000, 'p'));
}

// A feed whose one title references entity a `references` times; a stands for `size` characters,
// written out or, nested, as ten references to an entity of a tenth of that.
std::string Expanding(std::size_t size, std::size_t references, bool nested = false,
                      bool inAttribute = false) {
    const std::string value = nested ? std::string(size / 10, 'x') : std::string(size, 'x');
    const std::string declarations =
        nested ? "<!ENTITY b \"" + value + "\"><!ENTITY a \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
               : "<!ENTITY a \"" + value + "\">";
    std::string text;
    for (std::size_t n = 0; n < references; ++n)
        text += "&a;";
    const std::string item = inAttribute ? "<item><title a=\"" + text + "\">T</title></item>"
                                         : "<item><title>" + text + "</title></item>";
    return "<?xml version=\"1.0\"?><!DOCTYPE rss [" + declarations + "]><rss><channel>" + item +
           "</channel></rss>";
}

// 8 MiB of text in all: the document's own characters with every reference expanded, over every
// DOCTYPE the reader would meet and however the declarations are written.
TEST(ReadSource, EntitiesExpandToAtMostTheBodyCapOfText) {
    const std::size_t cap = 8u << 20;
    const struct {
        const char* name;
        std::string answer;
        bool read;
    } cases[] = {
        {"just under", Expanding(4000, cap / 4000 - 1), true},
        {"just over", Expanding(4000, cap / 4000 + 1), false},
        {"quadratic, 30,000 references in 120 KB", Expanding(4000, 30000), false},
        {"nested", Expanding(4000, 30000, true), false},
        {"nested, just under", Expanding(4000, cap / 4000 - 1, true), true},
        {"references in an attribute", Expanding(4000, 30000, false, true), false},
        {"a second DOCTYPE inside an element, its entity naming the first's",
         Dtd("<!ENTITY a \"" + std::string(4000, 'x') + "\">") + "<rss>" +
             Dtd("<!ENTITY c \"&a;\">", "s") + "<channel><item><title>" + Repeated("&c;", 3000) +
             "</title></item></channel></rss>",
         false},
        {"a second DOCTYPE before the root",
         Dtd("<!ENTITY a \"x\">") + Dtd("<!ENTITY c \"c\">", "s") + RssAfterDtd(), false},
        {"a DOCTYPE after the root", Rss2(ManyItems(1)) + Dtd("<!ENTITY c \"c\">"), false},
        {"a name declared twice, the longer value first",
         Dtd("<!ENTITY a \"" + std::string(4000, 'x') + "\"><!ENTITY a \"y\">") +
             "<rss><channel><item><title>" + Repeated("&a;", 3000) +
             "</title></item></channel></rss>",
         false},
        {"a parameter entity and a general entity of one name",
         Dtd("<!ENTITY % a \"y\"><!ENTITY a \"" + std::string(4000, 'x') + "\">") +
             "<rss><channel><item><title>" + Repeated("&a;", 3000) +
             "</title></item></channel></rss>",
         false},
        {"an attribute list declared through a parameter entity",
         Dtd("<!ENTITY % p \"&#60;!ATTLIST item a CDATA 'x'>\"> %p;") + RssAfterDtd(), false},
        {"an entity of a 300-letter name",
         Dtd("<!ENTITY " + std::string(300, 'n') + " \"" + std::string(4000, 'x') + "\">") +
             "<rss><channel><item><title>" + Repeated("&" + std::string(300, 'n') + ";", 3000) +
             "</title></item></channel></rss>",
         false},
        {"references after a million-long run of \"&\" and one \";\"",
         Dtd("<!ENTITY a \"" + std::string(4000, 'x') + "\">") + "<rss><channel><item><title>" +
             std::string(1 << 20, '&') + ";" + Repeated("&a;", 3000) +
             "</title></item></channel></rss>",
         false},
        {"a DTD of 8 MiB of attribute lists, which the reader takes in square time",
         Dtd(Repeated("<!ATTLIST e a CDATA 'x'>", 300000)) + RssAfterDtd(), false},
        {"one attribute list of 8 MiB",
         Dtd("<!ATTLIST e" +
             [] {
                 std::string list;
                 for (int n = 0; n < 500000; ++n)
                     list += " a" + std::to_string(n) + " CDATA 'x'";
                 return list;
             }() +
             ">") +
             RssAfterDtd(),
         false},
        {"a DTD of 8 MiB of entity declarations",
         Dtd(Repeated("<!ENTITY e \"x\">", 500000)) + RssAfterDtd(), false},
        {"an entity that names itself",
         "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"x&a;\">]><rss><channel><item>"
         "<title>&a;</title></item></channel></rss>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceReading reading = ReadSource(c.answer, Address);
        if (c.read) {
            ASSERT_EQ(reading.What, Kind::Feed) << reading.Message;
            EXPECT_EQ(reading.Rows[0].Title.size(), 65536u); // a title keeps its first 64 Ki
        } else {
            ASSERT_EQ(reading.What, Kind::Failure);
            EXPECT_EQ(reading.Message.rfind("The feed ", 0), 0u) << reading.Message;
        }
    }
    EXPECT_EQ(ReadSource(Expanding(4000, 30000), Address).Message,
              "The feed expands to more than 8 MiB of text");
}

struct PageCase {
    const char* name;
    std::string answer;
    Kind kind;
    std::string feedUrl;
};

TEST(ReadSource, PagesNameTheirFeedOrAreCutByMarkers) {
    const std::string head = "<!doctype html><html><head><meta charset=utf-8>"
                             "<link rel=stylesheet href=/s.css>";
    const PageCase cases[] = {
        {"an RSS feed named by a relative link",
         head + "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"RSS\" "
                "href=\"/rss?a=1&amp;b=2\"></head><body><p>x</body></html>",
         Kind::PageNamingFeed, "http://news.example.jp/rss?a=1&b=2"},
        {"an Atom feed, attributes in capitals, after a <base>",
         "<HTML><HEAD><BASE HREF=\"http://other.jp/x/\"><LINK REL=\"Alternate Home\" "
         "TYPE=\"Application/Atom+XML\" HREF=\"atom.xml\"></HEAD></HTML>",
         Kind::PageNamingFeed, "http://other.jp/x/atom.xml"},
        {"the first of two feeds",
         head + "<link rel=alternate type=application/atom+xml href=//cdn.jp/a.xml>"
                "<link rel=alternate type=application/rss+xml href=/b.xml>",
         Kind::PageNamingFeed, "http://cdn.jp/a.xml"},
        {"a JSON Feed",
         head + "<link rel=alternate type=\"application/feed+json\" href=/feed.json>",
         Kind::PageNamingFeed, "http://news.example.jp/feed.json"},
        {"a well-formed XHTML page",
         "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
         "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"https://a.jp/f\"/>"
         "</head></html>",
         Kind::PageNamingFeed, "https://a.jp/f"},
        {"a feed link that is not http",
         head + "<link rel=alternate "
                "type=application/rss+xml href=\"javascript:x\">",
         Kind::PlainPage, ""},
        {"an alternate that is no feed",
         head + "<link rel=alternate type=text/html hreflang=en href=/en/>", Kind::PlainPage, ""},
        {"the marked-up portal page", ReadSamplePage(), Kind::PlainPage, ""},
        {"a feed link before thousands of unclosed tags and stray end tags",
         head + "<link rel=alternate type=application/rss+xml href=/f.xml><body>" +
             Repeated("<b>", 2000) + Repeated("</i>", 200000),
         Kind::PageNamingFeed, "http://news.example.jp/f.xml"},
        {"a feed link inside elements nested deeper than the scan reads",
         "<html><body>" + Repeated("<b>", 300) +
             "<link rel=alternate type=application/rss+xml href=/f.xml>",
         Kind::PlainPage, ""},
        {"an empty answer", "", Kind::PlainPage, ""},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceReading reading = ReadSource(c.answer, Address);
        EXPECT_EQ(reading.What, c.kind) << reading.Message;
        EXPECT_EQ(reading.FeedUrl, c.feedUrl);
    }
}

// Every prefix of a feed, as a server that closes early sends it: a clear outcome, never a
// fault, and only the items complete before the cut.
TEST(ReadSource, EveryPrefixOfAFeedGivesItsCompleteItemsOrFails) {
    const std::string feed = Rss2(ManyItems(2));
    const Rows whole = RowsOf(ReadSource(feed, Address));
    for (std::size_t size = 0; size < feed.size(); ++size) {
        const std::string prefix = feed.substr(0, size);
        std::size_t complete = 0;
        for (std::size_t at = prefix.find("</item>"); at != std::string::npos;
             at = prefix.find("</item>", at + 1))
            ++complete;
        const SourceReading reading = ReadSource(prefix, Address);
        if (complete == 0) {
            EXPECT_NE(reading.What, Kind::Feed) << size;
            continue;
        }
        ASSERT_EQ(reading.What, Kind::Feed) << size;
        EXPECT_EQ(
            RowsOf(reading),
            Padded(Rows(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(complete))))
            << size;
    }
}

// A refresh being cancelled ends the reading of an answer of any kind by raising EAbort, which
// the standard display shows nothing for; an empty stop reads as before.
TEST(ReadSource, ARequestedStopEndsTheReading) {
    std::stop_source stop;
    stop.request_stop();
    const std::pair<const char*, std::string> cases[] = {
        {"a feed", Rss2(ManyItems(2000))},
        {"a page", "<html><body>" + Repeated("<p>Some text.</p>", 20000) + "</body></html>"},
        {"a JSON Feed", JsonFeed(R"({"title": "A", "url": "http://a.jp/"})")},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ReadSource(answer, Address, {}, stop.get_token()), EAbort);
        EXPECT_NO_THROW(ReadSource(answer, Address, {}, std::stop_source().get_token()));
    }
}

} // namespace
