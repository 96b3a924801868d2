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
        <source> (the server wants a login: give it in the address, as https://user:password@host/..., or in ~/.netrc)</source>
        <translation>（サーバーがログインを求めています。アドレスに https://user:password@host/... のように書くか、~/.netrc に書いてください）</translation>
    </message>
    <message>
        <source>The server&apos;s name cannot be found</source>
        <translation>サーバーの名前が見つかりません</translation>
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
    <name>Headline</name>
    <message>
        <source>From %1</source>
        <translation>%1 から</translation>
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
        <source>Usage: marquel [--source URL]...</source>
        <translation>使い方: marquel [--source URL]...</translation>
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
</context>
</TS>
