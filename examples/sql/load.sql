-- The diskette index: the box's volume lines with their two empty fields, loaded into the
-- database, which keeps each date as a date (1987-03-17) and writes it as m/d/yy (3/17/87)
-- in the name, size and date records it exports for slashfix. boxfile holds the box of
-- this run; diskfile the whole collection, where a volume loaded before is replaced and
-- the others are kept.
.bail on
DROP TABLE IF EXISTS volumeline;
DROP TABLE IF EXISTS boxfile;
CREATE TABLE volumeline(name TEXT, bytes TEXT, date TEXT, vol TEXT, cat TEXT, descr TEXT);
.mode csv
.import volumes.txt volumeline
-- A listing's date is m-dd-yy or mm-dd-yy, years from 80 on in the 1900s.
CREATE TABLE boxfile AS
WITH v AS (SELECT name, CAST(trim(bytes) AS INTEGER) AS bytes, trim(date) AS d, vol, cat,
                  rtrim(descr, char(13)) AS descr FROM volumeline),
  m AS (SELECT *, CAST(substr(d, 1, instr(d, '-') - 1) AS INTEGER) AS month,
               substr(d, instr(d, '-') + 1) AS rest FROM v),
  dy AS (SELECT *, CAST(substr(rest, 1, instr(rest, '-') - 1) AS INTEGER) AS day,
                CAST(substr(rest, instr(rest, '-') + 1) AS INTEGER) AS yy FROM m)
SELECT name, bytes,
       printf('%04d-%02d-%02d', yy + CASE WHEN yy < 80 THEN 2000 ELSE 1900 END, month, day) AS date,
       vol, cat, descr
  FROM dy ORDER BY vol, name;
CREATE TABLE IF NOT EXISTS diskfile AS SELECT * FROM boxfile WHERE 0;
BEGIN;
DELETE FROM diskfile WHERE vol IN (SELECT vol FROM boxfile);
INSERT INTO diskfile SELECT * FROM boxfile ORDER BY rowid;
COMMIT;
.headers off
.mode list
.separator "," "\r\n"
.once dates.txt
SELECT trim(name), bytes, printf('%d/%d/%02d', CAST(substr(date, 6, 2) AS INTEGER),
       CAST(substr(date, 9, 2) AS INTEGER), CAST(substr(date, 3, 2) AS INTEGER))
  FROM boxfile ORDER BY rowid;
