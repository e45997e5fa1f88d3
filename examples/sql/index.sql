-- The diskette index: volume lines with their two empty fields, as loaded into the
-- database, exported as index text with the text fields in double quotes.
DROP TABLE IF EXISTS diskfile;
CREATE TABLE diskfile(name TEXT, bytes TEXT, date TEXT, vol TEXT, cat TEXT, descr TEXT);
.mode csv
.import volumes.txt diskfile
.headers off
.mode list
.separator "," "\r\n"
.once idx.raw
SELECT '"' || name || '"', CAST(trim(bytes) AS INTEGER), '"' || trim(date) || '"', '"' || vol || '"',
       '"' || cat || '"', '"' || descr || '"'
  FROM diskfile ORDER BY vol, name;
