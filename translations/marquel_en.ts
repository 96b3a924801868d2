<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FailingSources</name>
    <message>
        <source>The source is failing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 sources failing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not read yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>The connection closed after %1 of %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported HTTP status %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many redirects (more than %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP status %1 without a Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redirect to an address that cannot be fetched: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timed out after %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timed out after %1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer header is larger than %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page is larger than %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connecting to %1: a source on a public host may not lead to this machine or a private network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid port %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is not HTTP (no valid status line)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The secure connection to the server failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificates cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy cannot be found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page could not be fetched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server of %1 asks not to be asked again before %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link could not be opened: at %1 bytes it is too long for the browser&apos;s command line, and the desktop could not start its browser with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No source could be read:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, which %2 names as its feed, is no RSS or Atom feed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed is not well-formed XML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (line %2, column %3): %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elements nest deeper than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than %1 namespaces are declared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the DTD declares attribute lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entity &quot;%1&quot; holds markup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed expands to more than 8 MiB of text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is gzip-compressed data that the server did not declare as such (no Content-Encoding)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page names its feed as &quot;%1&quot;, which is no http or https address, and holds no headline block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is neither an RSS or Atom feed nor a page that names one or holds the headline block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is XML of another kind (root element &lt;%1&gt;), not an RSS or Atom feed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed&apos;s encoding &quot;%1&quot; is not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer holds a tag with more than %1 attributes, which is not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed cannot be read: its JSON nests deeper than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed cannot be read: its JSON holds more than %1 arrays and objects or %2 values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed is not well-formed JSON (at byte %1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is JSON of another kind, not a JSON Feed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (the server wants a login: give it in the address, as https://user:password@host/..., or in ~/.netrc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s name cannot be found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FailureMark</name>
    <message>
        <source>Failing sources</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Headline</name>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceChoice</name>
    <message>
        <source>Shows seven headlines in a small window that stays on top, refreshed every minute.

Without a source, the headlines come from the compiled-in page
%1. A source is an RSS or Atom feed, or a web page that names
its feed; with several sources (up to %3) the rows show the newest
headlines of them all, asked at once. A source that fails keeps its
last headlines; an error box comes only when every source failed.
Set them on the command line or in the
settings file %2; the command line wins:

  marquel --source https://news.example.jp/rss.xml
  marquel --source https://news.example.jp/rss.xml --source https://tech.example.jp/atom

or, in the settings file, several addresses separated by commas, an address
that holds a comma or a semicolon in double quotes:

  [General]
  Source=https://news.example.jp/rss.xml, &quot;https://local.example.jp/feed?area=1,2&quot;

A source is asked only as often as its server allows. What the server said
is kept in %4, one file per source; deleting it is always safe.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the headlines from &lt;URL&gt;, an http or https address of a feed or of a page that names one. Give it again for each further source.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: marquel [--source URL]...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 is %2, not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Source &quot;%1&quot; in %2 is not an absolute http or https URL%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (an address that holds a comma is written in double quotes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Source in %1 names %2 addresses; at most %3 can be set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--source needs an absolute http or https URL, not &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 sources can be set, not %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
