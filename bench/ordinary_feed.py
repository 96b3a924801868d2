#!/usr/bin/env python3
"""Prints an ordinary RSS 2.0 feed of ITEMS items (30 unless given), each with a Japanese title, a
link, a date and a paragraph of description, as news sites serve them (about 1.1 KB an item).
Usage: bench/ordinary_feed.py [ITEMS]"""
import sys

items = int(sys.argv[1]) if len(sys.argv) > 1 else 30
print('<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"><channel><title>News</title>'
      "<link>http://news.example.jp/</link><description>Top stories</description>")
for n in range(items):
    print("<item><title>衆院予算委で補正予算案を可決 %d</title>" % n +
          "<link>http://news.example.jp/article/%d</link>" % n +
          "<pubDate>Sat, 12 Dec 2026 %02d:00:00 GMT</pubDate>" % (n % 24) +
          "<description>" + "予算委員会は本日、補正予算案を賛成多数で可決した。" * 12 +
          "</description></item>")
print("</channel></rss>")
