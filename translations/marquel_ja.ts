<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>FailingSources</name>
    <message>
        <source>The source is failing</source>
        <translation>ソースを読み込めません</translation>
    </message>
    <message>
        <source>%1 of %2 sources failing</source>
        <translation>%2 個のソースのうち %1 個を読み込めません</translation>
    </message>
    <message>
        <source>Not read yet</source>
        <translation>まだ読み込んでいません</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>正常</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>The connection closed after %1 of %2 bytes</source>
        <translation>%2 バイトのうち %1 バイトを受け取ったところで接続が切れました</translation>
    </message>
    <message>
        <source>Unsupported HTTP status %1</source>
        <translation>対応していない HTTP ステータス %1 です</translation>
    </message>
    <message>
        <source>Too many redirects (more than %1)</source>
        <translation>転送が多すぎます（%1 回を超えました）</translation>
    </message>
    <message>
        <source>HTTP status %1 without a Location</source>
        <translation>HTTP ステータス %1 に転送先 (Location) がありません</translation>
    </message>
    <message>
        <source>Redirect to an address that cannot be fetched: %1</source>
        <translation>取得できないアドレスへの転送です: %1</translation>
    </message>
    <message>
        <source>Timed out after %1 s</source>
        <translation>%1 秒でタイムアウトしました</translation>
    </message>
    <message>
        <source>Timed out after %1 ms</source>
        <translation>%1 ミリ秒でタイムアウトしました</translation>
    </message>
    <message>
        <source>The server&apos;s answer header is larger than %1 bytes</source>
        <translation>サーバーの応答ヘッダーが %1 バイトを超えています</translation>
    </message>
    <message>
        <source>The page is larger than %1 bytes</source>
        <translation>ページが %1 バイトを超えています</translation>
    </message>
    <message>
        <source>Not connecting to %1: a source on a public host may not lead to this machine or a private network</source>
        <translation>%1 には接続しません: 公開ホストのソースからこのコンピューターやプライベートネットワークへは進めません</translation>
    </message>
    <message>
        <source>Invalid port %1</source>
        <translation>ポート %1 は無効です</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>接続に失敗しました</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not HTTP (no valid status line)</source>
        <translation>サーバーの応答が HTTP ではありません（正しいステータス行がありません）</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted</source>
        <translation>サーバーの証明書は信頼されていません</translation>
    </message>
    <message>
        <source>The secure connection to the server failed</source>
        <translation>サーバーとの暗号化接続に失敗しました</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificates cannot be read</source>
        <translation>システムの信頼済み証明書を読み込めません</translation>
    </message>
    <message>
        <source>The proxy cannot be found</source>
        <translation>プロキシが見つかりません</translation>
    </message>
    <message>
        <source>The page could not be fetched</source>
        <translation>ページを取得できませんでした</translation>
    </message>
    <message>
        <source>The server of %1 asks not to be asked again before %2</source>
        <translation>%1 のサーバーから %2 までは問い合わせないよう求められています</translation>
    </message>
    <message>
        <source>The link could not be opened: at %1 bytes it is too long for the browser&apos;s command line, and the desktop could not start its browser with it</source>
        <translation>リンクを開けませんでした: %1 バイトのリンクはブラウザーのコマンドラインには長すぎ、デスクトップもこのリンクでブラウザーを起動できませんでした</translation>
    </message>
    <message>
        <source>No source could be read:</source>
        <translation>どのソースも読み込めませんでした:</translation>
    </message>
    <message>
        <source>%1, which %2 names as its feed, is no RSS or Atom feed</source>
        <translation>%2 がフィードとして示す %1 は RSS や Atom のフィードではありません</translation>
    </message>
    <message>
        <source>The feed cannot be read</source>
        <translation>フィードを読み込めません</translation>
    </message>
    <message>
        <source>The feed is not well-formed XML</source>
        <translation>フィードが正しい形式の XML ではありません</translation>
    </message>
    <message>
        <source>%1 (line %2, column %3): %4</source>
        <translation>%1（%2 行 %3 列）: %4</translation>
    </message>
    <message>
        <source>elements nest deeper than %1</source>
        <translation>要素の入れ子が %1 段を超えています</translation>
    </message>
    <message>
        <source>more than %1 namespaces are declared</source>
        <translation>%1 個を超える名前空間が宣言されています</translation>
    </message>
    <message>
        <source>the DTD declares attribute lists</source>
        <translation>DTD が属性リストを宣言しています</translation>
    </message>
    <message>
        <source>the entity &quot;%1&quot; holds markup</source>
        <translation>実体「%1」がマークアップを含んでいます</translation>
    </message>
    <message>
        <source>The feed expands to more than 8 MiB of text</source>
        <translation>フィードを展開すると 8 MiB を超えるテキストになります</translation>
    </message>
    <message>
        <source>The answer is empty</source>
        <translation>応答が空です</translation>
    </message>
    <message>
        <source>The answer is gzip-compressed data that the server did not declare as such (no Content-Encoding)</source>
        <translation>応答は gzip で圧縮されたデータですが、サーバーがそのことを示していません（Content-Encoding がありません）</translation>
    </message>
    <message>
        <source>The page names its feed as &quot;%1&quot;, which is no http or https address, and holds no headline block</source>
        <translation>ページはフィードとして「%1」を示していますが、これは http や https のアドレスではなく、ページに見出しのブロックもありません</translation>
    </message>
    <message>
        <source>The answer is neither an RSS or Atom feed nor a page that names one or holds the headline block</source>
        <translation>応答は RSS や Atom のフィードでも、フィードを示すページや見出しのブロックを含むページでもありません</translation>
    </message>
    <message>
        <source>The answer is XML of another kind (root element &lt;%1&gt;), not an RSS or Atom feed</source>
        <translation>応答は別の種類の XML（ルート要素 &lt;%1&gt;）で、RSS や Atom のフィードではありません</translation>
    </message>
    <message>
        <source>The feed&apos;s encoding &quot;%1&quot; is not supported</source>
        <translation>フィードの文字コード「%1」には対応していません</translation>
    </message>
    <message>
        <source>The answer holds a tag with more than %1 attributes, which is not read</source>
        <translation>応答に属性が %1 個を超えるタグがあるため、読み込みません</translation>
    </message>
    <message>
        <source>The feed cannot be read: its JSON nests deeper than %1</source>
        <translation>フィードを読み込めません: JSON の入れ子が %1 段を超えています</translation>
    </message>
    <message>
        <source>The feed cannot be read: its JSON holds more than %1 arrays and objects or %2 values</source>
        <translation>フィードを読み込めません: JSON に %1 個を超える配列とオブジェクト、または %2 個を超える値があります</translation>
    </message>
    <message>
        <source>The feed is not well-formed JSON (at byte %1): %2</source>
        <translation>フィードが正しい形式の JSON ではありません（%1 バイト目）: %2</translation>
    </message>
    <message>
        <source>The answer is JSON of another kind, not a JSON Feed</source>
        <translation>応答は別の種類の JSON で、JSON Feed ではありません</translation>
    </message>
    <message>
        <source>The server&apos;s name cannot be found</source>
        <translation>サーバーの名前が見つかりません</translation>
    </message>
    <message>
        <source>There was not enough memory to read it</source>
        <translation>読み込むためのメモリーが足りませんでした</translation>
    </message>
    <message>
        <source>Its refresh failed: %1</source>
        <translation>更新に失敗しました: %1</translation>
    </message>
    <message>
        <source>Its refresh failed</source>
        <translation>更新に失敗しました</translation>
    </message>
    <message>
        <source>a DTD stands after the first DTD or an element</source>
        <translation>最初の DTD または要素の後に DTD があります</translation>
    </message>
    <message>
        <source>the DTD declares parameter entities</source>
        <translation>DTD がパラメーター実体を宣言しています</translation>
    </message>
    <message>
        <source>The feed expands to more than %1 MiB of text</source>
        <translation>フィードを展開すると %1 MiB を超えるテキストになります</translation>
    </message>
    <message>
        <source>The feed references its entities more than %1 times</source>
        <translation>フィードが実体を %1 回を超えて参照しています</translation>
    </message>
    <message>
        <source>more than %1 KiB stand before the root element</source>
        <translation>ルート要素の前に %1 KiB を超えるデータがあります</translation>
    </message>
    <message>
        <source> (the server wants a login: put it in ~/.netrc, readable by you alone, or in the address as https://user:password@host/...)</source>
        <translation>（サーバーがログインを求めています。自分だけが読める ~/.netrc に書くか、アドレスに https://user:password@host/... のように書いてください）</translation>
    </message>
</context>
<context>
    <name>FailureMark</name>
    <message>
        <source>Failing sources</source>
        <translation>読み込めないソース</translation>
    </message>
</context>
<context>
    <name>FeedMode</name>
    <message>
        <source>Asks to wait until %1</source>
        <translation>%1 まで待つよう求められています</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>ウィンドウを隠す(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Refresh now</source>
        <translation>今すぐ更新(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation>ソース(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Sho&amp;w</source>
        <translation>ウィンドウを表示(&amp;W)</translation>
    </message>
    <message>
        <source>%1 sets no source; the running ones stay until the next start</source>
        <translation>%1 にソースが設定されていません。次に起動するまで今のソースを使い続けます</translation>
    </message>
</context>
<context>
    <name>Opml</name>
    <message>
        <source>The file is not OPML that can be read: %1</source>
        <translation>読み込める OPML ファイルではありません: %1</translation>
    </message>
    <message>
        <source>its outlines nest deeper than %1</source>
        <translation>outline の入れ子が %1 段を超えています</translation>
    </message>
    <message>
        <source>its root element is &lt;%1&gt;, not &lt;opml&gt;</source>
        <translation>ルート要素が &lt;opml&gt; ではなく &lt;%1&gt; です</translation>
    </message>
    <message>
        <source>it expands to more than 8 MiB of text or references its entities more than %1 times</source>
        <translation>展開すると 8 MiB を超えるテキストになるか、実体を %1 回を超えて参照しています</translation>
    </message>
    <message>
        <source>it is not well-formed XML (line %1: %2)</source>
        <translation>正しい形式の XML ではありません（%1 行目: %2）</translation>
    </message>
    <message>
        <source>it is larger than 8 MiB</source>
        <translation>8 MiB を超えています</translation>
    </message>
    <message>
        <source>its encoding &quot;%1&quot; is unknown</source>
        <translation>文字コード「%1」が分かりません</translation>
    </message>
    <message>
        <source>a tag holds more than %1 attributes</source>
        <translation>属性が %1 個を超えるタグがあります</translation>
    </message>
</context>
<context>
    <name>RowHint</name>
    <message>
        <source>just now</source>
        <translation>たった今</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <translation>
            <numerusform>%n 分前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <translation>
            <numerusform>%n 時間前</numerusform>
        </translation>
    </message>
    <message>
        <source>New</source>
        <translation>新着</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 を読み込めません</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
</context>
<context>
    <name>SourceCache</name>
    <message>
        <source>it is not a folder</source>
        <translation>フォルダーではありません</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>別のユーザーのものです</translation>
    </message>
    <message>
        <source>other users may write to it</source>
        <translation>他のユーザーも書き込めます</translation>
    </message>
    <message>
        <source>it is a link or not a folder</source>
        <translation>リンクであるか、フォルダーではありません</translation>
    </message>
    <message>
        <source>marquel: not using the cache folder %1 (%2); running without a cache</source>
        <translation>marquel: キャッシュフォルダー %1 は使いません（%2）。キャッシュなしで動作します</translation>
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
        <translation>常に手前に表示される小さなウィンドウに見出しを 7 件表示し、1 分ごとに更新します。

ソースを設定しないときは、プログラムに組み込まれたページ
%1 から見出しを読み込みます。ソースは RSS または Atom の
フィードか、フィードを示すウェブページです。ソースが複数（%3 個まで）
あるときは、すべてのソースに同時に問い合わせ、その中から新しい見出しを
表示します。読み込めなかったソースは前回の見出しを残します。エラーの
ボックスが出るのは、すべてのソースが読み込めなかったときだけです。
ソースはコマンドラインか設定ファイル %2 で設定します。
両方にあるときはコマンドラインが優先されます:

  marquel --source https://news.example.jp/rss.xml
  marquel --source https://news.example.jp/rss.xml --source https://tech.example.jp/atom

設定ファイルでは複数のアドレスをコンマで区切ります。コンマやセミコロンを
含むアドレスは二重引用符で囲みます:

  [General]
  Source=https://news.example.jp/rss.xml, &quot;https://local.example.jp/feed?area=1,2&quot;

ソースへの問い合わせは、サーバーが許す間隔でしか行いません。サーバーの
応答は %4 にソースごとに 1 ファイルずつ保存されます。いつ削除しても
問題ありません。
</translation>
    </message>
    <message>
        <source>Read the headlines from &lt;URL&gt;, an http or https address of a feed or of a page that names one. Give it again for each further source.</source>
        <translation>見出しを &lt;URL&gt; から読み込みます。&lt;URL&gt; はフィードか、フィードを示すページの http または https アドレスです。ソースを増やすときは、その数だけ指定します。</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>このヘルプを表示して終了します。</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>バージョンを表示して終了します。</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation>FIFO（名前付きパイプ）</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ソケット</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation>種類の分からないもの</translation>
    </message>
    <message>
        <source>The settings file %1 is %2, not a regular file</source>
        <translation>設定ファイル %1 は%2で、通常のファイルではありません</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read</source>
        <translation>設定ファイル %1 を読み込めません</translation>
    </message>
    <message>
        <source>The Source &quot;%1&quot; in %2 is not an absolute http or https URL%3</source>
        <translation>%2 の Source「%1」は http または https の絶対 URL ではありません%3</translation>
    </message>
    <message>
        <source> (an address that holds a comma is written in double quotes)</source>
        <translation>（コンマを含むアドレスは二重引用符で囲みます）</translation>
    </message>
    <message>
        <source>The Source in %1 names %2 addresses; at most %3 can be set</source>
        <translation>%1 の Source には %2 個のアドレスがあります。設定できるのは %3 個までです</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>想定外の引数 &apos;%1&apos; です。</translation>
    </message>
    <message>
        <source>--source needs an absolute http or https URL, not &apos;%1&apos;.</source>
        <translation>--source には http または https の絶対 URL が必要です。&apos;%1&apos; は使えません。</translation>
    </message>
    <message>
        <source>At most %1 sources can be set, not %2.</source>
        <translation>設定できるソースは %1 個までです（%2 個指定されました）。</translation>
    </message>
    <message>
        <source>Set the sources to the feeds that the OPML file &lt;FILE&gt; lists, in the settings file, and start.</source>
        <translation>OPML ファイル &lt;FILE&gt; にあるフィードを設定ファイルのソースにして起動します。</translation>
    </message>
    <message>
        <source>Write the set sources as OPML to standard output and end.</source>
        <translation>設定されているソースを OPML で標準出力に書き出して終了します。</translation>
    </message>
    <message>
        <source>Usage: marquel [--source URL]... | --import-opml FILE | --export-opml</source>
        <translation>使い方: marquel [--source URL]... | --import-opml FILE | --export-opml</translation>
    </message>
    <message>
        <source>The Interval &quot;%1&quot; in %2 is not a number of minutes from 1 to %3</source>
        <translation>%2 の Interval「%1」は 1 から %3 までの分数ではありません</translation>
    </message>
    <message>
        <source>%1 lists %2 more feeds, left out: at most %3 sources can be set.</source>
        <translation>%1 にあるほかの %2 個のフィードは除外しました。設定できるソースは %3 個までです。</translation>
    </message>
    <message>
        <source>%1 lists %2 addresses that are not http or https, left out.</source>
        <translation>%1 にある http でも https でもないアドレス %2 個は除外しました。</translation>
    </message>
    <message>
        <source>%1 is %2, not an OPML file.</source>
        <translation>%1 は%2で、OPML ファイルではありません。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>%1 lists no http or https feed.</source>
        <translation>%1 には http または https のフィードがありません。</translation>
    </message>
    <message>
        <source>No source is set: there is nothing to export.</source>
        <translation>ソースが設定されていないため、書き出すものがありません。</translation>
    </message>
    <message>
        <source>--import-opml goes alone, without --source or --export-opml.</source>
        <translation>--import-opml は --source や --export-opml と一緒には使えません。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an absolute http or https URL</source>
        <translation>&apos;%1&apos; は http または https の絶対 URL ではありません</translation>
    </message>
    <message>
        <source>at most %1 sources can be set, not %2</source>
        <translation>ソースは %1 個までしか設定できません（%2 個あります）</translation>
    </message>
    <message>
        <source>The settings file %1 is larger than %2 KiB</source>
        <translation>設定ファイル %1 が %2 KiB を超えています</translation>
    </message>
    <message>
        <source>a password on the command line can be read by other users of this computer while Marquel runs; ~/.netrc keeps it private.</source>
        <translation>コマンドラインのパスワードは、Marquel の実行中このコンピューターの他のユーザーから読めます。~/.netrc に書けば他人には見えません。</translation>
    </message>
    <message>
        <source>passwords are left out of the export; ~/.netrc can hold them.</source>
        <translation>パスワードはエクスポートに含めていません。~/.netrc に書いておけます。</translation>
    </message>
    <message numerus="yes">
        <source>%n address(es) on this machine or a private network left out (%1): a file&apos;s sources are kept to public hosts; add such a source yourself to use it.</source>
        <translation>
            <numerusform>このコンピューターまたはプライベートネットワーク上のアドレス %n 件を除きました（%1）。ファイルから読み込むフィードは公開ホストに限ります。使うには自分で追加してください。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SourcesDialog</name>
    <message>
        <source>Marquel Sources</source>
        <translation>Marquel のソース</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>Last refreshed</source>
        <translation>最終更新</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Address of a feed or of a page that names one</source>
        <translation>フィード、またはフィードを示すページのアドレス</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分</translation>
    </message>
    <message>
        <source>Refresh every, in minutes</source>
        <translation>更新の間隔（分）</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>追加(&amp;A)</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>上へ(&amp;U)</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>下へ(&amp;D)</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>&amp;Import OPML…</source>
        <translation>OPML を読み込む(&amp;I)…</translation>
    </message>
    <message>
        <source>Import OPML…</source>
        <translation>OPML を読み込む…</translation>
    </message>
    <message>
        <source>E&amp;xport OPML…</source>
        <translation>OPML を書き出す(&amp;X)…</translation>
    </message>
    <message>
        <source>Export OPML…</source>
        <translation>OPML を書き出す…</translation>
    </message>
    <message>
        <source>&amp;Sources:</source>
        <translation>ソース(&amp;S):</translation>
    </message>
    <message>
        <source>Add&amp;ress:</source>
        <translation>アドレス(&amp;R):</translation>
    </message>
    <message>
        <source>Refresh &amp;every:</source>
        <translation>更新の間隔(&amp;E):</translation>
    </message>
    <message>
        <source>Import OPML</source>
        <translation>OPML の読み込み</translation>
    </message>
    <message>
        <source>OPML files (*.opml *.xml);;All files (*)</source>
        <translation>OPML ファイル (*.opml *.xml);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Export OPML</source>
        <translation>OPML の書き出し</translation>
    </message>
    <message>
        <source>OPML files (*.opml)</source>
        <translation>OPML ファイル (*.opml)</translation>
    </message>
    <message>
        <source>not yet</source>
        <translation>未更新</translation>
    </message>
    <message>
        <source>Not added: &quot;%1&quot; is not an absolute http or https address.</source>
        <translation>追加しませんでした: 「%1」は http または https の絶対アドレスではありません。</translation>
    </message>
    <message>
        <source>Not added: %1 is in the list already.</source>
        <translation>追加しませんでした: %1 はすでに一覧にあります。</translation>
    </message>
    <message>
        <source>Not added: at most %1 sources can be set.</source>
        <translation>追加しませんでした: 設定できるソースは %1 個までです。</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n source(s).</source>
        <translation>
            <numerusform>%n 個のソースを読み込みました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more left out: at most %1 sources can be set.</source>
        <translation>
            <numerusform>ほかの %n 個は除外しました。設定できるソースは %1 個までです。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n address(es) skipped: not http or https.</source>
        <translation>
            <numerusform>http でも https でもないアドレス %n 個を飛ばしました。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n source(s) to %1.</source>
        <translation>
            <numerusform>%n 個のソースを %1 に書き出しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Notify of new headlines</source>
        <translation>新しい見出しを通知する(&amp;N)</translation>
    </message>
    <message>
        <source>Notify of new headlines</source>
        <translation>新しい見出しを通知する</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>削除(&amp;M)</translation>
    </message>
    <message>
        <source>Passwords are left out; ~/.netrc can hold them.</source>
        <translation>パスワードは含めていません。~/.netrc に書いておけます。</translation>
    </message>
</context>
<context>
    <name>Start</name>
    <message>
        <source>The built-in page on %1 cannot be reached: add the address of a news feed (RSS or Atom), or of a page that names one, to show its headlines.</source>
        <translation>%1 の組み込みページに接続できません。見出しを表示するには、ニュースフィード（RSS または Atom）か、フィードを示すページのアドレスを追加してください。</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation>
            <numerusform>新着見出し %n 件</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TNotifier</name>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
</context>
<context>
    <name>TrayHint</name>
    <message numerus="yes">
        <source>Refreshed at %1 from %n source(s)</source>
        <translation>
            <numerusform>%1 に %n 個のソースから更新しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not refreshed yet; %n source(s) set</source>
        <translation>
            <numerusform>まだ更新していません（ソース %n 個）</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 asks to wait until %2</source>
        <translation>%1 から %2 まで待つよう求められています</translation>
    </message>
    <message>
        <source>Settings not applied: %1</source>
        <translation>設定を反映していません: %1</translation>
    </message>
</context>
</TS>
