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
        <source>The server&apos;s name cannot be found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was not enough memory to read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its refresh failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its refresh failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a DTD stands after the first DTD or an element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the DTD declares parameter entities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed expands to more than %1 MiB of text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed references its entities more than %1 times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than %1 KiB stand before the root element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (the server wants a login: put it in ~/.netrc, readable by you alone, or in the address as https://user:password@host/...)</source>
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
    <name>FeedMode</name>
    <message>
        <source>Asks to wait until %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sho&amp;w</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sets no source; the running ones stay until the next start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Opml</name>
    <message>
        <source>The file is not OPML that can be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its outlines nest deeper than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its root element is &lt;%1&gt;, not &lt;opml&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it expands to more than 8 MiB of text or references its entities more than %1 times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not well-formed XML (line %1: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than 8 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its encoding &quot;%1&quot; is unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a tag holds more than %1 attributes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowHint</name>
    <message>
        <source>just now</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1 cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceCache</name>
    <message>
        <source>it is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>other users may write to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a link or not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>marquel: not using the cache folder %1 (%2); running without a cache</source>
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
    <message>
        <source>Set the sources to the feeds that the OPML file &lt;FILE&gt; lists, in the settings file, and start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the set sources as OPML to standard output and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: marquel [--source URL]... | --import-opml FILE | --export-opml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Interval &quot;%1&quot; in %2 is not a number of minutes from 1 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lists %2 more feeds, left out: at most %3 sources can be set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lists %2 addresses that are not http or https, left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is %2, not an OPML file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lists no http or https feed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No source is set: there is nothing to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--import-opml goes alone, without --source or --export-opml.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an absolute http or https URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at most %1 sources can be set, not %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 is larger than %2 KiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a password on the command line can be read by other users of this computer while Marquel runs; ~/.netrc keeps it private.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passwords are left out of the export; ~/.netrc can hold them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n address(es) on this machine or a private network left out (%1): a file&apos;s sources are kept to public hosts; add such a source yourself to use it.</source>
        <translation>
            <numerusform>%n address on this machine or a private network left out (%1): a file&apos;s sources are kept to public hosts; add such a source yourself to use it.</numerusform>
            <numerusform>%n addresses on this machine or a private network left out (%1): a file&apos;s sources are kept to public hosts; add such a source yourself to use it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SourcesDialog</name>
    <message>
        <source>Marquel Sources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last refreshed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address of a feed or of a page that names one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh every, in minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import OPML…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import OPML…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xport OPML…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export OPML…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sources:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add&amp;ress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh &amp;every:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import OPML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML files (*.opml *.xml);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export OPML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML files (*.opml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added: &quot;%1&quot; is not an absolute http or https address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added: %1 is in the list already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added: at most %1 sources can be set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Imported %n source(s).</source>
        <translation>
            <numerusform>Imported %n source.</numerusform>
            <numerusform>Imported %n sources.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more left out: at most %1 sources can be set.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n address(es) skipped: not http or https.</source>
        <translation>
            <numerusform>%n address skipped: not http or https.</numerusform>
            <numerusform>%n addresses skipped: not http or https.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n source(s) to %1.</source>
        <translation>
            <numerusform>Exported %n source to %1.</numerusform>
            <numerusform>Exported %n sources to %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Notify of new headlines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify of new headlines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords are left out; ~/.netrc can hold them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Start</name>
    <message>
        <source>The built-in page on %1 cannot be reached: add the address of a news feed (RSS or Atom), or of a page that names one, to show its headlines.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation>
            <numerusform>%n new headline</numerusform>
            <numerusform>%n new headlines</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TNotifier</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayHint</name>
    <message numerus="yes">
        <source>Refreshed at %1 from %n source(s)</source>
        <translation>
            <numerusform>Refreshed at %1 from %n source</numerusform>
            <numerusform>Refreshed at %1 from %n sources</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not refreshed yet; %n source(s) set</source>
        <translation>
            <numerusform>Not refreshed yet; %n source set</numerusform>
            <numerusform>Not refreshed yet; %n sources set</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 asks to wait until %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not applied: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
