/*
 * Checks how ReadOpml turns an OPML document into a list of feed addresses and how WriteOpml
 * builds one. Documents are built from small string helpers and run through two parameterised
 * tables. One table holds files that must be read: it checks the sources, the LeftOut and
 * NotWebUrls counts and that Error stays empty. The other holds files that must be refused: it
 * checks that no sources come back and that the message contains a given phrase. Two standalone
 * tests cover private-network addresses and a write-then-read round trip.
 */
#include "Opml.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using Sources = std::vector<std::string>;

// One reading case: the document, the limit passed to ReadOpml, and the sources and two counts it
// must report.
struct ReadCase {
    const char* name;
    std::string document;
    std::size_t maxSources;
    Sources sources;
    std::size_t leftOut;
    std::size_t notWebUrls;
};

// Splices version and body in unescaped, so callers pass well-formed markup.
std::string Opml(const std::string& version, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<opml version=\"" + version + "\"><head/><body>" + body +
           "</body></opml>";
}

// The address goes into the attribute as given, so a literal & must already be written as &amp;
// (see EntitiesEscapedInAddresses).
std::string Outline(const std::string& url) {
    return "<outline type=\"rss\" text=\"t\" xmlUrl=\"" + url + "\"/>";
}

std::string Outlines(int count) {
    std::string outlines;
    for (int n = 1; n <= count; ++n)
        outlines += Outline("http://a.jp/" + std::to_string(n));
    return outlines;
}

Sources Numbered(int count) {
    Sources sources;
    for (int n = 1; n <= count; ++n)
        sources.push_back("http://a.jp/" + std::to_string(n));
    return sources;
}

const ReadCase ReadCases[] = {
    {"Opml10",
     Opml("1.0", Outline("http://a.jp/rss") + Outline("https://b.jp/atom")),
     16,
     {"http://a.jp/rss", "https://b.jp/atom"},
     0,
     0},
    {"FoldersFlattenedInOrder",
     Opml("2.0", "<outline text=\"News\">" + Outline("http://a.jp/1") +
                     "<outline text=\"Deeper\">" + Outline("http://a.jp/2") +
                     "</outline></outline>" + Outline("http://a.jp/3")),
     16, Numbered(3), 0, 0},
    {"OutlinesWithoutXmlUrlSkipped",
     Opml("2.0", "<outline text=\"x\" htmlUrl=\"http://a.jp/page\"/>" + Outline("http://a.jp/1")),
     16, Numbered(1), 0, 0},
    {"AttributeNameInAnyCase", Opml("1.0", "<outline text=\"t\" xmlurl=\" http://a.jp/1 \"/>"), 16,
     Numbered(1), 0, 0},
    {"DuplicatesOnceAndNotCountedAsLeftOut",
     Opml("2.0", Outline("http://a.jp/1") + Outline("http://a.jp/1") + Outline("http://a.jp/2")), 2,
     Numbered(2), 0, 0},
    {"PastTheMaximumFirstOnesKept", Opml("2.0", Outlines(20)), 16, Numbered(16), 4, 0},
    {"NotWebAddressesCounted",
     Opml("2.0", Outline("feed://a.jp/x") + Outline("file:///etc/passwd") + Outline("/rel") +
                     Outline("http://a.jp/1")),
     16, Numbered(1), 0, 3},
    {"EntitiesEscapedInAddresses",
     Opml("2.0", Outline("http://a.jp/1?a=1&amp;b=2")),
     16,
     {"http://a.jp/1?a=1&b=2"},
     0,
     0},
    {"NoOutlines", Opml("2.0", ""), 16, {}, 0, 0},
};

class OpmlRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OpmlRead, ListsTheSources) {
    const ReadCase& c = GetParam();
    const OpmlReading reading = ReadOpml(c.document, c.maxSources);
    EXPECT_TRUE(reading.Error.isEmpty()) << reading.Error.toStdString();
    EXPECT_EQ(reading.Sources, c.sources);
    EXPECT_EQ(reading.LeftOut, c.leftOut);
    EXPECT_EQ(reading.NotWebUrls, c.notWebUrls);
}

// The case name becomes the test name, so names stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, OpmlRead, ::testing::ValuesIn(ReadCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct RefusalCase {
    const char* name;
    std::string document;
    const char* reason; // a part of the message
};

// Entity aN expands to four copies of aN-1, and a0 is 15 characters. So &a12; would grow to 4^12 ×
// 15 = 251,658,240 bytes, and the case expects the 8 MiB message instead.
std::string Laughs() {
    std::string dtd = "<!DOCTYPE opml [<!ENTITY a0 \"laughlaughlaugh\">";
    for (int n = 1; n <= 12; ++n)
        dtd += "<!ENTITY a" + std::to_string(n) + " \"&a" + std::to_string(n - 1) + ";&a" +
               std::to_string(n - 1) + ";&a" + std::to_string(n - 1) + ";&a" +
               std::to_string(n - 1) + ";\">";
    return "<?xml version=\"1.0\"?>" + dtd +
           "]><opml version=\"2.0\"><body><outline text=\"&a12;\" "
           "xmlUrl=\"http://a.jp/1\"/></body></opml>";
}

// Gives one outline with 101 attributes: xmlUrl plus a0 to a99.
std::string CrowdedTag() {
    std::string tag = "<outline xmlUrl=\"http://a.jp/1\"";
    for (int n = 0; n < 100; ++n)
        tag += " a" + std::to_string(n) + "=\"\"";
    return Opml("2.0", tag + "/>");
}

// TooLarge pads the body with 9 << 20 spaces, which is 9 MiB and just over the 8 MiB limit.
// TooDeep opens 300 outlines and never closes them, yet it expects the depth message rather than
// the well-formedness one.
const RefusalCase RefusalCases[] = {
    {"NotXml", "just some text", "not well-formed"},
    {"Truncated", Opml("2.0", Outline("http://a.jp/1")).substr(0, 60), "not well-formed"},
    {"AnotherRoot", "<rss version=\"2.0\"><channel/></rss>", "<rss>"},
    {"EntityExpansion", Laughs(), "8 MiB"},
    {"AttributeLists",
     "<!DOCTYPE opml [<!ATTLIST outline xmlUrl CDATA \"http://a.jp/1\">]>" + Opml("2.0", ""),
     "attribute lists"},
    {"CrowdedTag", CrowdedTag(), "attributes"},
    {"TooLarge", Opml("2.0", std::string(9u << 20, ' ')), "larger than 8 MiB"},
    {"TooDeep",
     Opml("2.0",
          [] {
              std::string deep;
              for (int n = 0; n < 300; ++n)
                  deep += "<outline>";
              return deep;
          }()),
     "nest deeper"},
};

class OpmlRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OpmlRefusal, GivesNoSourcesAndSaysWhy) {
    const RefusalCase& c = GetParam();
    const OpmlReading reading = ReadOpml(c.document, 16);
    EXPECT_TRUE(reading.Sources.empty());
    // Only a fragment of the message is matched, so the wording around it can change.
    EXPECT_TRUE(reading.Error.contains(QString::fromUtf8(c.reason))) << reading.Error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OpmlRefusal, ::testing::ValuesIn(RefusalCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A file's addresses on this machine or a private network are listed apart and take no place
// among the sources; the audit's local admin address first.
TEST(OpmlRead, LeavesOutAddressesOnThisMachineOrAPrivateNetwork) {
    const Sources privateOnes = {"http://127.0.0.1:8701/admin/reboot?confirm=1",
                                 "http://localhost/feed",
                                 "http://[::1]/feed",
                                 "http://192.168.1.1/rss",
                                 "http://10.0.0.1/rss",
                                 "http://169.254.169.254/latest/meta-data/",
                                 "http://[fd00::1]/rss",
                                 "http://2130706433/rss"};
    // Each private address is given twice, yet PrivateAddresses must hold eight entries, so
    // repeats are listed once. The 16 public outlines still fill every place.
    std::string outlines;
    for (const std::string& address : privateOnes)
        outlines += Outline(address) + Outline(address);
    outlines += Outlines(16);
    const OpmlReading reading = ReadOpml(Opml("2.0", outlines), 16);
    EXPECT_EQ(reading.Sources, Numbered(16)) << "no place of the 16 taken";
    EXPECT_EQ(reading.LeftOut, 0u);
    ASSERT_EQ(reading.PrivateAddresses.size(), privateOnes.size());
    // The numeric-host entry must be recorded in some other written form, not as the bare number.
    for (const std::string& address : reading.PrivateAddresses)
        EXPECT_TRUE(address.find("2130706433") == std::string::npos)
            << "a number read as an address is judged as that address: " << address;
}

TEST(OpmlWrite, RoundTripsAddressesAndTitles) {
    const std::vector<OpmlFeed> feeds = {
        {"http://a.jp/rss?x=1&y=2", QString::fromUtf8("ニュース & \"話題\" <速報>")},
        {"https://b.jp/atom", QString()},
    };
    const QByteArray document = WriteOpml(feeds);
    // The title holds &, " and <, so reading the written document back checks the escaping as well
    // as the addresses.
    const OpmlReading reading = ReadOpml(document.toStdString(), 16);
    EXPECT_EQ(reading.Sources, (Sources{"http://a.jp/rss?x=1&y=2", "https://b.jp/atom"}));

    // Collects the title attribute of every outline. The feed with no title must get its address
    // as its title.
    QXmlStreamReader xml(document);
    QStringList titles;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"outline")
            titles << xml.attributes().value(QStringLiteral("title")).toString();
    }
    EXPECT_EQ(titles, (QStringList{feeds[0].Title, QStringLiteral("https://b.jp/atom")}));
    EXPECT_TRUE(document.contains("<opml version=\"2.0\">"));
}

} // namespace
