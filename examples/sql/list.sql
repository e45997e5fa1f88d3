-- The BBS list: list text lines sorted by their name field in plain byte order, with
-- the category record first.
DROP TABLE IF EXISTS listline;
DROP TABLE IF EXISTS category;
CREATE TABLE listline(line TEXT);
CREATE TABLE category(name TEXT);
.mode ascii
.separator "\037" "\n"
.import bbs.txt listline
.import category.txt category
.headers off
.mode list
.separator "," "\r\n"
.once bbs.seq
SELECT '"categoryxxxx","' || rtrim(name, char(13)) || '"' FROM category
UNION ALL
SELECT * FROM (SELECT rtrim(line, char(13)) FROM listline
                WHERE length(rtrim(line, char(13))) >= 14
                ORDER BY substr(rtrim(line, char(13)), 1, 14) COLLATE BINARY);
